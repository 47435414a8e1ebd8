#pragma once
// The one record of the program's state, made of the parts each subsystem
// owns. Every operation takes the parts it reads or writes, so its
// signature says what it may touch; AppState converts to each of them.
// Single-precision fields are float on purpose: their rounding is part of
// the results.

#include <array>
#include <string>

#include "ui/moon_picture.h"
#include "classic/engine.h"
#include "classic/instant_entries.h"
#include "ui/loop_signals.h"
#include "settings/settings_file.h"
#include "ui/sun_altitude_dialog.h"
#include "classic/clock_advance.h"
#include "ui/simulation.h"

namespace lc {

// Fixed tables, filled once at start-up from the calendar's own data and
// indexed 1..12 through the accessor.
struct FixedTables {
  std::array<std::string, 12> monthNames{};  // "January".."December"

  const std::string& monthName(int month1to12) const { return monthNames[static_cast<std::size_t>(month1to12 - 1)]; }
};

// The instant of the current pass as texts: the entries, or the clock's
// reading where an entry selects the clock.
struct WorkingInstant {
  std::string dateText;  // "mm-dd-yyyy"
  std::string timeText;  // "hh:mm:ss"
};

struct AppState : FixedTables,
                  Settings,        // time zone and place
                  InstantEntries,  // the date and time asked for
                  WorkingInstant,
                  Evaluation,  // the engine's results for the working instant
                  PictureSweep,
                  Simulation,
                  ClockStep,
                  FeatureMarker,
                  LoopSignals {};

// The tables, the marker's turtle texts and the flags; settings and key
// bindings are done by the caller. Tests start from this state too.
void initialiseTables(AppState& state);

}  // namespace lc
