#include "screen/frame_presentation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace lc {
namespace {

struct FitCase {
  int outputWidth, outputHeight;
  FrameRect expected;
  bool wholeMultiple;
};

// A case is known by its output size, e.g. 1920x1080.
std::string sizeOf(const FitCase& c) { return std::to_string(c.outputWidth) + "x" + std::to_string(c.outputHeight); }

void PrintTo(const FitCase& c, std::ostream* os) { *os << sizeOf(c); }

class FitFrameTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitFrameTest, FitFrame_centresLargestFit) {
  const FitCase& c = GetParam();
  const FrameRect r = fitFrame(c.outputWidth, c.outputHeight);
  EXPECT_EQ(r, c.expected);
  EXPECT_EQ(isWholeMultiple(r), c.wholeMultiple);
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, FitFrameTest,
    ::testing::Values(FitCase{640, 480, {0, 0, 640, 480}, true},        // exactly one frame
                      FitCase{1280, 960, {0, 0, 1280, 960}, true},      // the doubled window
                      FitCase{1280, 1024, {0, 32, 1280, 960}, true},    // 5:4: bars above and below
                      FitCase{1920, 1080, {320, 60, 1280, 960}, true},  // 16:9: 2x, not the 2.25x that would fit
                      FitCase{2560, 1440, {320, 0, 1920, 1440}, true},  // 3x fills the height
                      FitCase{800, 600, {80, 60, 640, 480}, true},      // 4:3 yet only 1x whole
                      FitCase{639, 480, {0, 0, 639, 479}, false},       // a pixel too narrow: shrink, width decides
                      FitCase{400, 240, {40, 0, 320, 240}, false},      // small and wide: height decides
                      FitCase{320, 400, {0, 80, 320, 240}, false},      // small and tall: width decides
                      FitCase{0, 0, {0, 0, 0, 0}, false}),              // minimised
    [](const auto& info) { return "Output" + sizeOf(info.param); });

TEST(ExpandChannel, ExpandChannel_spreadsSixBitsOverFullRange) {
  const struct {
    int sixBit, eightBit;
  } cases[] = {{0, 0}, {1, 4}, {13, 53}, {21, 85}, {32, 130}, {42, 170}, {62, 251}, {63, 255}};
  for (const auto& c : cases) {
    EXPECT_EQ(expandChannel(static_cast<std::uint8_t>(c.sixBit)), c.eightBit) << "6-bit value " << c.sixBit;
  }
}

TEST(NextFrameDue, NextFrameDue_keepsSteadyPaceWithoutCatchingUp) {
  using namespace std::chrono;
  using Ms = milliseconds;
  const steady_clock::time_point t0{};
  const Ms period{16};
  const struct {
    Ms previousDue, now, expected;
  } cases[] = {
      {Ms{100}, Ms{105}, Ms{116}},  // early: wait for the next tick
      {Ms{100}, Ms{116}, Ms{116}},  // right on the tick
      {Ms{100}, Ms{150}, Ms{150}},  // late: go at once, no burst of short frames after
      {Ms{150}, Ms{151}, Ms{166}},  // and the pace goes on from the late frame
  };
  for (const auto& c : cases) {
    EXPECT_EQ(nextFrameDue(t0 + c.previousDue, t0 + c.now, period), t0 + c.expected)
        << "due " << c.previousDue.count() << " ms, now " << c.now.count() << " ms";
  }
}

TEST(WindowScale, WindowScale_takesLargestWholeMultipleThatFits) {
  const struct {
    const char* name;
    int usableWidth, usableHeight, expected;
  } cases[] = {
      {"exactly one frame", 640, 480, 1},
      {"5:4 screen of 1280x1024", 1280, 1024, 2},
      {"full HD less a panel", 1920, 1040, 2},
      {"height decides", 2560, 1400, 2},
      {"width decides", 1900, 1440, 2},
      {"4K", 3840, 2160, 4},
      {"smaller than a frame: still one", 600, 400, 1},
  };
  for (const auto& c : cases) EXPECT_EQ(windowScale(c.usableWidth, c.usableHeight), c.expected) << c.name;
}

}  // namespace

