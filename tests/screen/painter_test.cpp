// Lines, boxes, points, the world window and the pen, read back from the
// framebuffer.

#include "screen/painter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "support/pixels.h"

namespace lc {
namespace {

using test::drawnPixels;
using test::picture;
using test::PixelSet;

// gtest builds a new fixture for each test, so no test sees another's pixels, pen or window. The
// bitmap is declared before the painter because members are initialised in that order and the
// painter is built on the bitmap.
class PainterTest : public ::testing::Test {
 protected:
  Bitmap bitmap;
  Painter painter{bitmap};
};

// ---- Lines ----------------------------------------------------------------

TEST_F(PainterTest, DrawLine_smallLinesHaveTheNearestPixels) {
  struct Case {
    const char* name;
    int x1, y1, x2, y2;
    const char* expected;  // the 7 x 7 region at the origin
  };
  // The slopes keep clear of exact halves, so one picture is right for both directions. In the
  // shallow line y is x / 3: x 1 gives 0.33 and stays in row 0, x 2 gives 0.67 and goes to row 1,
  // x 5 gives 1.67 and goes to row 2.
  const Case cases[] = {
      {"shallow", 0, 0, 6, 2,
       "##.....\n"
       "..###..\n"
       ".....##\n"
       ".......\n.......\n.......\n.......\n"},
      {"shallow backwards", 6, 2, 0, 0,
       "##.....\n"
       "..###..\n"
       ".....##\n"
       ".......\n.......\n.......\n.......\n"},
      {"steep", 1, 0, 3, 6,
       ".#.....\n"
       ".#.....\n"
       "..#....\n"
       "..#....\n"
       "..#....\n"
       "...#...\n"
       "...#...\n"},
      {"diagonal up", 0, 6, 6, 0,
       "......#\n"
       ".....#.\n"
       "....#..\n"
       "...#...\n"
       "..#....\n"
       ".#.....\n"
       "#......\n"},
      {"horizontal", 5, 3, 1, 3, ".......\n.......\n.......\n.#####.\n.......\n.......\n.......\n"},
      {"vertical", 4, 1, 4, 4, ".......\n....#..\n....#..\n....#..\n....#..\n.......\n.......\n"},
      {"single point", 2, 5, 2, 5, ".......\n.......\n.......\n.......\n.......\n..#....\n.......\n"},
  };
  for (const Case& c : cases) {
    bitmap.fill(0);
    painter.drawLine(c.x1, c.y1, c.x2, c.y2, 1);
    std::string got = picture(bitmap, 0, 0, 7, 7);
    for (char& ch : got)
      if (ch == '1') ch = '#';
    EXPECT_EQ(got, c.expected) << c.name;
    // The picture covers only 7 x 7 pixels. Counting the drawn pixels of the whole bitmap catches
    // strays outside that region.
    EXPECT_EQ(drawnPixels(bitmap).size(), std::count(got.begin(), got.end(), '#')) << c.name << ": pixels elsewhere";
  }
}

// Checks the raster of a line between whole-pixel end points against the
// exact line: one pixel per step of the major axis wherever that pixel is on
// the screen, no further than half a pixel from the line, and nothing else.
void expectNearestPixelLine(const Bitmap& bitmap, double x1, double y1, double x2, double y2) {
  const PixelSet drawn = drawnPixels(bitmap);
  // The axis with the larger extent is the major one, and x wins a tie. Below, a runs along it and
  // b across it, so one loop serves shallow and steep lines alike, and only the lookup in the set
  // swaps them back.
  const bool shallow = std::fabs(x2 - x1) >= std::fabs(y2 - y1);
  const double a1 = shallow ? x1 : y1, a2 = shallow ? x2 : y2, b1 = shallow ? y1 : x1, b2 = shallow ? y2 : x2;
  const int aLimit = shallow ? kScreenWidth : kScreenHeight, bLimit = shallow ? kScreenHeight : kScreenWidth;
  std::size_t expected = 0;
  for (int a = 0; a < aLimit; ++a) {
    if (a < std::min(a1, a2) || a > std::max(a1, a2)) continue;
    // The extents along a can be equal only when the line is a single point, because a is the
    // longer axis; the test then avoids dividing by zero.
    const double b = a1 == a2 ? b1 : b1 + (a - a1) * (b2 - b1) / (a2 - a1);
    // A step counts only if its nearest pixel is on the screen, with halves going up. Across 480
    // rows, b = 479.4 belongs to row 479 and is checked, while 479.5 belongs to row 480 and is
    // skipped.
    if (b < -0.5 || b >= bLimit - 0.5) continue;
    int found = 0;
    for (int k = 0; k < bLimit; ++k) {
      if (!drawn.count(shallow ? test::Pixel{a, k} : test::Pixel{k, a})) continue;
      ++found;
      // At an exact half both neighbours pass this distance check, so either is accepted; the
      // count after the loop makes sure that only one of them was drawn.
      EXPECT_LE(std::fabs(k - b), 0.5) << "step " << a << " of " << x1 << "," << y1 << "-" << x2 << "," << y2;
    }
    EXPECT_EQ(found, 1) << "step " << a << " of " << x1 << "," << y1 << "-" << x2 << "," << y2;
    ++expected;
  }
  // The loop never looks at steps it skipped, such as those beyond the ends of the line. A pixel
  // drawn there shows up as a difference in the totals.
  EXPECT_EQ(drawn.size(), expected) << x1 << "," << y1 << "-" << x2 << "," << y2;
}

TEST_F(PainterTest, DrawLine_followsTheExactLineOnAndOffTheScreen) {
  struct Case {
    double x1, y1, x2, y2;
  };
  // All end points are whole numbers, as expectNearestPixelLine needs: it compares with the line
  // through the given coordinates and does not round them. The cases mix both directions, both
  // major axes, ends beyond the screen, and lines along the last column and the last row.
  const Case cases[] = {
      {10, 20, 300, 117},      {300, 117, 10, 20},      {5, 400, 17, 3},       {630, 2, 1, 470},
      {390, 120, 1000, 1500},  {390, 120, -1000, 1000}, {388, 120, -1000, 1000}, {210, 410, -100, -2000},
      {210, 410, 5000, -1000}, {209, 410, -100, -2000}, {-300, 50, 900, 470},  {-4000, -6000, 5000, 8000},
      {0, 429, 639, 200},      {0, 434, 639, 205},      {639, 0, 639, 479},    {-20, 479, 700, 479},
  };
  for (const Case& c : cases) {
    bitmap.fill(0);
    painter.drawLine(c.x1, c.y1, c.x2, c.y2, 5);
    expectNearestPixelLine(bitmap, c.x1, c.y1, c.x2, c.y2);
  }
}

// A line running far off the screen keeps, on the screen, the pixels of the
// same line stopped at a whole-pixel point of it on the screen.
TEST_F(PainterTest, DrawLine_clippingKeepsThePixelsOfTheShorterLine) {
  struct Case {
    double x1, y1, x2, y2;      // the long line
    double sx1, sy1, sx2, sy2;  // a piece of it with whole-pixel ends on the screen
  };
  // In the first case the long line is ten steps of (-139, 88) and the piece is the first two: 390
  // - 278 = 112 and 120 + 176 = 296. In the third y is x / 2, which is an exact half at odd x, so
  // clipping must not change how ties are rounded.
  const Case cases[] = {
      {390, 120, -1000, 1000, 390, 120, 112, 296},   // direction (-139, 88)
      {-1000, 1000, 390, 120, 112, 296, 390, 120},   // the same, drawn towards the screen
      {-2000, -1000, 3000, 1500, 0, 0, 638, 319},    // off the screen at both ends
      {1600, -900, -1600, 1500, 400, 0, -240, 480},  // direction (-4, 3), both ends beyond
  };
  for (const Case& c : cases) {
    bitmap.fill(0);
    painter.drawLine(c.sx1, c.sy1, c.sx2, c.sy2, 1);
    const PixelSet piece = drawnPixels(bitmap);
    bitmap.fill(0);
    painter.drawLine(c.x1, c.y1, c.x2, c.y2, 1);
    PixelSet longOnPiece;
    // Selecting by x alone is enough because every case is wider than it is high, so each column
    // holds one pixel of the line. A steep case would need a selection by y.
    for (const auto& p : drawnPixels(bitmap))
      if (p.first >= std::min(c.sx1, c.sx2) && p.first <= std::max(c.sx1, c.sx2)) longOnPiece.insert(p);
    EXPECT_EQ(longOnPiece, piece) << c.x1 << "," << c.y1 << "-" << c.x2 << "," << c.y2;
    // Two empty sets would compare equal, so the piece must be seen to have drawn something.
    EXPECT_FALSE(piece.empty());
  }
}

TEST_F(PainterTest, DrawLine_endsFarBeyondTheScreen) {
  // The line is y = x, so it crosses the screen from (0, 0) to (479, 479), where the rows run out
  // before the columns.
  painter.drawLine(-1e9, -1e9, 1e9, 1e9, 3);
  PixelSet diagonal;
  for (int i = 0; i < kScreenHeight; ++i) diagonal.insert({i, i});
  EXPECT_EQ(drawnPixels(bitmap), diagonal);

  bitmap.fill(0);
  // 1e300 does not fit in an int, so the ends have to be clipped while they are still doubles. The
  // line must still cover row 240 in every column.
  painter.drawLine(-1e300, 240, 1e300, 240, 3);
  EXPECT_EQ(drawnPixels(bitmap).size(), static_cast<std::size_t>(kScreenWidth));
}

TEST_F(PainterTest, DrawLine_offTheScreenOrNotANumberDrawsNothing) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double x1, y1, x2, y2;
  };
  // Columns end at 639 and rows at 479, so 640 and 480 are the first values outside. On the line
  // from (-30, 5) to (5, -30) x + y is -25 throughout, so x and y are never both on the screen,
  // although each of its ends has one coordinate that is.
  const Case cases[] = {
      {-10, -10, -1, -50}, {640, 0, 900, 479}, {-1, 480, 700, 600}, {-30, 5, 5, -30},  // passes the corner outside
      {nan, 0, 10, 10},    {0, 0, inf, 10},
  };
  // The bitmap is not cleared between cases: nothing may be drawn, and a pixel left by one case
  // would fail the later ones too.
  for (const Case& c : cases) {
    painter.drawLine(c.x1, c.y1, c.x2, c.y2, 2);
    EXPECT_TRUE(drawnPixels(bitmap).empty()) << c.x1 << "," << c.y1 << "-" << c.x2 << "," << c.y2;
  }
}

