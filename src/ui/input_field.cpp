#include "ui/input_field.h"

#include <algorithm>

#include "core/text_format.h"

namespace lc {

namespace {

constexpr char kBackspace = 8;
constexpr char kEnter = 13;
constexpr char kEsc = 27;
// The cursor mark: a small filled square and the blank that wipes the cell
// a Backspace frees.
const std::string kCursorMark = "\xFE ";

int length(const std::string& t) { return static_cast<int>(t.size()); }
std::string blanks(int n) { return std::string(static_cast<std::size_t>(std::max(0, n)), ' '); }

struct Field {
  int row;
  int column;
  int width;   // the most characters the user may type
  int room;    // the most characters shown: width, or up to the row end for a longer initial text
  int extent;  // the columns the shown text may cover: width, or a longer initial text
};

// A text that was never typed here (a hand-edited settings file) may be wider
// than the field. It is kept whole; the screen shows as much as fits on the
// row with the cursor mark after it, so nothing wraps onto the next row.
std::string visiblePart(const std::string& text, const Field& field) {
  return text.substr(0, static_cast<std::size_t>(std::min(field.room, length(text))));
}

void show(TextGrid& text, const Field& field, const std::string& shown, const std::string& after) {
  text.moveCursor(field.row, field.column);
  text.printText(shown, false);
  text.printText(after, true);
}

}  // namespace

std::string inputField(Services& io, double row, double column, double width, const std::string& initial) {
  TextGrid& grid = io.screen.text;
  Field field{static_cast<int>(wholeNumber(row)), static_cast<int>(wholeNumber(column)),
              static_cast<int>(wholeNumber(width)), 0, 0};
  field.room = std::max(field.width, kTextColumns - field.column - 1);
  std::string text = initial;
  field.extent = std::max(field.width, length(visiblePart(text, field)));

  grid.moveCursor(field.row, field.column);
  grid.printText(visiblePart(text, field), false);
  grid.printText(kCursorMark, false);
  grid.printText(blanks(field.width - length(text)), true);

  while (true) {
    const std::string key = io.keyboard.waitKey();
    const char c = key[0];
    const auto code = static_cast<unsigned char>(c);
    if (c == kEnter) {
      show(grid, field, visiblePart(text, field), " ");
      return text;
    }
    if (c == kEsc) {
      show(grid, field, blanks(field.extent + 1), "");
      return kEscResult;
    }
    if (c == kBackspace) {
      if (!text.empty()) text.pop_back();
    } else if (code >= 32 && code <= 127) {
      if (length(text) < field.width) text += c;
    }
    show(grid, field, visiblePart(text, field), kCursorMark);
  }
}

void clearDialogArea(Painter& painter) {
  painter.fillBox(0, 304, 429, 209, 0);
  painter.fillBox(0, 208, 639, 16, 0);
}

void printDialogLayout(TextGrid& text, std::string_view heading, int helpRow,
                       std::span<const std::string_view> helpLines) {
  text.moveCursor(12, 1);
  text.setTextColour(9);
  text.printText(heading, true);
  text.moveCursor(helpRow, 1);
  text.setTextColour(7);
  for (const std::string_view line : helpLines) text.printText(line, true);
}

}  // namespace lc
