/*
 * Text is printed into a bitmap through the grid and checked in two ways: pixel by pixel against
 * the font, and as characters that screenText recovers from the pixels. The helpers turn cell
 * positions, counted from 1, into pixel positions and split the UTF-8 result into rows of code
 * points. Much of the testing concerns the cursor at the edges. After column 80 the wrap stays
 * pending until the next character, a line end uses it up, and the last row never scrolls.
 */
#include "screen/text_grid.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <string>
#include <vector>

#include "screen/font.h"

namespace lc {
namespace {

// U+FFFD, the Unicode replacement character, which screenText gives for a cell it cannot match to
// a glyph.
constexpr char32_t kUnreadable = 0xFFFD;

bool blankGlyph(int code) {
  for (auto row : cp437Font()[static_cast<std::size_t>(code)])
    if (row != 0) return false;
  return true;
}

// Whether the cell (row, column, both from 1) holds exactly the glyph of the
// code in the colour on colour 0.
testing::AssertionResult cellShows(const Bitmap& bitmap, int row, int column, int code, int colour) {
  const Glyph& glyph = cp437Font()[static_cast<std::size_t>(code)];
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x) {
      // Cells are 8 pixels wide and 16 high: cell (3, 10) starts at pixel (72, 32).
      const int px = (column - 1) * 8 + x;
      const int py = (row - 1) * 16 + y;
      // The top bit of a row byte is the leftmost pixel: x 0 tests 0x80 and x 7 tests 0x01.
      const int want = (glyph[static_cast<std::size_t>(y)] & (0x80 >> x)) ? colour : 0;
      if (bitmap.at(px, py) != want)
        return testing::AssertionFailure() << "pixel (" << px << ", " << py << ") is " << bitmap.at(px, py) << ", not " << want;
    }
  return testing::AssertionSuccess();
}

bool cellAll(const Bitmap& bitmap, int row, int column, int colour) {
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x)
      if (bitmap.at((column - 1) * 8 + x, (row - 1) * 16 + y) != colour) return false;
  return true;
}

// screenText split into rows of characters.
std::vector<std::u32string> screenCells(const Bitmap& bitmap) {
  const std::string text = screenText(bitmap);
  std::vector<std::u32string> rows(1);
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead == '\n') {
      rows.emplace_back();
      ++i;
      continue;
    }
    // The lead byte of a UTF-8 sequence tells its length. This relies on well-formed text, since
    // continuation bytes are not checked.
    const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // The mask keeps the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three, 0x07
    // for four. For '─', bytes E2 94 80, u goes from 2 to 0x94 to 0x2500.
    char32_t u = length == 1 ? lead : lead & (0x3F >> (length - 1));
    for (int k = 1; k < length; ++k) u = (u << 6) | (static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]) & 0x3F);
    rows.back() += u;
    i += static_cast<std::size_t>(length);
  }
  rows.pop_back();  // after the last '\n'
  return rows;
}

std::u32string rowText(const Bitmap& bitmap, int row) { return screenCells(bitmap)[static_cast<std::size_t>(row - 1)]; }

// Rows read from the screen are always 80 characters long, so expected text is filled with spaces
// before the comparison. Text longer than that would be cut.
std::u32string padded(std::u32string s) {
  s.resize(kTextColumns, U' ');
  return s;
}

// The grid is built on the bitmap, so the bitmap has to be declared first.
class TextGridTest : public testing::Test {
 protected:
  Bitmap bitmap;
  TextGrid grid{bitmap};
};

