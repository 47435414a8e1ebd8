#pragma once
// The window that shows the framebuffer. It opens on first use, so a program
// that fails before its first frame never shows one. It owns the one event
// pump of the front end: window events it handles itself (Alt+Enter or F11
// switch between full screen and a window), keyboard events it hands on. The frame
// reaches the window only through showFrameUntil(): every wait of the front
// end (for a key, for the next frame, on the about screen) is one, so what
// the program drew last is in view whenever it waits.

#include <SDL.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <vector>

#include "screen/bitmap.h"
#include "screen/frame_presentation.h"

namespace lc {

// The window could not be opened; what() is the one line that says why.
struct WindowError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// True when a display can be asked for at all: one is named, or a video
// driver is chosen by name. Without, SDL would fall back on drivers that show
// nothing to the user.
bool displayNamed();

// Outside the class, so that its default member initialiser can serve the
// constructor's default argument.
struct SdlWindowOptions {
  bool fullScreen = true;  // else a window the largest whole multiple of the frame that fits
};

class SdlWindow {
 public:
  using Options = SdlWindowOptions;

  // Installs the SIGINT, SIGTERM, SIGHUP and SIGQUIT handlers; opens nothing yet.
  explicit SdlWindow(const Bitmap& frame, Options options = {});
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Receives every keyboard and text event that is not the window's own.
  void setKeyListener(std::function<void(const SDL_Event&)> listener) { keyListener_ = std::move(listener); }

  // Handles all waiting events without blocking. Throws QuitRequest once the
  // window was closed or a signal came.
  void pumpEvents();
  // Shows the frame, then handles events as they come until done() holds or
  // the deadline passes; done() is asked once at least, after the frame is
  // shown. A resize or an uncovering meanwhile is repainted at once. Throws
  // QuitRequest as pumpEvents() does, within kQuitLatency of the signal.
  void showFrameUntil(const std::function<bool()>& done,
                      std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max());
  // Grows whenever the frame changes (see Bitmap::revision).
  std::uint64_t frameRevision() const { return frame_.revision(); }

 private:
  // The longest one wait for events lasts before the quit signal is looked
  // at again: a signal need not wake it. A tenth of a second ends the
  // program promptly and keeps an idle clock mode to ten wake-ups a second.
  static constexpr std::chrono::milliseconds kQuitLatency{100};

  void open();
  // Puts the frame on the window when it changed since it was last shown, or
  // when the window needs repainting; only showFrameUntil() calls it.
  void present();
  // Paints the frame's changed areas (all of it after a repaint) into the
  // window's surface and returns the window rectangles that changed.
  std::vector<SDL_Rect> paint(SDL_Surface* surface);
  void handle(const SDL_Event& event);
  void toggleFullScreen();
  void leaveFullScreen();
  void coverDisplay();
  void throwIfQuitting() const;

  const Bitmap& frame_;
  std::function<void(const SDL_Event&)> keyListener_;
  SDL_Window* window_ = nullptr;
  // The frame at its own size, for the window surfaces the frame is not a
  // whole multiple of or that are not 32 bits a pixel; made when first needed.
  SDL_Surface* unscaled_ = nullptr;
  ShownFrame shown_;  // no pixels: nothing shown since the last repaint
  std::array<std::uint32_t, kPaletteSize> shownColours_{};
  std::uint64_t shownRevision_ = 0;
  bool repaint_ = true;  // nothing shown yet, or the window was resized or uncovered
  bool videoStarted_ = false;
  bool fullScreen_ = true;
  bool fullScreenRequested_ = true;  // false until a window opened full screen has asked for it
  bool closed_ = false;
};

}  // namespace lc
