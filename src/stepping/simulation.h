#pragma once
// F4: the time-lapse.

#include "app/app_state.h"
#include "platform/services.h"

namespace lc {

void simulationDialog(AppState& s, Services& io);
// The stop test right after the key poll: a function key stops a running
// simulation (a start from the clock hands back to the clock).
void stopSimulationOnFunctionKey(AppState& s);
// The advance after the dispatch; stops the run at the end of the calendar.
void advanceSimulation(AppState& s, Clock& clock);

}  // namespace lc
