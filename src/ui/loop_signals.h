#pragma once
// What the dialogs and the time stepping leave for the main loop besides the
// values they edit: a request to draw the Moon picture anew, and the key of
// the pass, which some of them use up.

#include <string>

namespace lc {

struct LoopSignals {
  float fullRedraw = 1.0f;  // 1: reset the picture and draw the phase in full at the next update
  std::string lastKey;      // the key text of this pass, "" when none
};

}  // namespace lc
