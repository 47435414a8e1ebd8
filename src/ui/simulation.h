#pragma once
// F4: the time-lapse.

#include "classic/instant_entries.h"
#include "ui/loop_signals.h"
#include "ui/services.h"
#include "classic/clock_advance.h"

namespace lc {

// Flags are 0 or 1.
struct Simulation {
  float simulationOn = 0.0f;
  float simulationFromClock = 0.0f;  // the run started with both entries on the clock
};

// Asks for the increment and starts the run with it as the step.
void simulationDialog(Simulation& sim, ClockStep& step, const InstantEntries& entries, Services& io);
// The stop test right after the key poll: a function key stops a running
// simulation (a start from the clock hands back to the clock). A stop asks
// for the picture anew.
void stopSimulationOnFunctionKey(Simulation& sim, InstantEntries& entries, LoopSignals& loop);
// The advance after the dispatch; stops the run at the end of the calendar.
void advanceSimulation(Simulation& sim, const ClockStep& step, InstantEntries& entries, LoopSignals& loop,
                       Clock& clock);

}  // namespace lc
