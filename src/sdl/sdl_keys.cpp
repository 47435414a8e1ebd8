#include "sdl/sdl_keys.h"

#include "sdl/sdl_key_table.h"

namespace lc {

SdlKeys::SdlKeys(SdlWindow& window) : window_(window) {
  window_.setKeyListener([this](const SDL_Event& event) { receive(event); });
}

SdlKeys::~SdlKeys() { window_.setKeyListener(nullptr); }

void SdlKeys::receive(const SDL_Event& event) {
  if (event.type == SDL_KEYDOWN) {
    if (const auto key = keyOfKeyDown(event.key.keysym)) queue_.push_back(*key);
    return;
  }
  // Only plain ASCII is a character of the program's keyboard; the bytes of
  // other characters (UTF-8 sequences) are dropped.
  for (const char* c = event.text.text; *c != '\0'; ++c) {
    const auto byte = static_cast<unsigned char>(*c);
    if (byte >= 32 && byte <= 126) queue_.push_back(byte);
  }
}

std::optional<int> SdlKeys::take() {
  if (queue_.empty()) return std::nullopt;
  const int key = queue_.front();
  queue_.pop_front();
  return key;
}

std::optional<int> SdlKeys::poll() {
  window_.pumpEvents();
  return take();
}

// The window keeps the frame shown while it waits, so a dialog waiting for
// its key is in view.
int SdlKeys::wait() {
  window_.showFrameUntil([this] { return !queue_.empty(); });
  return *take();
}

}  // namespace lc
