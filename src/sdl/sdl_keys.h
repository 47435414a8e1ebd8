#pragma once
// The keyboard of the window front end. Typed characters come from the text
// events, so a printable key counts once whatever the layout; the keys with
// no character (Enter, Esc, Backspace, Tab, F1 to F5, and those reading as
// code 0) come from the key-down events, as keyOfKeyDown tells. Modifier keys
// alone are no keys.

#include <SDL.h>

#include <deque>
#include <optional>

#include "screen/keyboard.h"
#include "sdl/sdl_window.h"

namespace lc {

class SdlKeys : public KeySource {
 public:
  explicit SdlKeys(SdlWindow& window);
  ~SdlKeys() override;
  SdlKeys(const SdlKeys&) = delete;
  SdlKeys& operator=(const SdlKeys&) = delete;

  std::optional<int> poll() override;
  int wait() override;

  // Keys typed before now no longer count.
  void discardWaiting() { queue_.clear(); }
  // A key pressed so far, without looking for new events.
  std::optional<int> take();
  // True while a key waits to be taken.
  bool pending() const { return !queue_.empty(); }

 private:
  void receive(const SDL_Event& event);

  SdlWindow& window_;
  std::deque<int> queue_;
};

}  // namespace lc
