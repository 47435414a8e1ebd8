#pragma once
// What the program asks of its front end beyond keys and the clock: where a
// pass or a title step ends (the window paces and presents there, the
// headless runner counts), and how long the about screen stays.

namespace lc {

class Display {
 public:
  virtual ~Display() = default;
  // End of one main-loop pass.
  virtual void endOfPass() = 0;
  // End of one step of the title animation.
  virtual void endOfTitleStep() = 0;
  // The about screen is drawn; keep it in view for a moment (a key skips).
  virtual void holdAboutScreen() = 0;
};

}  // namespace lc
