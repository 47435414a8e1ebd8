#pragma once
// F3: time zone and place, saved in the settings file when they change.

#include <string_view>

#include "ui/loop_signals.h"
#include "settings/settings_file.h"
#include "ui/services.h"

namespace lc {

// The zone field's check: its number (textNumber) lies strictly between -13
// and 13 hours; an empty entry (0) passes.
bool acceptedZoneText(std::string_view typed);
// Saves what changed; a completed dialog asks for the picture anew.
void timeZoneDialog(Settings& s, LoopSignals& loop, Services& io);

}  // namespace lc
