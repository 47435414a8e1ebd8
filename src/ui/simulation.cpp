#include "ui/simulation.h"

#include <string>
#include <string_view>

#include "classic/entry_texts.h"
#include "ui/input_field.h"
#include "core/text_format.h"
#include "classic/clock_advance.h"

namespace lc {

namespace {

constexpr std::string_view kHelpLines[] = {
    "     This option will run forward the time and will show the progression of the",
    "  Moon around the Earth. ",
    "     Possible time increment values are from 00:00:01 to 23:59:59. You can en-",
    "  ter this increment using one of these two formats: hh:mm:ss or hh:mm.",
};

void printLayout(TextGrid& text) {
  printDialogLayout(text, "Simulation", 18, kHelpLines);
  text.moveCursor(14, 1);
  text.printText("  Time increment:", true);
}

// The increment as "hh:mm:ss", or "" / the Esc result when the user gave up;
// anything else opens the field again, empty.
std::string readIncrement(Services& io) {
  while (true) {
    std::string text = inputField(io, 14, 19, 8, "");
    if (text.empty() || text == kEscResult) return text;
    if (validTimeText(text) == 1) {
      if (text.size() == 5) text += ":00";
      return text;
    }
  }
}

void stopSimulation(Simulation& sim, LoopSignals& loop) {
  sim.simulationOn = 0;
  loop.fullRedraw = 1;
}

}  // namespace

void simulationDialog(Simulation& sim, ClockStep& step, const InstantEntries& entries, Services& io) {
  clearDialogArea(io.screen.painter);
  printLayout(io.screen.text);
  const std::string increment = readIncrement(io);
  if (!increment.empty() && increment != kEscResult) {
    sim.simulationFromClock = selectsClock(entries.dateEntry) && selectsClock(entries.timeEntry) ? 1 : 0;
    sim.simulationOn = 1;
    step.dayStep = 0;
    step.hourStep = static_cast<float>(textNumber(increment.substr(0, 2)));
    step.minuteStep = static_cast<float>(textNumber(increment.substr(3, 2)));
    step.secondStep = static_cast<float>(textNumber(increment.substr(increment.size() - 2)));
  }
  clearDialogArea(io.screen.painter);
}

void stopSimulationOnFunctionKey(Simulation& sim, InstantEntries& entries, LoopSignals& loop) {
  if (sim.simulationOn != 1) return;
  if (sim.simulationFromClock == 1) {
    entries.dateEntry = "";
    entries.timeEntry = "";
    sim.simulationFromClock = 0;
  }
  stopSimulation(sim, loop);
}

void advanceSimulation(Simulation& sim, const ClockStep& step, InstantEntries& entries, LoopSignals& loop,
                       Clock& clock) {
  if (sim.simulationOn != 1) return;
  // At the end of the calendar the run stops on the last instant it reached,
  // which stays in the entries even for a run that started from the clock.
  if (!advanceClock(entries, step, clock)) {
    sim.simulationFromClock = 0;
    stopSimulation(sim, loop);
  }
}

}  // namespace lc
