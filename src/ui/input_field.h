#pragma once
// The one-line editor of every dialog, and the dialog area of the screen.

#include <span>
#include <string>
#include <string_view>

#include "ui/services.h"

namespace lc {

// The text inputField returns after Esc: the single character of code 27.
inline const std::string kEscResult(1, '\x1b');

// Edits one line at (row, column), at most width characters typed, starting
// from initial; blocks until Enter (the text) or Esc (kEscResult). The cursor
// ends at column 1 of the next row.
std::string inputField(Services& io, double row, double column, double width, const std::string& initial);
// Blanks the dialogs' part of the main screen.
void clearDialogArea(Painter& painter);
// A dialog's heading on row 12 in colour 9 and its help, line by line from
// helpRow down, in colour 7, which stays the text colour.
void printDialogLayout(TextGrid& text, std::string_view heading, int helpRow,
                       std::span<const std::string_view> helpLines);

}  // namespace lc