// Halves go up even below zero, as with floor(v + 0.5). Rounding halves away from zero would send
// -0.5 to -1 and lose the pixel, and rounding them to even would send 2.5 to 2.
TEST_F(PainterTest, DrawLine_roundsEndsHalvesRightAndDown) {
  painter.drawLine(2.5, 3.5, 2.49, 5.4, 1);  // x 3 and 2, y 4 to 5
  EXPECT_EQ(drawnPixels(bitmap), (PixelSet{{3, 4}, {2, 5}}));
  bitmap.fill(0);
  painter.drawLine(-0.5, 0, -0.51, 0, 1);  // x 0 and -1: only 0 is on the screen
  EXPECT_EQ(drawnPixels(bitmap), (PixelSet{{0, 0}}));
}

// ---- Boxes ------------------------------------------------------------------

TEST_F(PainterTest, DrawBox_outlinesTheRectangleWhicheverCornersComeFirst) {
  const char* expected =
      "........\n"
      ".#####..\n"
      ".#...#..\n"
      ".#...#..\n"
      ".#####..\n"
      "........\n";
  const double corners[][4] = {{1, 1, 5, 4}, {5, 4, 1, 1}, {1, 4, 5, 1}};
  for (const auto& c : corners) {
    bitmap.fill(0);
    painter.drawBox(c[0], c[1], c[2], c[3], 9);
    std::string got = picture(bitmap, 0, 0, 8, 6);
    for (char& ch : got)
      if (ch == '9') ch = '#';
    EXPECT_EQ(got, expected);
    // Two rows of five pixels and two sides of two between them make 14; the corners count once.
    EXPECT_EQ(drawnPixels(bitmap).size(), 14u);
  }
}

