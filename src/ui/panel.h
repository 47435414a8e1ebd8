#pragma once
// The main information panel: the frame printed once, the value rows
// reprinted over themselves every pass.

#include "ui/app_state.h"
#include "screen/text_grid.h"

namespace lc {

// The program's title on the main screen, 26 characters (a blank follows it).
extern const char* const kProgramTitle;

void printPanelFrame(TextGrid& text);
// Rows 4 to 8, the two indicators and the simulation notice: the panel
// shows the whole state of the pass.
void printPanel(const AppState& s, TextGrid& text);
// Row 9.
void printIlluminatedFraction(const Evaluation& e, TextGrid& text);

}  // namespace lc