TEST(Cp437Font, Cp437Font_everyCodeButTheBlanksHasItsOwnGlyph) {
  const std::set<int> blanks = {0, 32, 255};
  std::set<Glyph> seen;
  for (int code = 0; code < 256; ++code) {
    EXPECT_EQ(blankGlyph(code), blanks.count(code) == 1) << "code " << code;
    // a font that folds look-alikes (double box lines onto single ones,
    // triangles onto arrows) would make two codes share a glyph
    if (!blankGlyph(code)) {
      // insert reports false in second when an equal glyph is already in the set. The blanks are
      // left out because they all share the empty glyph.
      EXPECT_TRUE(seen.insert(cp437Font()[static_cast<std::size_t>(code)]).second) << "code " << code;
    }
  }
  // The full block must fill all 8 x 16 pixels, so neighbouring blocks join without gaps.
  EXPECT_EQ(cp437Font()[219], (Glyph{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
}

TEST_F(TextGridTest, PrintText_paintsTheWholeCellInTextColourAndColourZero) {
  // A ground other than 0 makes the painted background visible: the cell itself must turn to
  // colour 0 around the letter, and the four neighbours must keep colour 5.
  bitmap.fill(5);
  grid.setTextColour(12);
  grid.moveCursor(3, 10);
  grid.printText("A", false);
  EXPECT_TRUE(cellShows(bitmap, 3, 10, 'A', 12));
  for (auto [row, column] : {std::pair{3, 9}, {3, 11}, {2, 10}, {4, 10}})
    EXPECT_TRUE(cellAll(bitmap, row, column, 5)) << row << "," << column;
  EXPECT_EQ(grid.row(), 3);
  EXPECT_EQ(grid.column(), 11);
}

TEST_F(TextGridTest, PrintText_usesColourFifteenUntilSet) {
  // Where char is signed, 0xF8 is a negative value; it has to reach the font as code 248.
  grid.printText("\xF8", false);
  EXPECT_TRUE(cellShows(bitmap, 1, 1, 248, 15));
}

TEST_F(TextGridTest, PrintText_overwritesWhatTheCellHeld) {
  grid.setTextColour(9);
  // The second cell holds a full block, so the space printed over it later has every pixel to
  // clear.
  grid.printText("W\xDB", false);
  grid.home();
  grid.setTextColour(14);
  grid.printText("i ", false);
  EXPECT_TRUE(cellShows(bitmap, 1, 1, 'i', 14));
  EXPECT_TRUE(cellAll(bitmap, 1, 2, 0));
}

TEST_F(TextGridTest, PrintText_lineEndGoesToColumnOneOfTheNextRow) {
  grid.moveCursor(7, 20);
  grid.printText("ab", true);
  EXPECT_EQ(grid.row(), 8);
  EXPECT_EQ(grid.column(), 1);
  grid.printText("", true);  // an empty line only moves the cursor
  EXPECT_EQ(grid.row(), 9);
  EXPECT_EQ(rowText(bitmap, 8), padded(U""));
}

TEST_F(TextGridTest, PrintText_wrapsPastColumnEighty) {
  grid.moveCursor(5, 79);
  grid.printText("abc", false);
  EXPECT_TRUE(cellShows(bitmap, 5, 79, 'a', 15));
  EXPECT_TRUE(cellShows(bitmap, 5, 80, 'b', 15));
  EXPECT_TRUE(cellShows(bitmap, 6, 1, 'c', 15));
  EXPECT_EQ(grid.row(), 6);
  EXPECT_EQ(grid.column(), 2);
}

TEST_F(TextGridTest, PrintText_fullLineWithLineEndMovesDownOneRow) {
  // Eighty characters fill the row exactly and leave the wrap pending. The line end must then move
  // down one row in total, not one for the wrap and another for itself.
  const std::string separator(80, '\xC4');
  grid.moveCursor(2, 1);
  grid.printText(separator, true);
  EXPECT_EQ(grid.row(), 3);
  EXPECT_EQ(grid.column(), 1);
  grid.printText("next", true);
  EXPECT_EQ(rowText(bitmap, 2), std::u32string(80, U'─'));
  EXPECT_EQ(rowText(bitmap, 3), padded(U"next"));
  EXPECT_EQ(rowText(bitmap, 4), padded(U""));
}

TEST_F(TextGridTest, PrintText_wrapWaitsForTheNextCharacter) {
  grid.moveCursor(10, 1);
  grid.printText(std::string(80, 'x'), false);
  EXPECT_EQ(grid.row(), 10);  // nothing has gone to row 11 yet
  EXPECT_EQ(rowText(bitmap, 11), padded(U""));
  grid.printText("y", false);
  EXPECT_TRUE(cellShows(bitmap, 11, 1, 'y', 15));
  EXPECT_EQ(grid.row(), 11);
  EXPECT_EQ(grid.column(), 2);
}

TEST_F(TextGridTest, PrintText_keyLineOnLastRowDoesNotScroll) {
  const std::string keys = "F1-Altitude  F2-Date/Time  F3-Time Zone  F4-Simulation  F5-Moon Phases  Esc-Quit";
  // The test means something only if the line fills the row to column 80, so a changed text of
  // another length stops it here.
  ASSERT_EQ(keys.size(), 80u);
  grid.printText("top", false);
  grid.moveCursor(30, 1);
  grid.printText(keys, true);
  EXPECT_EQ(grid.row(), 30);
  EXPECT_EQ(grid.column(), 1);
  const auto rows = screenCells(bitmap);
  EXPECT_EQ(rows[0], padded(U"top"));
  // Had the screen scrolled by one row, the key line would be here in row 29 and "top" would be
  // gone from row 1.
  EXPECT_EQ(rows[28], padded(U""));
  EXPECT_EQ(rows[29], std::u32string(keys.begin(), keys.end()));
}

TEST_F(TextGridTest, PrintText_manyLinesOnLastRowLeaveTheRestAlone) {
  grid.printText("top", true);
  grid.moveCursor(30, 1);
  for (int i = 0; i < 40; ++i) grid.printText("line " + std::to_string(i), true);
  grid.moveCursor(30, 79);
  grid.printText("abcd", false);  // wraps onto the same row
  const auto rows = screenCells(bitmap);
  EXPECT_EQ(rows[0], padded(U"top"));
  for (int r = 1; r < 29; ++r) EXPECT_EQ(rows[static_cast<std::size_t>(r)], padded(U"")) << "row " << r + 1;
  std::u32string last = padded(U"cdne 39");
  last[78] = U'a';
  last[79] = U'b';
  EXPECT_EQ(rows[29], last);
  EXPECT_EQ(grid.row(), 30);
  EXPECT_EQ(grid.column(), 3);
}

struct TabCase {
  int start;
  int target;
  int column;  // after the tab
};

TEST_F(TextGridTest, TabTo_writesBlanksUpToTheColumn) {
  // A target at or left of the cursor does nothing: from 12 to 5 stays at 12. A target past the
  // edge blanks through column 80 and leaves the cursor at 81, the pending wrap.
  const TabCase cases[] = {{1, 10, 10}, {4, 10, 10}, {10, 10, 10}, {12, 5, 12}, {75, 80, 80}, {75, 200, 81}, {30, 0, 30}};
  for (const auto& c : cases) {
    bitmap.fill(6);
    grid.moveCursor(4, c.start);
    grid.tabTo(c.target);
    EXPECT_EQ(grid.row(), 4);
    EXPECT_EQ(grid.column(), c.column) << "from " << c.start << " to " << c.target;
    for (int col = 1; col <= 80; ++col) {
      // The target column itself is not blanked; going from 4 to 10 clears columns 4 to 9.
      const bool blanked = col >= c.start && col < c.column;
      EXPECT_TRUE(cellAll(bitmap, 4, col, blanked ? 0 : 6)) << "from " << c.start << " to " << c.target << ", column " << col;
    }
  }
}

TEST_F(TextGridTest, TabTo_nextCharacterLandsInTheColumn) {
  grid.moveCursor(4, 1);
  grid.printText("abc", false);
  grid.tabTo(10);
  grid.printText("X", false);
  EXPECT_EQ(rowText(bitmap, 4), padded(U"abc      X"));
}

TEST_F(TextGridTest, TabTo_pastTheLastColumnLeavesTheWrapPending) {
  grid.moveCursor(4, 78);
  grid.tabTo(120);
  EXPECT_EQ(grid.row(), 4);
  grid.printText("z", false);
  EXPECT_TRUE(cellShows(bitmap, 5, 1, 'z', 15));
}

struct MoveCase {
  int row, column;
  int expectedRow, expectedColumn;
};

TEST_F(TextGridTest, MoveCursor_clampsToTheGrid) {
  // Row and column are limited separately, so a bad row leaves a good column alone: (-5, 40)
  // becomes (1, 40).
  const MoveCase cases[] = {{0, 0, 1, 1}, {31, 81, 30, 80}, {-5, 40, 1, 40}, {15, 100, 15, 80}, {30, 80, 30, 80}, {12, 1, 12, 1}};
  for (const auto& c : cases) {
    grid.moveCursor(c.row, c.column);
    EXPECT_EQ(grid.row(), c.expectedRow) << c.row << "," << c.column;
    EXPECT_EQ(grid.column(), c.expectedColumn) << c.row << "," << c.column;
  }
}

TEST_F(TextGridTest, MoveCursor_rowOnlyKeepsTheColumn) {
  grid.moveCursor(4, 33);
  // The row is limited to 30 here as well, although only the row is given.
  grid.moveCursor(40);
  EXPECT_EQ(grid.row(), 30);
  EXPECT_EQ(grid.column(), 33);
  grid.moveCursor(2);
  grid.printText("k", false);
  EXPECT_TRUE(cellShows(bitmap, 2, 33, 'k', 15));
}

// After a full row the wrap is still waiting; a new row must not take it
// along and print one row further down.
TEST_F(TextGridTest, MoveCursor_rowOnlyAfterAFullRowPrintsOnThatRow) {
  grid.moveCursor(4, 1);
  grid.printText(std::string(80, 'x'), false);
  // The pending wrap stands at column 81, which no cell has; the move turns it into column 1 of
  // the new row.
  grid.moveCursor(10);
  grid.printText("k", false);
  EXPECT_TRUE(cellShows(bitmap, 10, 1, 'k', 15));
  EXPECT_EQ(rowText(bitmap, 11), padded(U""));
}

TEST_F(TextGridTest, Home_keepsTheTextColour) {
  // Colour 11 differs from the starting colour 15, so a home that reset the colour would be
  // noticed.
  grid.setTextColour(11);
  grid.moveCursor(9, 9);
  grid.home();
  EXPECT_EQ(grid.row(), 1);
  EXPECT_EQ(grid.column(), 1);
  EXPECT_EQ(grid.textColour(), 11);
}

TEST_F(TextGridTest, ScreenText_readsEveryCodeBack) {
  std::string all;
  for (int code = 0; code < 256; ++code) all += static_cast<char>(code);
  // Codes 10 and 13 are in the string too and must be painted as glyphs; treated as line controls,
  // they would shift every later code out of its place.
  grid.printText(all, false);  // codes fill rows 1 to 4, 80 to a row
  const auto rows = screenCells(bitmap);
  for (int code = 0; code < 256; ++code) {
    // Codes 0, 32 and 255 look the same on the screen, so all three read back as a space.
    const char32_t expected = blankGlyph(code) ? U' ' : cp437ToUnicode(code);
    EXPECT_EQ(rows[static_cast<std::size_t>(code / 80)][static_cast<std::size_t>(code % 80)], expected) << "code " << code;
  }
}

TEST_F(TextGridTest, ScreenText_hasThirtyLinesOfEightyCharacters) {
  const std::string text = screenText(bitmap);
  const std::string blankLine = std::string(80, ' ') + "\n";
  std::string expected;
  for (int r = 0; r < 30; ++r) expected += blankLine;
  EXPECT_EQ(text, expected);
}

TEST_F(TextGridTest, ScreenText_readsAnyInkColour) {
  grid.setTextColour(4);
  grid.printText("Moon\xF8", false);
  EXPECT_EQ(rowText(bitmap, 1), padded(U"Moon°"));
}

TEST_F(TextGridTest, ScreenText_marksCellsThatAreNotOneCleanGlyph) {
  grid.printText("AB\xDB", false);
  bitmap.set(0, 0, 3);  // a second colour in the cell of A
  // Pixel (15, 15) is the bottom right corner of the second cell. The cell still has a single ink
  // colour, but its shape matches no glyph.
  bitmap.set(8 + 7, 15, 15);  // an extra pixel in the glyph colour beside B
  // A cell filled with one colour other than 0 reads as the full block, not as an empty cell on a
  // coloured ground.
  for (int y = 16; y < 32; ++y)
    for (int x = 0; x < 8; ++x) bitmap.set(x, y, 9);  // row 2, column 1 in one colour
  bitmap.set(16, 16, 2);  // a lone pixel in row 2, column 3
  const auto rows = screenCells(bitmap);
  EXPECT_EQ(rows[0].substr(0, 4), (std::u32string{kUnreadable, kUnreadable, U'█', U' '}));
  EXPECT_EQ(rows[1].substr(0, 4), (std::u32string{U'█', U' ', kUnreadable, U' '}));
}

}  // namespace
}  // namespace lc
