#pragma once
// F2: the date and time to show, or back to the clock.

#include "classic/instant_entries.h"
#include "ui/loop_signals.h"
#include "ui/services.h"

namespace lc {

// Stores the entries once both are accepted and asks for the picture anew;
// Esc leaves both as they were.
void dateTimeDialog(InstantEntries& s, LoopSignals& loop, Services& io);

}  // namespace lc
