#include "platform/sdl_display.h"

#include <algorithm>
#include <thread>

#include "platform/frame_presentation.h"

namespace lc {

void SdlDisplay::endFrame() {
  window_.pumpEvents();
  window_.present();
  const auto now = std::chrono::steady_clock::now();
  frameDue_ = nextFrameDue(frameDue_, now, kFramePeriod);
  std::this_thread::sleep_until(frameDue_);
}

void SdlDisplay::holdAboutScreen() {
  using std::chrono::steady_clock;
  const auto until = steady_clock::now() + kAboutHold;
  window_.present();
  window_.pumpEvents();
  keys_.discardWaiting();  // only a key pressed while the screen is up skips it
  while (!keys_.take()) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - steady_clock::now());
    if (left.count() <= 0) return;
    window_.waitEvents(std::min(left, std::chrono::milliseconds{20}));
    window_.present();
  }
}

}  // namespace lc
