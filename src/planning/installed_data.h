#pragma once
// The data the planner reads where it is installed, each loaded once, when
// first asked for: the gazetteer beside the program (or in
// $LUNARCALC_DATA_DIR) and the precise model on the data files found here.

#include <ostream>

#include "ephemeris/precise_model.h"
#include "planning/gazetteer.h"

namespace lc {

// Throws DataFilesError when the gazetteer cannot be read.
const Gazetteer& installedGazetteer();
// Opened only once every argument has been checked; each data file that
// cannot be verified is named on `err`.
const PreciseModel& installedPreciseModel(std::ostream& err);

}  // namespace lc
