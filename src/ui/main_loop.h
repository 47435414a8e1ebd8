#pragma once
// Start-up, the main loop and the about screen.

#include <iosfwd>

#include "ui/app_state.h"
#include "ui/services.h"

namespace lc {

// The whole program after the settings are read: key bindings, screen mode,
// title, main screen, the loop until Esc, the about screen (also written to
// `about`). Throws FatalError when the settings file cannot be read or
// written, QuitRequest when the front end is closed.
void runProgram(AppState& s, Services& io, std::ostream& about);

// Pieces of runProgram, for tests.
void startUp(AppState& s, Services& io);  // tables, settings, bindings, screen mode
void setUpMainScreen(Services& io);  // palette, world window, frame, empty disc
void runPass(AppState& s, Services& io);          // one pass of the main loop
void showAboutScreen(Services& io, std::ostream& about);

}  // namespace lc
