#pragma once
// A front end that does nothing at the display points: the program runs at
// full speed with nothing to show.

#include "screen/display.h"

namespace lc {

class NullDisplay : public Display {
 public:
  void endOfPass() override {}
  void endOfTitleStep() override {}
  void holdAboutScreen() override {}
};

}  // namespace lc