void PrintTo(const FrameRect& r, std::ostream* os) {
  *os << r.width << "x" << r.height << " at " << r.x << "," << r.y;
}

namespace {

TEST(TakeChangedAreas, TakeChangedAreas_findsTheTilesThatChangedAndRemembersThem) {
  constexpr int kTile = kChangeTileWidth;
  const struct {
    const char* name;
    std::vector<std::pair<int, int>> changedPixels;  // x, y
    std::vector<FrameRect> expected;
  } cases[] = {
      {"nothing changed", {}, {}},
      {"one pixel: its tile", {{5, 7}}, {{0, 7, kTile, 1}}},
      {"rows of one tile join", {{0, 10}, {kTile - 1, 11}, {3, 12}}, {{0, 10, kTile, 3}}},
      {"tiles touching from row to row join", {{0, 10}, {kTile, 11}, {2 * kTile, 12}}, {{0, 10, 3 * kTile, 3}}},
      {"a row's neighbouring tiles join", {{kTile - 1, 20}, {kTile, 20}}, {{0, 20, 2 * kTile, 1}}},
      {"apart in a row", {{0, 5}, {639, 5}}, {{0, 5, kTile, 1}, {640 - kTile, 5, kTile, 1}}},
      {"an unchanged row splits", {{0, 0}, {0, 2}}, {{0, 0, kTile, 1}, {0, 2, kTile, 1}}},
      {"a row bridging two areas joins them",
       {{0, 1}, {3 * kTile, 1}, {0, 2}, {kTile, 2}, {2 * kTile, 2}, {3 * kTile, 2}},
       {{0, 1, 4 * kTile, 2}}},
      {"the picture's corner and the text's stay apart",
       {{500, 30}, {500, 31}, {20, 31}, {20, 32}},
       {{496, 30, kTile, 2}, {16, 31, kTile, 2}}},
      {"last row", {{639, 479}}, {{640 - kTile, 479, kTile, 1}}},
  };
  for (const auto& c : cases) {
    Bitmap bitmap;
    ShownFrame shown;
    ASSERT_EQ(takeChangedAreas(bitmap, shown), (std::vector<FrameRect>{{0, 0, kScreenWidth, kScreenHeight}}))
        << "first: the whole frame";
    for (const auto& [x, y] : c.changedPixels) bitmap.set(x, y, 9);
    EXPECT_EQ(takeChangedAreas(bitmap, shown), c.expected) << c.name;
    EXPECT_TRUE(takeChangedAreas(bitmap, shown).empty()) << c.name << ": the change is remembered";
    EXPECT_EQ(shown.pixels, bitmap.pixels()) << c.name;
  }
}

TEST(ScaleArea, ScaleArea_makesEveryPixelOfTheAreaABlockOfItsColour) {
  Bitmap bitmap;
  bitmap.set(0, 1, 1);
  bitmap.set(1, 1, 2);
  bitmap.set(639, 2, 3);
  bitmap.set(300, 1, 4);
  std::array<std::uint32_t, kPaletteSize> colours{};
  for (int i = 0; i < kPaletteSize; ++i) colours[static_cast<std::size_t>(i)] = 0x100u + static_cast<std::uint32_t>(i);
  constexpr std::uint32_t kUntouched = 0xDEADBEEF;
  const struct {
    const char* name;
    FrameRect area;
  } areas[] = {
      {"whole rows", {0, 1, kScreenWidth, 2}},
      {"a part of two rows", {0, 1, 302, 2}},
      {"the right edge", {288, 1, 352, 2}},
  };
  for (const auto& a : areas) {
    for (const int scale : {1, 2, 3}) {
      const std::size_t pitch = static_cast<std::size_t>(kScreenWidth * scale) + 5;  // wider than the rows
      std::vector<std::uint32_t> out(pitch * static_cast<std::size_t>(4 * scale), kUntouched);
      scaleArea(bitmap, a.area, scale, colours, out.data(), pitch);
      for (int oy = 0; oy < 4 * scale; ++oy) {
        for (int ox = 0; ox < static_cast<int>(pitch); ++ox) {
          const int x = ox / scale, y = oy / scale;
          const bool inside = ox < kScreenWidth * scale && x >= a.area.x && x < a.area.x + a.area.width &&
                              y >= a.area.y && y < a.area.y + a.area.height;
          const std::uint32_t expected =
              inside ? colours[static_cast<std::size_t>(bitmap.at(x, y))] : kUntouched;
          const std::uint32_t got = out[static_cast<std::size_t>(oy) * pitch + static_cast<std::size_t>(ox)];
          if (got != expected) {
            ADD_FAILURE() << a.name << ", scale " << scale << ": output pixel " << ox << "," << oy;
            break;
          }
        }
      }
    }
  }
}

TEST(UntilNextClockSecond, UntilNextClockSecond_endsJustPastNextWholeSecond) {
  using namespace std::chrono;
  const system_clock::time_point second{seconds{1'800'000'000}};
  const struct {
    const char* name;
    system_clock::duration intoSecond;
    milliseconds expected;
  } cases[] = {
      {"on the second", {}, milliseconds{1001}},
      {"a quarter in", milliseconds{250}, milliseconds{751}},
      {"just before the next", milliseconds{999}, milliseconds{2}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(duration_cast<milliseconds>(untilNextClockSecond(second + c.intoSecond)), c.expected) << c.name;
  }
}

}  // namespace
}  // namespace lc

namespace lc {
namespace {

// Only the pixels of the recoloured entries change, as blocks of the scale,
// and the rows they stand on are reported.
TEST(RecolourPixels, RecolourPixels_rewritesOnlyTheEntriesThatChanged) {
  constexpr int kScale = 2;
  constexpr std::size_t kPitch = kScreenWidth * kScale;
  Bitmap bitmap;
  bitmap.set(3, 10, 5);
  bitmap.set(600, 11, 6);
  bitmap.set(0, 300, 5);
  bitmap.set(1, 300, 7);  // not recoloured
  bitmap.set(400, 200, 5);  // changed to 7 once shown
  ShownFrame shown;
  takeChangedAreas(bitmap, shown);
  bitmap.set(400, 200, 7);
  bitmap.set(500, 250, 5);  // new on its tile
  takeChangedAreas(bitmap, shown);
  std::vector<std::uint32_t> out(kPitch * kScreenHeight * kScale, 0xDEADBEEF);
  std::array<std::uint32_t, kPaletteSize> colours{};
  colours[5] = 0x00FF0000;
  colours[6] = 0x0000FF00;
  colours[7] = 0x000000FF;

  const std::vector<RowSpan> rows = recolourPixels(shown, 1u << 5 | 1u << 6, kScale, colours, out.data(), kPitch);

  EXPECT_EQ(rows, (std::vector<RowSpan>{{10, 2}, {250, 1}, {300, 1}}));
  auto at = [&](int x, int y) { return out[static_cast<std::size_t>(y) * kPitch + static_cast<std::size_t>(x)]; };
  for (const auto& [x, y] : {std::pair{6, 20}, std::pair{7, 20}, std::pair{6, 21}, std::pair{7, 21}})
    EXPECT_EQ(at(x, y), 0x00FF0000u) << x << "," << y;
  EXPECT_EQ(at(1200, 22), 0x0000FF00u);
  EXPECT_EQ(at(1, 601), 0x00FF0000u);
  EXPECT_EQ(at(1001, 501), 0x00FF0000u);
  // Everything else is left as it was: the neighbours, index 7, index 0.
  EXPECT_EQ(at(8, 20), 0xDEADBEEFu);
  EXPECT_EQ(at(2, 600), 0xDEADBEEFu);
  EXPECT_EQ(at(100, 100), 0xDEADBEEFu);
  EXPECT_EQ(at(800, 400), 0xDEADBEEFu) << "no longer index 5";
  int rewritten = 0;
  for (const std::uint32_t p : out) rewritten += p != 0xDEADBEEFu;
  EXPECT_EQ(rewritten, 4 * kScale * kScale);
}

}  // namespace
}  // namespace lc
