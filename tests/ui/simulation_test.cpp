// The time-lapse: the increment dialog, the stop on a function key and the
// advance of every pass, up to the end of the calendar.

#include "ui/simulation.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/queued_keys.h"
#include "support/dialog_rig.h"

namespace lc {
namespace {

// Drives the time-lapse functions through one DialogRig: queued keys go in, then the shared state,
// the screen text and the pixels are read back. simulationDialog turns a typed increment into the
// four step fields and switches the run on, advanceSimulation moves the date and time entries by
// those steps once per call, and stopSimulationOnFunctionKey ends the run. The same rig.state is
// passed for every state parameter, so each call works on what the one before it left. Keys have
// to be queued before the dialog is called, because a read with none left throws KeysUsedUp.
constexpr int kEnter = 13;
constexpr int kEsc = 27;

class Simulation : public ::testing::Test {
 protected:
  // Only queues the keys; nothing reads them until a dialog runs, so several lines can be queued
  // ahead of one call.
  void typeLine(const std::string& text) {
    rig.keys.type(text);
    rig.keys.push(kEnter);
  }
  // Writes the steps without the dialog, to plant values that it must overwrite or leave alone.
  void setSteps(float days, float hours, float minutes, float seconds) {
    rig.state.dayStep = days;
    rig.state.hourStep = hours;
    rig.state.minuteStep = minutes;
    rig.state.secondStep = seconds;
  }
  // Exact comparison is sound here because the small whole numbers used as steps have exact float
  // values.
  void expectSteps(float days, float hours, float minutes, float seconds) const {
    EXPECT_EQ(rig.state.dayStep, days);
    EXPECT_EQ(rig.state.hourStep, hours);
    EXPECT_EQ(rig.state.minuteStep, minutes);
    EXPECT_EQ(rig.state.secondStep, seconds);
  }

  // Pixels of the colour in text row r.
  int pixelsInRow(int r, int colour) const {
    int n = 0;
    // Text rows count from 1 and are 16 pixels high, so row 12 covers y 176 to 191.
    for (int y = 16 * (r - 1); y < 16 * r; ++y)
      for (int x = 0; x < 640; ++x) n += rig.screen.bitmap.at(x, y) == colour;
    return n;
  }