TEST_F(PainterTest, FillBox_fillsEveryPixelInsideAndOnTheEdge) {
  // The corners come in reverse order. The box covers x 2 to 6 and y 1 to 4, edges included, so 5
  // * 4 = 20 pixels, and picture shows colour 12 as the digit C.
  painter.fillBox(6, 4, 2, 1, 12);
  EXPECT_EQ(picture(bitmap, 0, 0, 8, 6),
            "........\n"
            "..CCCCC.\n"
            "..CCCCC.\n"
            "..CCCCC.\n"
            "..CCCCC.\n"
            "........\n");
  EXPECT_EQ(drawnPixels(bitmap).size(), 20u);
}

TEST_F(PainterTest, Boxes_areClippedToTheScreen) {
  struct Case {
    bool filled;
    double x1, y1, x2, y2;
    std::size_t pixels;
  };
  // Outlines lose the edges that lie outside; they are not moved to the border of the screen. The
  // box from -3 to 4 keeps x = 4 for y 0 to 4 and y = 4 for x 0 to 3, which is 5 + 4 = 9 pixels.
  const Case cases[] = {
      {true, -10, -10, 3, 2, 12},          // x 0..3, y 0..2
      {true, 630, 470, 2000, 9000, 100},   // x 630..639, y 470..479
      {true, -1e12, -1e12, 1e12, 1e12, 307200},
      {true, -20, -20, -1, 479, 0},
      {false, -3, -3, 4, 4, 9},            // only the right and bottom edges show
      {false, -1, -1, 640, 480, 0},        // all four edges just outside
      {false, 0, 0, 639, 479, 2 * 640 + 2 * 478},
  };
  for (const Case& c : cases) {
    bitmap.fill(0);
    if (c.filled)
      painter.fillBox(c.x1, c.y1, c.x2, c.y2, 4);
    else
      painter.drawBox(c.x1, c.y1, c.x2, c.y2, 4);
    EXPECT_EQ(drawnPixels(bitmap).size(), c.pixels) << c.x1 << "," << c.y1 << "-" << c.x2 << "," << c.y2;
  }
}

