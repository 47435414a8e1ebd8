// The title picture, checked on the framebuffer it leaves.

#include <gtest/gtest.h>

#include "ui/title.h"
#include "support/program_rig.h"

namespace lc {
namespace {

// Finds no key for the first `quiet` polls, then one key.
class KeyAfterPolls : public KeySource {
 public:
  KeyAfterPolls(int quiet, int key) : quiet_(quiet), key_(key) {}
  std::optional<int> poll() override {
    ++polls;
    if (polls <= quiet_) return std::nullopt;
    return key_;
  }
  int wait() override { return key_; }
  int polls = 0;

 private:
  int quiet_;
  int key_;
};

class Title : public ::testing::Test {
 protected:
  void show(int quietPolls, int key = 'q') {
    keys = std::make_unique<KeyAfterPolls>(quietPolls, key);
    keyboard = std::make_unique<Keyboard>(*keys);
    keyboard->bindFunctionKey(3, std::string(1, static_cast<char>(203)));
    Services io{rig.screen, *keyboard, rig.clock, rig.display};
    rig.state.lastKey = showTitle(io);
  }
  int at(int x, int y) const { return rig.screen.bitmap.at(x, y); }

  test::ProgramRig rig;
  std::unique_ptr<KeyAfterPolls> keys;
  std::unique_ptr<Keyboard> keyboard;
};

TEST_F(Title, ShowTitle_bandsHaveTheirColoursAndGreys) {
  show(0);
  // Points right of the Moon, midway between the band boundaries at x = 620.
  struct Sample {
    int x, y, colour;
  };
  const Sample samples[] = {{620, 350, 13}, {620, 182, 12}, {620, 132, 11}, {620, 82, 10}, {620, 30, 9},
                            {20, 470, 13},  {20, 397, 12},  {20, 347, 11},  {20, 297, 10}, {20, 200, 9}};
  for (const Sample& s : samples) EXPECT_EQ(at(s.x, s.y), s.colour) << "at " << s.x << "," << s.y;
  for (int i = 9; i <= 13; ++i) {
    const auto grey = static_cast<std::uint8_t>(3 * i - 19);
    EXPECT_EQ(rig.screen.bitmap.paletteEntry(i), (Rgb6{grey, grey, grey})) << "colour " << i;
  }
}

TEST_F(Title, ShowTitle_programsItsColoursAndKeepsTheDefaults) {
  show(0);
  const struct {
    int index;
    Rgb6 colour;
  } entries[] = {
      {0, {0, 13, 35}},   {1, {10, 55, 63}},  {2, {10, 18, 39}},  {3, {0, 8, 32}},    {4, {42, 0, 0}},
      {7, {42, 42, 42}}, {8, {21, 21, 21}}, {14, {63, 63, 21}}, {15, {63, 63, 63}},
  };
  for (const auto& e : entries) {
    const Rgb6 entry = rig.screen.bitmap.paletteEntry(e.index);
    EXPECT_EQ(entry, e.colour) << "colour " << e.index << ": " << int(entry.r) << "," << int(entry.g) << ","
                               << int(entry.b);
  }
}

TEST_F(Title, ShowTitle_gridLinesAreColourFour) {
  show(0);
  EXPECT_EQ(at(400, 240), 4);  // the parallels at +-0.1 degree
  // The meridian at 42.1 degrees crosses the row 100 pixels below the centre
  // near x = 280 + 200 sin(42.1) cos(30) = 396.1.
  int meridian = 0;
  for (int x = 394; x <= 398; ++x) meridian += at(x, 340) == 4;
  EXPECT_GE(meridian, 1);
}

TEST_F(Title, ShowTitle_crescentIsWhiteAndTheFillDoesNotLeak) {
  show(0);
  EXPECT_EQ(at(130, 130), 15);
  EXPECT_EQ(at(90, 240), 15);  // the crescent runs from x 80 to 100 on the centre row
  EXPECT_NE(at(450, 240), 15);
  EXPECT_NE(at(300, 300), 15);
  EXPECT_NE(at(600, 400), 15);
  int white = 0;
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x) white += at(x, y) == 15;
  // The crescent is a thin sliver of the 125000-pixel disc; a leak would
  // whiten most of the screen.
  EXPECT_GT(white, 5000);
  EXPECT_LT(white, 40000);
}

TEST_F(Title, ShowTitle_captionIsOnRowTwentyFour) {
  show(0);
  EXPECT_EQ(rig.cells(24, 34, 34), " LUNARCALC - LUNAR OBSERVING AIDS ");
}

TEST_F(Title, ShowTitle_keyStopsTheCycleAtItsStep) {
  struct Case {
    int quietPolls;
    Rgb6 upper, lower;
  };
  // Up in steps of 2 from 0 to 62, then down from 63 to 1.
  const Case cases[] = {
      {0, {63, 0, 63}, {0, 63, 0}},
      {5, {63, 5, 53}, {0, 53, 10}},
      {31, {63, 31, 1}, {0, 1, 62}},
      {35, {63, 28, 6}, {0, 6, 57}},
      {64, {63, 0, 63}, {0, 63, 0}},  // a whole cycle, then its first step again
  };
  for (const Case& c : cases) {
    show(c.quietPolls, kKeyF3);
    EXPECT_EQ(keys->polls, c.quietPolls + 1);
    EXPECT_EQ(rig.screen.bitmap.paletteEntry(5), c.upper) << c.quietPolls;
    EXPECT_EQ(rig.screen.bitmap.paletteEntry(6), c.lower) << c.quietPolls;
  }
  EXPECT_EQ(rig.state.lastKey, std::string(1, static_cast<char>(203)));  // the key stays for the caller
}

}  // namespace
}  // namespace lc
