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

TEST(TakeChangedRows, TakeChangedRows_findsRunsOfChangedRowsAndRemembersThem) {
  const struct {
    const char* name;
    std::vector<std::pair<int, int>> changedPixels;  // x, y
    std::vector<RowSpan> expected;
  } cases[] = {
      {"nothing changed", {}, {}},
      {"one pixel", {{5, 7}}, {{7, 1}}},
      {"neighbouring rows join", {{0, 10}, {639, 11}, {3, 12}}, {{10, 3}}},
      {"a gap splits", {{0, 0}, {0, 2}}, {{0, 1}, {2, 1}}},
      {"last row", {{639, 479}}, {{479, 1}}},
  };
  for (const auto& c : cases) {
    Bitmap bitmap;
    std::vector<std::uint8_t> shown;
    ASSERT_EQ(takeChangedRows(bitmap, shown), (std::vector<RowSpan>{{0, kScreenHeight}})) << "first: all rows";
    for (const auto& [x, y] : c.changedPixels) bitmap.set(x, y, 9);
    EXPECT_EQ(takeChangedRows(bitmap, shown), c.expected) << c.name;
    EXPECT_TRUE(takeChangedRows(bitmap, shown).empty()) << c.name << ": the change is remembered";
  }
}

TEST(ScaleRows, ScaleRows_makesEveryPixelABlockOfItsColour) {
  Bitmap bitmap;
  bitmap.set(0, 1, 1);
  bitmap.set(1, 1, 2);
  bitmap.set(639, 2, 3);
  std::array<std::uint32_t, kPaletteSize> colours{};
  for (int i = 0; i < kPaletteSize; ++i) colours[static_cast<std::size_t>(i)] = 0x100u + static_cast<std::uint32_t>(i);
  for (const int scale : {1, 2, 3}) {
    const std::size_t pitch = static_cast<std::size_t>(kScreenWidth * scale) + 5;  // wider than the rows
    std::vector<std::uint32_t> out(pitch * static_cast<std::size_t>(2 * scale), 0u);
    scaleRows(bitmap, RowSpan{1, 2}, scale, colours, out.data(), pitch);
    auto at = [&](int x, int y) { return out[static_cast<std::size_t>(y) * pitch + static_cast<std::size_t>(x)]; };
    for (int y = 0; y < scale; ++y) {
      for (int x = 0; x < scale; ++x) {
        EXPECT_EQ(at(x, y), 0x101u) << "scale " << scale;
        EXPECT_EQ(at(scale + x, y), 0x102u) << "scale " << scale;
        EXPECT_EQ(at(639 * scale + x, scale + y), 0x103u) << "scale " << scale;
      }
      EXPECT_EQ(at(2 * scale, y), 0x100u) << "scale " << scale;
      EXPECT_EQ(at(0, scale + y), 0x100u) << "scale " << scale;
      EXPECT_EQ(at(kScreenWidth * scale, y), 0u) << "scale " << scale << ": past the row untouched";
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
  std::vector<std::uint8_t> shown(static_cast<std::size_t>(kScreenWidth) * kScreenHeight, 0);
  shown[10 * kScreenWidth + 3] = 5;
  shown[11 * kScreenWidth + 600] = 6;
  shown[300 * kScreenWidth + 0] = 5;
  shown[300 * kScreenWidth + 1] = 7;  // not recoloured
  std::vector<std::uint32_t> out(kPitch * kScreenHeight * kScale, 0xDEADBEEF);
  std::array<std::uint32_t, kPaletteSize> colours{};
  colours[5] = 0x00FF0000;
  colours[6] = 0x0000FF00;
  colours[7] = 0x000000FF;

  const std::vector<RowSpan> rows = recolourPixels(shown, 1u << 5 | 1u << 6, kScale, colours, out.data(), kPitch);

  EXPECT_EQ(rows, (std::vector<RowSpan>{{10, 2}, {300, 1}}));
  auto at = [&](int x, int y) { return out[static_cast<std::size_t>(y) * kPitch + static_cast<std::size_t>(x)]; };
  for (const auto& [x, y] : {std::pair{6, 20}, std::pair{7, 20}, std::pair{6, 21}, std::pair{7, 21}})
    EXPECT_EQ(at(x, y), 0x00FF0000u) << x << "," << y;
  EXPECT_EQ(at(1200, 22), 0x0000FF00u);
  EXPECT_EQ(at(1, 601), 0x00FF0000u);
  // Everything else is left as it was: the neighbours, index 7, index 0.
  EXPECT_EQ(at(8, 20), 0xDEADBEEFu);
  EXPECT_EQ(at(2, 600), 0xDEADBEEFu);
  EXPECT_EQ(at(100, 100), 0xDEADBEEFu);
  int rewritten = 0;
  for (const std::uint32_t p : out) rewritten += p != 0xDEADBEEFu;
  EXPECT_EQ(rewritten, 3 * kScale * kScale);
}

}  // namespace
}  // namespace lc