// ---- Points, the world window and the pen ------------------------------------

TEST_F(PainterTest, SetWorldWindow_putsTheWorldOriginAtTheBottomLeft) {
  // With this window one world unit is one pixel and only y is turned over: row = 479 - y, so
  // world y 470 is row 9.
  painter.setWorldWindow(0, 0, 639, 479);
  struct Case {
    double x, y;
    int px, py;
  };
  const Case cases[] = {{0, 0, 0, 479}, {639, 479, 639, 0}, {539, 379, 539, 100}, {10, 470, 10, 9}};
  for (const Case& c : cases) {
    bitmap.fill(0);
    painter.setPixel(c.x, c.y, 7);
    EXPECT_EQ(drawnPixels(bitmap), (PixelSet{{c.px, c.py}})) << c.x << "," << c.y;
    EXPECT_EQ(painter.penX(), c.px);
    EXPECT_EQ(painter.penY(), c.py);
  }
}

TEST_F(PainterTest, SetWorldWindow_mapsAnyRectangleOntoTheScreen) {
  // Here x goes to (x + 1) / 2 * 639 and y to (1 - y) / 2 * 479. The point (-0.5, 0.5) falls on
  // 159.75, 119.75 and is plotted at 160, 120.
  painter.setWorldWindow(-1, -1, 1, 1);
  struct Case {
    double x, y;
    int px, py;
  };
  // The centre falls on 319.5, 239.5: halves go right and down.
  const Case cases[] = {{-1, -1, 0, 479}, {1, 1, 639, 0}, {1, -1, 639, 479}, {0, 0, 320, 240}, {-0.5, 0.5, 160, 120}};
  for (const Case& c : cases) {
    bitmap.fill(0);
    painter.setPixel(c.x, c.y, 7);
    EXPECT_EQ(drawnPixels(bitmap), (PixelSet{{c.px, c.py}})) << c.x << "," << c.y;
  }
  // Without a window the coordinates are pixels again, so (0, 0) is the top left corner and no
  // longer the bottom left.
  painter.resetWindow();
  bitmap.fill(0);
  painter.setPixel(0, 0, 7);
  EXPECT_EQ(drawnPixels(bitmap), (PixelSet{{0, 0}}));
}