  test::DialogRig rig;
};

TEST_F(Simulation, SimulationDialog_showsTitleLabelAndHelpWhileItWaits) {
  // With no key queued, the dialog draws itself and throws at its first read, which leaves the
  // waiting screen in place for the checks.
  EXPECT_THROW(simulationDialog(rig.state, rig.state, rig.state, rig.io), KeysUsedUp);
  EXPECT_EQ(rig.row(12).substr(0, 11), "Simulation ");
  EXPECT_EQ(rig.row(14).substr(0, 18), "  Time increment: ");
  const char* help[] = {
      "     This option will run forward the time and will show the progression of the",
      "  Moon around the Earth.",
      "     Possible time increment values are from 00:00:01 to 23:59:59. You can en-",
      "  ter this increment using one of these two formats: hh:mm:ss or hh:mm.",
  };
  for (int i = 0; i < 4; ++i) {
    const std::string row = rig.row(18 + i);
    EXPECT_EQ(row.substr(0, std::string(help[i]).size()), help[i]);
    // Past the expected text the row may hold only blanks, so leftover or extra characters fail
    // too.
    EXPECT_EQ(row.find_first_not_of(' ', std::string(help[i]).size()), std::string::npos) << row;
  }
  // The title is in colour 9, the label and the help in colour 7.
  EXPECT_GT(pixelsInRow(12, 9), 0);
  EXPECT_EQ(pixelsInRow(12, 7), 0);
  EXPECT_GT(pixelsInRow(14, 7), 0);
  EXPECT_GT(pixelsInRow(18, 7), 0);
  EXPECT_EQ(pixelsInRow(18, 9), 0);
}

// One script for the increment field. The last line is the one accepted and gives the expected
// steps; the lines before it must be refused.
struct IncrementCase {
  const char* name;
  std::vector<std::string> lines;  // typed, each ended with Enter
  float hours, minutes, seconds;
};

// Parameters print as their case names.
void PrintTo(const IncrementCase& c, std::ostream* os) { *os << c.name; }

// The hour needs two digits, so 1:00 is refused while 02:00 passes. The upper limits are tested
// from both sides: 23:59:59 passes and 24:00:00 does not, minute 59 passes and 60 does not.
const IncrementCase kIncrementCases[] = {
    {"HoursAndMinutesGetZeroSeconds", {"00:30"}, 0, 30, 0},
    {"FullForm", {"01:02:03"}, 1, 2, 3},
    {"LargestIncrement", {"23:59:59"}, 23, 59, 59},
    {"ZeroIsAccepted", {"00:00:00"}, 0, 0, 0},
    {"ShortHourRefused", {"1:00", "02:00"}, 2, 0, 0},
    {"HourPastTheDayRefused", {"24:00:00", "00:00:10"}, 0, 0, 10},
    {"MinutePastTheHourRefused", {"12:60:00", "12:59:00"}, 12, 59, 0},
    {"EveryRefusalReopensEmpty", {"1:00", "24:00:00", "12:60:00", "ab:cd", "06:00:00"}, 6, 0, 0},
};

class SimulationIncrement : public Simulation, public ::testing::WithParamInterface<IncrementCase> {};

TEST_P(SimulationIncrement, SimulationDialog_startsWithTheIncrementAsSteps) {
  const IncrementCase& c = GetParam();
  // The 4s differ from every expected step, so a field the dialog failed to write would show,
  // including the day step, which must become 0.
  setSteps(4, 4, 4, 4);
  for (const std::string& line : c.lines) typeLine(line);
  simulationDialog(rig.state, rig.state, rig.state, rig.io);
  // An empty queue shows that each refused line was read and that the last line closed the dialog.
  EXPECT_TRUE(rig.keys.empty());
  EXPECT_EQ(rig.state.simulationOn, 1);
  expectSteps(0, c.hours, c.minutes, c.seconds);
  // The dialog area is blank again when the dialog closes.
  EXPECT_EQ(rig.row(12).find_first_not_of(' '), std::string::npos) << rig.row(12);
  EXPECT_EQ(rig.row(14).find_first_not_of(' '), std::string::npos) << rig.row(14);
}

INSTANTIATE_TEST_SUITE_P(Cases, SimulationIncrement, ::testing::ValuesIn(kIncrementCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Simulation, SimulationDialog_escOrNothingChangesNothing) {
  // Esc is pressed after a valid 00:30, so it must discard text that Enter would have accepted.
  // The other pass presses Enter on an empty field.
  for (const bool esc : {true, false}) {
    rig.state.simulationOn = 0;
    rig.state.simulationFromClock = 1;  // left over from an earlier run
    setSteps(0, 1, 2, 3);
    if (esc) {
      rig.keys.type("00:30");
      rig.keys.push(kEsc);
    } else {
      rig.keys.push(kEnter);
    }
    simulationDialog(rig.state, rig.state, rig.state, rig.io);
    EXPECT_EQ(rig.state.simulationOn, 0) << esc;
    EXPECT_EQ(rig.state.simulationFromClock, 1) << esc;
    expectSteps(0, 1, 2, 3);
    EXPECT_EQ(rig.state.dateEntry, "");
  }
}

struct FromClockCase {
  const char* dateEntry;
  const char* timeEntry;
  float fromClock;
};

TEST_F(Simulation, SimulationDialog_fromClockOnlyWhenBothEntriesFollowIt) {
  // An empty entry and C both count as following the clock. One fixed date or time is enough to
  // make the expected flag 0.
  const FromClockCase cases[] = {{"", "", 1},           {"C", "C", 1},          {"C", "", 1},
                                 {"03-20-2024", "", 0}, {"", "18:00:00", 0},   {"03-20-2024", "18:00:00", 0}};
  for (const FromClockCase& c : cases) {
    rig.state.dateEntry = c.dateEntry;
    rig.state.timeEntry = c.timeEntry;
    // Starts from the opposite value, 0 where 1 is expected and 1 where 0 is, so the dialog has to
    // write the flag in each case.
    rig.state.simulationFromClock = 1 - c.fromClock;
    typeLine("01:00");
    simulationDialog(rig.state, rig.state, rig.state, rig.io);
    EXPECT_EQ(rig.state.simulationFromClock, c.fromClock) << c.dateEntry << " " << c.timeEntry;
    // The dialog only starts the run; the entries move with the passes.
    EXPECT_EQ(rig.state.dateEntry, c.dateEntry);
    EXPECT_EQ(rig.state.timeEntry, c.timeEntry);
  }
}

TEST_F(Simulation, AdvanceSimulation_fourPassesOfSixHoursMakeADay) {
  rig.state.dateEntry = "03-20-2024";
  rig.state.timeEntry = "18:00:00";
  typeLine("06:00:00");
  simulationDialog(rig.state, rig.state, rig.state, rig.io);
  // The first pass adds 6 hours to 18:00 and lands on midnight, so the date must carry to the
  // 21st; the other three stay within that day.
  const char* expected[] = {"03-21-2024 00:00:00", "03-21-2024 06:00:00", "03-21-2024 12:00:00",
                            "03-21-2024 18:00:00"};
  for (const char* instant : expected) {
    advanceSimulation(rig.state, rig.state, rig.state, rig.state, rig.clock);
    EXPECT_EQ(rig.state.dateEntry + " " + rig.state.timeEntry, instant);
  }

  // Cleared so that the 1 expected below can only come from the stop. This run began from typed
  // entries, so they keep the last instant reached.
  rig.state.fullRedraw = 0;
  stopSimulationOnFunctionKey(rig.state, rig.state, rig.state);
  EXPECT_EQ(rig.state.simulationOn, 0);
  EXPECT_EQ(rig.state.fullRedraw, 1);
  EXPECT_EQ(rig.state.dateEntry, "03-21-2024");
  EXPECT_EQ(rig.state.timeEntry, "18:00:00");
}

TEST_F(Simulation, AdvanceSimulation_runFromTheClockHandsBackToTheClock) {
  rig.clock.set(CivilTime{2024, 4, 12, 10, 0, 0});
  typeLine("01:00:00");
  simulationDialog(rig.state, rig.state, rig.state, rig.io);
  // The first pass takes 10:00 from the clock and adds an hour. Later passes must build on the
  // entry instead: the clock is not set again, and restarting from 10:00 would give 11:00 each
  // time.
  for (const char* time : {"11:00:00", "12:00:00", "13:00:00"}) {
    advanceSimulation(rig.state, rig.state, rig.state, rig.state, rig.clock);
    EXPECT_EQ(rig.state.timeEntry, time);
    EXPECT_EQ(rig.state.dateEntry, "04-12-2024");
  }

  rig.state.fullRedraw = 0;
  stopSimulationOnFunctionKey(rig.state, rig.state, rig.state);
  // Emptied entries follow the clock again, so a run that started from it leaves no fixed instant
  // behind.
  EXPECT_EQ(rig.state.dateEntry, "");
  EXPECT_EQ(rig.state.timeEntry, "");
  EXPECT_EQ(rig.state.simulationFromClock, 0);
  EXPECT_EQ(rig.state.simulationOn, 0);
  EXPECT_EQ(rig.state.fullRedraw, 1);
}

TEST_F(Simulation, StopSimulationOnFunctionKey_nothingToStopChangesNothing) {
  rig.state.dateEntry = "03-20-2024";
  // With this flag set, a stop that went ahead without a run would empty the date, as it does
  // after a run from the clock.
  rig.state.simulationFromClock = 1;
  rig.state.fullRedraw = 0;
  stopSimulationOnFunctionKey(rig.state, rig.state, rig.state);
  EXPECT_EQ(rig.state.dateEntry, "03-20-2024");
  EXPECT_EQ(rig.state.simulationFromClock, 1);
  EXPECT_EQ(rig.state.fullRedraw, 0);
}

TEST_F(Simulation, AdvanceSimulation_offDoesNotMoveTheEntries) {
  rig.state.dateEntry = "03-20-2024";
  rig.state.timeEntry = "18:00:00";
  // The steps are set but the run is not switched on. A pass that ignored this would move 18:00 to
  // midnight.
  setSteps(0, 6, 0, 0);
  advanceSimulation(rig.state, rig.state, rig.state, rig.state, rig.clock);
  EXPECT_EQ(rig.state.timeEntry, "18:00:00");
}

TEST_F(Simulation, AdvanceSimulation_runsFromTheFirstInstantOfYearZero) {
  // The date entry accepts year 0, so a run may start at the calendar's very
  // beginning and go on from there.
  rig.state.dateEntry = "01-01-0000";
  rig.state.timeEntry = "00:00:00";
  typeLine("01:00");
  simulationDialog(rig.state, rig.state, rig.state, rig.io);
  advanceSimulation(rig.state, rig.state, rig.state, rig.state, rig.clock);
  // The run must still be on: the first instant of the calendar is a valid start, not a limit that
  // ends it.
  EXPECT_EQ(rig.state.simulationOn, 1);
  EXPECT_EQ(rig.state.dateEntry, "01-01-0000");
  EXPECT_EQ(rig.state.timeEntry, "01:00:00");
}

TEST_F(Simulation, AdvanceSimulation_endOfTheCalendarStopsOnTheLastInstant) {
  rig.state.dateEntry = "12-31-9999";
  rig.state.timeEntry = "23:00:00";
  typeLine("00:30");
  simulationDialog(rig.state, rig.state, rig.state, rig.io);
  rig.state.simulationFromClock = 1;  // the stop must not hand the last instant back to the clock
  advanceSimulation(rig.state, rig.state, rig.state, rig.state, rig.clock);
  // Stops the test here if the first pass already ended the run, since the second pass would then
  // prove nothing.
  ASSERT_EQ(rig.state.simulationOn, 1);
  EXPECT_EQ(rig.state.timeEntry, "23:30:00");

  rig.state.fullRedraw = 0;
  // Another 30 minutes from 23:30 would reach year 10000, so this pass ends the run and leaves the
  // entries where they are. The flag is cleared without emptying them, unlike a function key stop
  // of a run from the clock.
  advanceSimulation(rig.state, rig.state, rig.state, rig.state, rig.clock);
  EXPECT_EQ(rig.state.simulationOn, 0);
  EXPECT_EQ(rig.state.simulationFromClock, 0);
  EXPECT_EQ(rig.state.fullRedraw, 1);
  EXPECT_EQ(rig.state.dateEntry, "12-31-9999");
  EXPECT_EQ(rig.state.timeEntry, "23:30:00");
}

}  // namespace
}  // namespace lc
