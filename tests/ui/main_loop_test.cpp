// The main loop's choices between clock and entries, the key handling of a
// pass, the marker's life and the end of the program.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "ui/main_loop.h"
#include "ui/title.h"
#include "support/program_rig.h"

namespace lc {
namespace {

class MainLoop : public ::testing::Test {
 protected:
  void SetUp() override { setUpMainScreen(rig.io); }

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

TEST_F(MainLoop, RunPass_newFeatureReplacesTheShownMarker) {
  // Marker pixels (outline 1, inside 14) within 12 pixels of a world point.
  auto markerPixelsNear = [&](int worldX, int worldY) {
    int n = 0;
    for (int y = 479 - worldY - 12; y <= 479 - worldY + 12; ++y)
      for (int x = worldX - 12; x <= worldX + 12; ++x) {
        const int c = rig.screen.bitmap.at(x, y);
        n += c == 1 || c == 14;
      }
    return n;
  };
  rig.keys.push(kKeyF1);
  rig.keys.type("30\r0\r");
  runPass(rig.state, rig.io);
  ASSERT_GT(markerPixelsNear(539, 429), 0);

  rig.keys.push(kKeyF1);
  rig.keys.type("0\r-45\r");
  runPass(rig.state, rig.io);
  EXPECT_EQ(rig.state.markerState, 1.0f);
  EXPECT_EQ(rig.state.markerX, 469.0f);
  EXPECT_EQ(markerPixelsNear(539, 429), 0) << "the old marker is still there";
  EXPECT_GT(markerPixelsNear(469, 379), 0);
  EXPECT_EQ(discPixels(2), 0);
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

TEST_F(MainLoop, RunPass_functionKeyStopsAnEnteredSimulationAtItsLastInstant) {
  rig.state.dateEntry = "04-12-1992";
  rig.state.timeEntry = "21:00:00";
  rig.keys.push(kKeyF4);
  rig.keys.type("01:00\r");
  runPass(rig.state, rig.io);
  runPass(rig.state, rig.io);
  ASSERT_EQ(rig.state.timeEntry, "23:00:00");

  rig.keys.push(kKeyF5);
  runPass(rig.state, rig.io);
  EXPECT_EQ(rig.state.simulationOn, 0.0f);
  EXPECT_EQ(rig.state.dateEntry, "04-12-1992");
  EXPECT_EQ(rig.state.timeEntry, "23:00:00");
  runPass(rig.state, rig.io);
  EXPECT_EQ(rig.state.timeText, "23:00:00") << "the instant moved on after the stop";
}

TEST_F(MainLoop, RunPass_keysBesideTheFunctionKeysLeaveSimulationAndMarker) {
  // Only the texts of codes 201..205 stop a simulation and take the marker
  // off; the neighbours 200 and 206 of that range, and Esc, do neither.
  for (int key : {200, 206, 255, int{'x'}, 27}) {
    rig.state.simulationOn = 1;
    rig.state.simulationFromClock = 1;
    rig.state.dateEntry = "";
    rig.state.timeEntry = "";
    rig.state.dayStep = 0;
    rig.state.hourStep = 1;
    rig.state.markerState = 1;
    rig.state.markerX = 539;
    rig.state.markerY = 379;
    rig.keys.push(key);
    runPass(rig.state, rig.io);
    EXPECT_EQ(rig.state.simulationOn, 1.0f) << "key " << key;
    EXPECT_EQ(rig.state.timeEntry, "22:00:00") << "key " << key;
    EXPECT_EQ(rig.state.markerState, 1.0f) << "key " << key;
    EXPECT_GT(discPixels(14), 0) << "key " << key;
  }
}

TEST(MainScreen, SetUpMainScreen_programsItsColoursAndKeepsTheTitlesOthers) {
  test::ProgramRig rig;
  rig.keys.push(' ');  // ends the title at the first step of its colour cycle
  rig.state.lastKey = showTitle(rig.io);
  setUpMainScreen(rig.io);
  const Rgb6 expected[kPaletteSize] = {
      {0, 0, 0},    {0, 0, 0},    {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {63, 0, 63},
      {0, 63, 0},  // 5 and 6 as the animation left them
      {42, 42, 42}, {21, 21, 21}, {0, 0, 63},   {11, 11, 11},  // 10 keeps the title's grey
      {0, 63, 63},  {63, 0, 0},   {63, 0, 63},  {63, 63, 21}, {63, 63, 63},
  };
  for (int i = 0; i < kPaletteSize; ++i) {
    const Rgb6 entry = rig.screen.bitmap.paletteEntry(i);
    EXPECT_EQ(entry, expected[i]) << "colour " << i << ": " << int(entry.r) << "," << int(entry.g) << ","
                                  << int(entry.b);
  }
}

TEST(AboutScreen, ShowAboutScreen_layoutOfItsRows) {
  test::ProgramRig rig;
  setUpMainScreen(rig.io);
  std::ostringstream about;
  showAboutScreen(rig.io, about);

  // The colours other than the background on a text row.
  auto inkOfRow = [&](int row) {
    std::set<int> colours;
    for (int y = 16 * (row - 1); y < 16 * row; ++y)
      for (int x = 0; x < kScreenWidth; ++x)
        if (rig.screen.bitmap.at(x, y) != 0) colours.insert(rig.screen.bitmap.at(x, y));
    return colours;
  };
  const std::string blank(80, ' ');
  EXPECT_EQ(inkOfRow(1), std::set<int>{12});
  EXPECT_EQ(inkOfRow(2), std::set<int>{12});
  // A blank line, two credit lines, a blank line, the reference in two
  // lines, a blank line, the rights line; nothing below it.
  for (int row : {3, 6, 9}) EXPECT_EQ(rig.row(row), blank) << "row " << row;
  for (int row : {4, 5, 7, 8, 10}) {
    EXPECT_NE(rig.row(row), blank) << "row " << row;
    EXPECT_EQ(inkOfRow(row), std::set<int>{7}) << "row " << row;
  }
  for (int row = 11; row <= 30; ++row) EXPECT_EQ(rig.row(row), blank) << "row " << row;
  // The reference's first line gives the title between double quotes.
  const std::string reference = rig.row(7);
  const std::size_t open = reference.find('"');
  ASSERT_NE(open, std::string::npos) << reference;
  const std::size_t close = reference.find('"', open + 1);
  ASSERT_NE(close, std::string::npos) << reference;
  EXPECT_GT(close, open + 1) << reference;
  // The same text goes to the standard output.
  const std::string credit = rig.row(4).substr(0, rig.row(4).find_last_not_of(' ') + 1);
  EXPECT_NE(about.str().find(credit + "\n"), std::string::npos) << about.str();
}

TEST(Program, RunProgram_escInsideADialogOnlyLeavesTheDialog) {
  test::ProgramRig rig;
  const auto dir = std::filesystem::temp_directory_path() / ("lc-dialog-esc-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  rig.io.settingsFile = dir / "MARELO.DAT";
  { std::ofstream(rig.io.settingsFile, std::ios::binary) << "8,\"Manila\"\r\n"; }
  rig.keys.type(" ");  // ends the title
  // Esc in each dialog's first field, then one more that the loop's poll sees.
  for (int key : {kKeyF1, kKeyF2, kKeyF3, kKeyF4}) {
    rig.keys.push(key);
    rig.keys.push(27);
  }
  rig.keys.push('x');
  rig.keys.push(27);
  std::ostringstream about;
  runProgram(rig.state, rig.io, about);
  std::filesystem::remove_all(dir);

  EXPECT_TRUE(rig.keys.empty()) << rig.keys.size() << " keys left: the program ended inside a dialog";
  EXPECT_EQ(rig.state.lastKey, std::string(1, '\x1b'));
  EXPECT_EQ(rig.cells(1, 1, 9), "lunarcalc");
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
