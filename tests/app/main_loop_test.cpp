// The main loop's choices between clock and entries, the key handling of a
// pass, the marker's life and the end of the program.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/main_loop.h"
#include "support/program_rig.h"

namespace lc {
namespace {

class MainLoop : public ::testing::Test {
 protected:
  void SetUp() override { setUpMainScreen(rig.state, rig.io); }

  // Pixels of the given colour inside the Moon disc's square.
  int discPixels(int colour) const {
    int n = 0;
    for (int y = 0; y <= 200; ++y)
      for (int x = 439; x < 640; ++x) n += rig.screen.bitmap.at(x, y) == colour;
    return n;
  }

  test::ProgramRig rig;
};

TEST_F(MainLoop, RunPass_clockModeShowsTheClockAndCurrentIndicators) {
  for (const char* entry : {"", "C"}) {
    rig.state.dateEntry = entry;
    rig.state.timeEntry = entry;
    runPass(rig.state, rig.io);
    EXPECT_EQ(rig.state.dateText, "04-12-2024");
    EXPECT_EQ(rig.state.timeText, "21:00:00");
    EXPECT_NE(rig.row(5).find("April 12, 2024"), std::string::npos) << rig.row(5);
    EXPECT_EQ(rig.cells(5, 44, 10), "* Current ");
    EXPECT_EQ(rig.cells(6, 44, 10), "* Current ");
  }
}

TEST_F(MainLoop, RunPass_followsTheClockFromPassToPass) {
  runPass(rig.state, rig.io);
  rig.clock.advanceSeconds(61);
  runPass(rig.state, rig.io);
  EXPECT_NE(rig.row(6).find("21:01:01"), std::string::npos) << rig.row(6);
}

TEST_F(MainLoop, RunPass_enteredDateWithClockTimeMixesTheSources) {
  rig.state.dateEntry = "04/12/1992";
  runPass(rig.state, rig.io);
  EXPECT_EQ(rig.state.dateText, "04/12/1992");
  EXPECT_EQ(rig.state.timeText, "21:00:00");
  EXPECT_EQ(rig.cells(5, 44, 10), "* Inputted");
  EXPECT_EQ(rig.cells(6, 44, 10), "* Current ");
  // The calendar day is back in place after the Julian date used the UT day.
  EXPECT_EQ(rig.state.day, 12.0f);
}

TEST_F(MainLoop, RunPass_otherKeysArePolledAndIgnored) {
  rig.keys.type("x");
  rig.keys.push(13);
  runPass(rig.state, rig.io);
  EXPECT_EQ(rig.state.lastKey, "x");
  runPass(rig.state, rig.io);
  EXPECT_EQ(rig.state.lastKey, "\r");
  EXPECT_TRUE(rig.keys.empty());
  EXPECT_EQ(rig.cells(12, 1, 53), std::string(53, ' '));  // no dialog opened
}

TEST_F(MainLoop, RunPass_markerStaysUntilTheNextFunctionKeyErasesIt) {
  rig.keys.push(kKeyF1);
  rig.keys.type("30\r0\r");
  runPass(rig.state, rig.io);
  ASSERT_EQ(rig.state.markerState, 1.0f);
  EXPECT_EQ(rig.state.lastKey, "");
  runPass(rig.state, rig.io);  // the marker is drawn again over the picture
  EXPECT_GT(discPixels(14), 0);
  EXPECT_GT(discPixels(1), 0);

  rig.keys.push(kKeyF2);
  rig.keys.push(27);  // leave the date dialog at once
  runPass(rig.state, rig.io);
  EXPECT_EQ(rig.state.markerState, 0.0f);
  EXPECT_EQ(discPixels(14), 0);
  EXPECT_EQ(discPixels(1), 0);
  EXPECT_EQ(discPixels(2), 0);
  // Only the two disc colours are left inside the disc.
  EXPECT_EQ(discPixels(8) + discPixels(15) + discPixels(0), 201 * 201);
}

TEST_F(MainLoop, RunPass_functionKeyStopsAClockSimulationAndHandsBackTheClock) {
  rig.keys.push(kKeyF4);
  rig.keys.type("01:00\r");
  runPass(rig.state, rig.io);
  ASSERT_EQ(rig.state.simulationOn, 1.0f);
  EXPECT_EQ(rig.state.timeEntry, "22:00:00");  // advanced once in the same pass
  runPass(rig.state, rig.io);
  EXPECT_NE(rig.row(15).find("Simulation On"), std::string::npos);

  rig.keys.push(kKeyF2);
  rig.keys.push(27);
  runPass(rig.state, rig.io);
  EXPECT_EQ(rig.state.simulationOn, 0.0f);
  EXPECT_EQ(rig.state.dateEntry, "");
  EXPECT_EQ(rig.state.timeEntry, "");
  runPass(rig.state, rig.io);
  EXPECT_EQ(rig.state.timeText, "21:00:00");
  EXPECT_EQ(rig.cells(15, 62, 13), std::string(13, ' '));
}

TEST(Program, RunProgram_escEndsWithTheAboutScreen) {
  test::ProgramRig rig;
  const auto dir = std::filesystem::temp_directory_path() / ("lc-main-loop-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  rig.io.settingsFile = dir / "MARELO.DAT";
  { std::ofstream(rig.io.settingsFile, std::ios::binary) << "8,\"Manila\"\r\n"; }
  rig.keys.type(" ");  // ends the title
  rig.keys.push(27);
  std::ostringstream about;
  runProgram(rig.state, rig.io, about);
  std::filesystem::remove_all(dir);

  EXPECT_EQ(rig.state.timeZone, 8.0f);
  EXPECT_EQ(rig.state.placeName, "Manila");
  EXPECT_NE(about.str().find("lunarcalc"), std::string::npos);
  EXPECT_EQ(rig.cells(1, 1, 9), "lunarcalc");
  std::string separator;
  for (int i = 0; i < 80; ++i) separator += "\u2500";
  EXPECT_EQ(rig.row(2), separator);
}

}  // namespace
}  // namespace lc
