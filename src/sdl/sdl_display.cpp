#include "sdl/sdl_display.h"

#include "screen/frame_presentation.h"

namespace lc {

// Nothing but the deadline ends the wait at the end of a frame; keys typed
// meanwhile stay queued for the program.
void SdlDisplay::endFrame() {
  frameDue_ = nextFrameDue(frameDue_, std::chrono::steady_clock::now(), kFramePeriod);
  window_.showFrameUntil([] { return false; }, frameDue_);
}

void SdlDisplay::endOfPass() {
  const std::uint64_t revision = window_.frameRevision();
  const bool changed = revision != passRevision_;
  passRevision_ = revision;
  if (changed) {
    endFrame();
    return;
  }
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                           untilNextClockSecond(std::chrono::system_clock::now()));
  window_.showFrameUntil([this] { return keys_.pending(); }, until);
}

void SdlDisplay::holdAboutScreen() {
  const auto until = std::chrono::steady_clock::now() + kAboutHold;
  window_.pumpEvents();
  keys_.discardWaiting();  // only a key pressed while the screen is up skips it
  window_.showFrameUntil([this] { return keys_.take().has_value(); }, until);
}

}  // namespace lc
