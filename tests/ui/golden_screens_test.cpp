// Whole screens of the program compared with stored pictures: the title, the
// main screen at an entered instant, and the screens F1 and F5 leave.

#include <gtest/gtest.h>

#include <sstream>

#include "ui/main_loop.h"
#include "ui/title.h"
#include "support/golden_image.h"
#include "support/program_rig.h"

namespace lc {
namespace {

class GoldenScreen : public ::testing::Test {
 protected:
  GoldenScreen() {
    rig.state.timeZone = -4;
    rig.state.placeName = "New York";
  }
  // The main screen at 04-12-1992 21:00:00, after the given keys and passes.
  void mainScreenAfter(std::initializer_list<int> keys, const std::string& typed, int passes) {
    setUpMainScreen(rig.io);
    rig.state.dateEntry = "04-12-1992";
    rig.state.timeEntry = "21:00:00";
    for (int key : keys) rig.keys.push(key);
    rig.keys.type(typed);
    for (int i = 0; i < passes; ++i) runPass(rig.state, rig.io);
  }
  test::ProgramRig rig;
};

TEST_F(GoldenScreen, Title) {
  rig.keys.push(' ');
  rig.state.lastKey = showTitle(rig.io);
  EXPECT_TRUE(test::matchesGolden(rig.screen.bitmap, "title"));
}

TEST_F(GoldenScreen, MainScreenAtAnEnteredInstant) {
  mainScreenAfter({}, "", 2);
  EXPECT_TRUE(test::matchesGolden(rig.screen.bitmap, "main-entered"));
}

TEST_F(GoldenScreen, SunAltitudeWithTheMarker) {
  mainScreenAfter({kKeyF1}, "10\r-20\r", 2);
  EXPECT_TRUE(test::matchesGolden(rig.screen.bitmap, "altitude"));
}

TEST_F(GoldenScreen, NextPhases) {
  mainScreenAfter({kKeyF5}, "", 2);
  EXPECT_TRUE(test::matchesGolden(rig.screen.bitmap, "phases"));
}

TEST_F(GoldenScreen, AboutScreen) {
  std::ostringstream about;
  showAboutScreen(rig.io, about);
  EXPECT_TRUE(test::matchesGolden(rig.screen.bitmap, "about"));
}

}  // namespace
}  // namespace lc
