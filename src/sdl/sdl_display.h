#pragma once
// The program's display points as the window front end keeps them: every
// title step, and every pass that changed the frame, ends on a steady 60
// frames a second. A pass that changed nothing waits for a key or for the
// clock's next second, the next thing that can change the screen. The about
// screen stays about two seconds.

#include <chrono>
#include <cstdint>

#include "screen/display.h"
#include "sdl/sdl_keys.h"
#include "sdl/sdl_window.h"

namespace lc {

class SdlDisplay : public Display {
 public:
  static constexpr std::chrono::steady_clock::duration kFramePeriod =
      std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(1.0 / 60.0));
  static constexpr std::chrono::milliseconds kAboutHold{2000};

  SdlDisplay(SdlWindow& window, SdlKeys& keys) : window_(window), keys_(keys) {}

  void endOfPass() override;
  void endOfTitleStep() override { endFrame(); }
  // Ends early on a key pressed while the screen is up; closing the window
  // ends the program from here as from anywhere.
  void holdAboutScreen() override;

 private:
  void endFrame();

  SdlWindow& window_;
  SdlKeys& keys_;
  std::chrono::steady_clock::time_point frameDue_{};
  std::uint64_t passRevision_ = 0;  // the frame's revision at the end of the last pass
};

}  // namespace lc
