// The flood fill, read back from the framebuffer.

#include <gtest/gtest.h>

#include "screen/painter.h"
#include "support/pixels.h"

namespace lc {
namespace {

using test::countColour;
using test::picture;

class FloodFillTest : public ::testing::Test {
 protected:
  // Draws a picture given as text ('.' colour 0, hex digits colours) at the
  // origin.
  void paint(const char* rows) {
    int x = 0, y = 0;
    for (const char* c = rows; *c; ++c) {
      if (*c == '\n') {
        ++y;
        x = 0;
        continue;
      }
      if (*c != '.') bitmap.set(x, y, *c <= '9' ? *c - '0' : *c - 'A' + 10);
      ++x;
    }
  }
  Bitmap bitmap;
  Painter painter{bitmap};
};

TEST_F(FloodFillTest, FloodFill_stopsAtTheBorderColourOnly) {
  paint(
      "......\n"
      ".FFFF.\n"
      ".F38F.\n"
      ".F.8F.\n"
      ".FFFF.\n"
      "......\n");
  painter.floodFill(2, 3, 8, 15);
  EXPECT_EQ(picture(bitmap, 0, 0, 6, 6),
            "......\n"
            ".FFFF.\n"
            ".F88F.\n"
            ".F88F.\n"
            ".FFFF.\n"
            "......\n");
}

TEST_F(FloodFillTest, FloodFill_isFourConnected) {
  // A diagonal of the border colour closes the lower left off.
  paint(
      "...F\n"
      "..F.\n"
      ".F..\n"
      "F...\n");
  painter.floodFill(3, 3, 2, 15);
  EXPECT_EQ(picture(bitmap, 0, 0, 5, 4),
            "...F2\n"
            "..F22\n"
            ".F222\n"
            "F2222\n");
}

TEST_F(FloodFillTest, FloodFill_startOnTheBorderColourFillsNothing) {
  paint(
      ".F.\n"
      "FFF\n"
      ".F.\n");
  const auto before = bitmap.pixels();
  painter.floodFill(1, 1, 4, 15);
  painter.floodFill(0, 0, 4, 0);  // the start itself is the border colour 0
  EXPECT_EQ(bitmap.pixels(), before);
}

TEST_F(FloodFillTest, FloodFill_startOffTheScreenFillsNothing) {
  const double starts[][2] = {{-1, 5}, {640, 0}, {0, 480}, {3, -0.6}, {1e300, 0}};
  for (const auto& s : starts) {
    painter.floodFill(s[0], s[1], 4, 15);
    EXPECT_EQ(countColour(bitmap, 0), kScreenWidth * kScreenHeight) << s[0] << "," << s[1];
  }
}

// Fill colour 8 up to colour 0 over a disc of 8 with white on it, as the
// Moon picture is reset: already dark pixels do not stop the fill.
TEST_F(FloodFillTest, FloodFill_overwritesEveryColourIncludingTheFillColour) {
  painter.drawCircle(100, 100, 40, 8);
  painter.floodFill(100, 100, 8, 8);
  painter.fillBox(95, 80, 120, 110, 15);
  painter.drawLine(60, 100, 140, 100, 15);
  painter.setPixel(100, 100, 3);
  const int disc = countColour(bitmap, 8) + countColour(bitmap, 15) + countColour(bitmap, 3);
  painter.floodFill(100, 100, 8, 0);
  EXPECT_EQ(countColour(bitmap, 8), disc);
  EXPECT_EQ(countColour(bitmap, 15), 0);
  EXPECT_EQ(countColour(bitmap, 0), kScreenWidth * kScreenHeight - disc);
}

TEST_F(FloodFillTest, FloodFill_coversTheWholeScreen) {
  for (int x = 0; x < kScreenWidth; x += 7) painter.drawLine(x, 0, x + 300, 479, x % 15);
  painter.floodFill(320, 240, 9, 15);
  EXPECT_EQ(countColour(bitmap, 9), kScreenWidth * kScreenHeight);

  painter.floodFill(0, 479, 9, 15);  // fill colour everywhere already
  EXPECT_EQ(countColour(bitmap, 9), kScreenWidth * kScreenHeight);
}

// A winding corridor makes the fill turn back up and down many times.
TEST_F(FloodFillTest, FloodFill_followsAWindingCorridor) {
  // Walls at every fourth column, open alternately at the bottom and the top.
  for (int x = 3; x < 200; x += 4) {
    const bool openAtBottom = (x / 4) % 2 == 0;
    painter.drawLine(x, openAtBottom ? 0 : 2, x, openAtBottom ? 97 : 99, 15);
  }
  painter.drawBox(-1, -1, 200, 100, 15);  // only the right and bottom edges show
  painter.floodFill(0, 0, 6, 15);
  EXPECT_EQ(countColour(bitmap, 6), 200 * 100 - 50 * 98);  // the region less 50 walls of 98 pixels
  EXPECT_EQ(bitmap.at(198, 50), 6);
  EXPECT_EQ(bitmap.at(201, 50), 0);
  EXPECT_EQ(bitmap.at(50, 101), 0);
}

TEST_F(FloodFillTest, FloodFill_worldWindowStart) {
  painter.setWorldWindow(0, 0, 639, 479);
  painter.drawBox(10, 10, 20, 20, 15);
  painter.floodFill(15, 15, 4, 15);
  EXPECT_EQ(countColour(bitmap, 4), 9 * 9);
  EXPECT_EQ(bitmap.at(15, 464), 4);
}

}  // namespace
}  // namespace lc
