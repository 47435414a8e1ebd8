// Turtle strokes, read back from the framebuffer.

#include <gtest/gtest.h>

#include <string>

#include "screen/painter.h"
#include "support/pixels.h"

namespace lc {
namespace {

using test::drawnPixels;
using test::picture;
using test::PixelSet;

// The feature marker's texts: an outline in colour 1 filled with 14, and the
// same strokes in colour 0 with a fill in 0 to take it away.
constexpr const char* kMarkerShape = "C1D8LHDGDGDGLHLHUEUEUEL2UERERERERGC14DP14,1";
constexpr const char* kMarkerErase = "C0D8LHDGDGDGLHLHUEUEUEL2UERERERERGC14DP0,0";

class TurtleTest : public ::testing::Test {
 protected:
  void startAt(int x, int y) { painter.setPixel(x, y, 0); }
  Bitmap bitmap;
  Painter painter{bitmap};
};

TEST_F(TurtleTest, DrawTurtle_movesDrawFromThePen) {
  struct Case {
    const char* commands;
    PixelSet pixels;
    double penX, penY;
  };
  const Case cases[] = {
      {"R3", {{10, 10}, {11, 10}, {12, 10}, {13, 10}}, 13, 10},
      {"L2", {{10, 10}, {9, 10}, {8, 10}}, 8, 10},
      {"U2", {{10, 10}, {10, 9}, {10, 8}}, 10, 8},
      {"D", {{10, 10}, {10, 11}}, 10, 11},
      {"E2", {{10, 10}, {11, 9}, {12, 8}}, 12, 8},
      {"F2", {{10, 10}, {11, 11}, {12, 12}}, 12, 12},
      {"G2", {{10, 10}, {9, 11}, {8, 12}}, 8, 12},
      {"H2", {{10, 10}, {9, 9}, {8, 8}}, 8, 8},
      {"R0", {{10, 10}}, 10, 10},
      {"R2D2", {{10, 10}, {11, 10}, {12, 10}, {12, 11}, {12, 12}}, 12, 12},
      {"BR2D1", {{12, 10}, {12, 11}}, 12, 11},   // B: the first move only moves
      {"NR2D1", {{10, 10}, {11, 10}, {12, 10}, {10, 11}}, 10, 11},  // N: back to the start
      {"BNR5", {}, 10, 10},
      {"r2 ; Z9 d1", {{10, 10}, {11, 10}, {12, 10}, {12, 11}}, 12, 11},  // blanks, ';' and unknown letters pass
      {"R 2", {{10, 10}, {11, 10}, {12, 10}}, 12, 10},
      {"R12", {{10, 10}, {11, 10}, {12, 10}, {13, 10}, {14, 10}, {15, 10}, {16, 10}, {17, 10}, {18, 10},
               {19, 10}, {20, 10}, {21, 10}, {22, 10}}, 22, 10},
  };
  for (const Case& c : cases) {
    bitmap.fill(0);
    painter.resetWindow();
    startAt(10, 10);
    painter.drawTurtle(c.commands);
    EXPECT_EQ(drawnPixels(bitmap), c.pixels) << c.commands;
    EXPECT_EQ(test::pixelsOf(bitmap, 15), c.pixels) << c.commands << ": default colour 15";
    EXPECT_EQ(painter.penX(), c.penX) << c.commands;
    EXPECT_EQ(painter.penY(), c.penY) << c.commands;
  }
}

TEST_F(TurtleTest, DrawTurtle_movesAreInScreenPixelsWhateverTheWindow) {
  painter.setWorldWindow(0, 0, 1278, 958);  // two world units a pixel, y upward
  painter.setPixel(200, 201, 0);            // physical 100, 378.5 -> 379
  painter.drawTurtle("U2R1");
  EXPECT_EQ(drawnPixels(bitmap), (PixelSet{{100, 379}, {100, 378}, {100, 377}, {101, 377}}));
  EXPECT_EQ(painter.penX(), 101);
  EXPECT_EQ(painter.penY(), 377);
}

TEST_F(TurtleTest, DrawTurtle_colourAndFill) {
  startAt(20, 20);
  painter.drawTurtle("C4R4D4L4U4BF2P9,4");
  EXPECT_EQ(picture(bitmap, 19, 19, 7, 7),
            ".......\n"
            ".44444.\n"
            ".49994.\n"
            ".49994.\n"
            ".49994.\n"
            ".44444.\n"
            ".......\n");
  painter.drawTurtle("R1");  // the colour stays for later texts
  EXPECT_EQ(bitmap.at(23, 22), 4);
}

// The marker hangs down and to the left of its anchor: a colour 1 outline
// round a colour 14 inside, nothing outside it touched.
TEST_F(TurtleTest, MarkerShape_drawsOutlineAndInside) {
  painter.fillBox(0, 0, 639, 479, 8);
  painter.fillBox(535, 0, 639, 479, 15);  // across the terminator: dark and lit
  painter.setWorldWindow(0, 0, 639, 479);
  painter.setPixel(539, 379, 15);
  painter.drawTurtle(kMarkerShape);
  EXPECT_EQ(picture(bitmap, 529, 99, 12, 16),
            "888888FFFFFF\n"
            "888888FFF11F\n"
            "888888F11E1F\n"
            "8888811EEE1F\n"
            "88811EEEEE1F\n"
            "881EEEEEEE1F\n"
            "88111EEEEE1F\n"
            "8881EEEEEE1F\n"
            "8881EEEE1E1F\n"
            "881EEEEE111F\n"
            "881EEEE1FFFF\n"
            "81EEEEE1FFFF\n"
            "81EEEE1FFFFF\n"
            "8811EE1FFFFF\n"
            "888811FFFFFF\n"
            "888888FFFFFF\n");
  EXPECT_EQ(test::countColour(bitmap, 1), 37);
  EXPECT_EQ(test::countColour(bitmap, 14), 52);
}

TEST_F(TurtleTest, MarkerErase_leavesColourZeroWhereTheMarkerWas) {
  painter.fillBox(0, 0, 639, 479, 8);
  painter.fillBox(535, 0, 639, 479, 15);
  startAt(539, 100);
  painter.drawTurtle(kMarkerShape);
  PixelSet marker = test::pixelsOf(bitmap, 1);
  marker.merge(test::pixelsOf(bitmap, 14));
  startAt(539, 100);
  painter.drawTurtle(kMarkerErase);
  EXPECT_EQ(test::pixelsOf(bitmap, 0), marker);
  EXPECT_EQ(test::countColour(bitmap, 8) + test::countColour(bitmap, 15) + static_cast<int>(marker.size()),
            kScreenWidth * kScreenHeight);
}

}  // namespace
}  // namespace lc
