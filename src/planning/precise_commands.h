#pragma once
// The planning tool's commands on the precise model.

#include <ostream>

#include "ephemeris/precise_model.h"
#include "planning/requests.h"

namespace lc {

// Each writes its records to `out`; a line on `err` says when the library's
// built-in analytical ephemeris served instants its data files do not
// cover. Throws UsageError when an instant lies outside the model's years.
// `nowUtcSeconds` stamps a calendar export.
// Says on `err` that a search without --to found only `found` of the `wanted`
// `what` before its horizon, the local instant `horizonLocalSeconds`.
void reportFewer(std::ostream& err, long found, long wanted, const char* what, long long horizonLocalSeconds);

// The table's rows are computed on up to `threads` threads (by default
// every usable core), each with its own model on `model`'s data, and
// written in order: the same bytes whatever the number.
void writePreciseTable(std::ostream& out, std::ostream& err, const PreciseModel& model, const TableRequest& r);
void writePreciseTable(std::ostream& out, std::ostream& err, const PreciseModel& model, const TableRequest& r,
                       unsigned threads);
void writePrecisePhases(std::ostream& out, std::ostream& err, const PreciseModel& model, const PhasesRequest& r,
                        long long nowUtcSeconds);
void writePreciseEvents(std::ostream& out, std::ostream& err, const PreciseModel& model, const EventsRequest& r,
                        long long nowUtcSeconds);
void writePreciseSky(std::ostream& out, std::ostream& err, const PreciseModel& model, const SkyRequest& r,
                     long long nowUtcSeconds);

}  // namespace lc