TEST_F(PainterTest, WorldWindow_linesAndBoxesUseWorldCoordinates) {
  painter.setWorldWindow(0, 0, 639, 479);
  painter.drawLine(0, 0, 3, 0, 2);
  // World y 479 and 478 are rows 0 and 1, so the corner order is turned over vertically by the
  // mapping and the box must still come out filled.
  painter.fillBox(10, 479, 11, 478, 3);
  EXPECT_EQ(test::pixelsOf(bitmap, 2), (PixelSet{{0, 479}, {1, 479}, {2, 479}, {3, 479}}));
  EXPECT_EQ(test::pixelsOf(bitmap, 3), (PixelSet{{10, 0}, {11, 0}, {10, 1}, {11, 1}}));
}

// The pen keeps the unclipped position, because it follows the point asked for and not the pixel
// plotted.
TEST_F(PainterTest, SetPixel_offTheScreenPlotsNothingButMovesThePen) {
  painter.setPixel(-3, 700, 5);
  EXPECT_TRUE(drawnPixels(bitmap).empty());
  EXPECT_EQ(painter.penX(), -3);
  EXPECT_EQ(painter.penY(), 700);
}

TEST_F(PainterTest, Pen_isTheLastPointReferenced) {
  EXPECT_EQ(painter.penX(), 320);
  EXPECT_EQ(painter.penY(), 240);
  struct Case {
    const char* name;
    // The lambdas capture nothing, so they convert to plain function pointers and work on the
    // painter passed to them.
    void (*draw)(Painter&);
    double x, y;  // physical
  };
  const Case cases[] = {
      {"line", [](Painter& p) { p.drawLine(1, 2, 30.4, 40.6, 1); }, 30, 41},
      {"line ending off the screen", [](Painter& p) { p.drawLine(1, 2, -1000, 1000, 1); }, -1000, 1000},
      {"box", [](Painter& p) { p.drawBox(50, 60, 5, 6, 1); }, 5, 6},
      {"filled box", [](Painter& p) { p.fillBox(50, 60, 7, 8, 1); }, 7, 8},
      {"circle", [](Painter& p) { p.drawCircle(100, 90, 20, 1); }, 100, 90},
      {"arc", [](Painter& p) { p.drawCircle(101, 91, 20, 1, 0.5, 1, 2); }, 101, 91},
      {"point", [](Painter& p) { p.setPixel(9, 8, 1); }, 9, 8},
      {"world line",
       [](Painter& p) {
         // The pen is reported in pixels even when a world window is set: world y 30 is row 479 -
         // 30 = 449.
         p.setWorldWindow(0, 0, 639, 479);
         p.drawLine(0, 0, 20, 30, 1);
       },
       20, 449},
      {"world circle",
       [](Painter& p) {
         // A circle leaves the pen at its centre, here row 479 - 379 = 100, whatever the radius.
         p.setWorldWindow(0, 0, 639, 479);
         p.drawCircle(539, 379, 100, 8);
       },
       539, 100},
      {"reset", [](Painter& p) { p.resetWindow(); }, 320, 240},
  };
  for (const Case& c : cases) {
    // Moves the pen away from where the previous case left it. The resetWindow at the end of the
    // loop puts it at (320, 240), which is what the reset case expects, so without this line that
    // case would pass even if its call did nothing.
    painter.setPixel(0, 0, 0);
    c.draw(painter);
    EXPECT_EQ(painter.penX(), c.x) << c.name;
    EXPECT_EQ(painter.penY(), c.y) << c.name;
    // Returns to pixel coordinates, so a window set by one case does not change what the next one
    // draws.
    painter.resetWindow();
  }
}

}  // namespace
}  // namespace lc
