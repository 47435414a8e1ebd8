#pragma once
// F5: the next twelve principal phases, listed as they are found.

#include "classic/instant_entries.h"
#include "ui/services.h"
#include "ui/loop_signals.h"

namespace lc {

// The F5 dialog: the list on rows 14 to 25 for the shown instant (its
// entries, zone and phase measure); any key abandons it and is swallowed.
// Asks for the picture anew and uses up the key of the pass.
void phaseSearch(const InstantEntries& entries, float timeZone, float phaseMeasure, LoopSignals& loop,
                 Services& io);

}  // namespace lc
