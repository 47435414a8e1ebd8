#pragma once
// The 80x30 text grid over the graphics: cells of 8x16 pixels, row r covering
// pixel lines 16(r-1)..16r-1. A printed character paints its whole cell, the
// glyph in the text colour and the rest colour 0. Texts are byte strings of
// code page 437 codes.

#include <string>
#include <string_view>

#include "screen/bitmap.h"

namespace lc {

inline constexpr int kTextRows = 30;
inline constexpr int kTextColumns = 80;

class TextGrid {
 public:
  explicit TextGrid(Bitmap& bitmap);

  // Cursor to row 1, column 1 (the colour stays).
  void home();
  void setTextColour(int colour);
  int textColour() const { return colour_; }
  void moveCursor(int row);  // the column stays
  void moveCursor(int row, int column);
  // Writes at the cursor, wrapping at column 80; lineEnd moves to column 1
  // of the next row. Nothing ever scrolls: past row 30 the cursor stays on
  // row 30. The wrap is deferred: a character printed in column 80 leaves the
  // cursor in column 81, and only the next character (or a line end) moves it
  // to the next row, so an 80-character line with a line end takes one row.
  void printText(std::string_view text, bool lineEnd);
  // Blanks from the cursor up to (not including) the column; nothing when the
  // cursor is already there or beyond.
  void tabTo(int column);
  int row() const { return row_; }
  int column() const { return column_; }

 private:
  void newLine();
  void putCell(int code);
  Bitmap& bitmap_;
  int colour_ = 15;
  int row_ = 1;
  int column_ = 1;
};

// The screen as 30 lines of 80 characters, UTF-8, '\n' after each line: a
// cell that shows one glyph cleanly in one colour on colour 0 gives that
// glyph's character, a cell of colour 0 only a blank, any other cell U+FFFD.
std::string screenText(const Bitmap& bitmap);

}  // namespace lc
