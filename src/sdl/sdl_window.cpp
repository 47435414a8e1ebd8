#include "sdl/sdl_window.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <iterator>
#include <string>

#include "core/fatal_error.h"

namespace lc {

namespace {

// Set from the signal handler, read by the event pump.
std::atomic<bool> quitSignalled{false};
static_assert(std::atomic<bool>::is_always_lock_free);

// The signals that end the program as closing the window does: those a
// user or a session sends to end a program (a closed terminal hangs up).
constexpr int kQuitSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
struct sigaction previousActions[std::size(kQuitSignals)] = {};

extern "C" void onQuitSignal(int) { quitSignalled.store(true); }

void installSignalHandlers() {
  struct sigaction action {};
  action.sa_handler = onQuitSignal;
  sigemptyset(&action.sa_mask);
  for (std::size_t i = 0; i < std::size(kQuitSignals); ++i) sigaction(kQuitSignals[i], &action, &previousActions[i]);
}

void restoreSignalHandlers() {
  for (std::size_t i = 0; i < std::size(kQuitSignals); ++i) sigaction(kQuitSignals[i], &previousActions[i], nullptr);
}

[[noreturn]] void failOpening(const char* what) {
  throw WindowError(std::string("cannot open the window: ") + what + ": " + SDL_GetError());
}

bool named(const char* variable) {
  const char* value = std::getenv(variable);
  return value && *value;
}

// The display's rectangle (or its usable part), or the doubled frame where it
// cannot be told.
SDL_Rect displayBounds(int displayIndex, bool usable = false) {
  SDL_Rect bounds{};
  const int index = std::max(displayIndex, 0);
  if ((usable ? SDL_GetDisplayUsableBounds(index, &bounds) : SDL_GetDisplayBounds(index, &bounds)) != 0) {
    bounds = SDL_Rect{0, 0, 2 * kScreenWidth, 2 * kScreenHeight};
  }
  return bounds;
}

// The size of the window when not full screen.
SDL_Point windowedSize(int displayIndex) {
  const SDL_Rect usable = displayBounds(displayIndex, true);
  const int scale = windowScale(usable.w, usable.h);
  return SDL_Point{scale * kScreenWidth, scale * kScreenHeight};
}

// The frame's palette as pixels of the given format.
std::array<std::uint32_t, kPaletteSize> paletteIn(const Bitmap& frame, const SDL_PixelFormat* format) {
  std::array<std::uint32_t, kPaletteSize> colours{};
  for (int i = 0; i < kPaletteSize; ++i) {
    const Rgb6 c = frame.paletteEntry(i);
    colours[static_cast<std::size_t>(i)] =
        SDL_MapRGB(format, expandChannel(c.r), expandChannel(c.g), expandChannel(c.b));
  }
  return colours;
}

bool switchesFullScreen(const SDL_KeyboardEvent& key) {
  return key.keysym.sym == SDLK_F11 ||
         ((key.keysym.sym == SDLK_RETURN || key.keysym.sym == SDLK_KP_ENTER) && (key.keysym.mod & KMOD_ALT) != 0);
}

}  // namespace

bool displayNamed() { return named("DISPLAY") || named("WAYLAND_DISPLAY") || named("SDL_VIDEODRIVER"); }

SdlWindow::SdlWindow(const Bitmap& frame, Options options) : frame_(frame), fullScreen_(options.fullScreen) {
  quitSignalled.store(false);
  installSignalHandlers();
}

SdlWindow::~SdlWindow() {
  if (unscaled_) SDL_FreeSurface(unscaled_);
  if (window_) SDL_DestroyWindow(window_);
  if (videoStarted_) SDL_Quit();
  restoreSignalHandlers();
}

void SdlWindow::open() {
  // The signals are ours (they end the program from wherever it waits), and a
  // full-screen window that loses the focus stays where it is.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  // The window's surface straight in X's shared memory: behind a renderer it
  // would be copied once more through (often software) OpenGL.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // Unasked, SDL would try its offscreen and framebuffer drivers, which show
  // nothing to the user or wait on a console.
  if (!displayNamed()) throw WindowError("cannot open the window: no display; set DISPLAY or run the headless runner");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) failOpening("video");
  videoStarted_ = true;
  if (fullScreen_) {
    // Made over the whole display from the start, for the reason
    // coverDisplay() gives. The request to be full screen waits for the
    // first frame: without a window manager to answer it, X11 makes it wait
    // about a tenth of a second, which would hold that frame back.
    const SDL_Rect display = displayBounds(0);
    window_ = SDL_CreateWindow("lunarcalc", display.x, display.y, display.w, display.h, SDL_WINDOW_RESIZABLE);
    fullScreenRequested_ = false;
  } else {
    const SDL_Point size = windowedSize(0);
    window_ = SDL_CreateWindow("lunarcalc", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y,
                               SDL_WINDOW_RESIZABLE);
  }
  if (!window_) failOpening("window");
  SDL_ShowCursor(fullScreen_ ? SDL_DISABLE : SDL_ENABLE);
  SDL_StartTextInput();
  repaint_ = true;
}

void SdlWindow::pumpEvents() {
  throwIfQuitting();  // a signal before the first frame opens no window
  if (!window_) open();
  SDL_Event event;
  while (SDL_PollEvent(&event)) handle(event);
  throwIfQuitting();
}

void SdlWindow::showFrameUntil(const std::function<bool()>& done, std::chrono::steady_clock::time_point deadline) {
  for (;;) {
    pumpEvents();  // first, so that a resize is known before painting
    present();
    if (done()) return;
    const auto left = deadline - std::chrono::steady_clock::now();
    if (left <= std::chrono::steady_clock::duration::zero()) return;
    // SDL counts whole milliseconds: rounded up, the wait ends at most 1 ms
    // past the deadline instead of spinning through its last fraction.
    const auto block = std::min(std::chrono::ceil<std::chrono::milliseconds>(left), kQuitLatency);
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, static_cast<int>(block.count()))) handle(event);
  }
}

void SdlWindow::present() {
  if (!repaint_ && frame_.revision() == shownRevision_) return;
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface) failOpening("surface");
  const std::vector<SDL_Rect> changed = paint(surface);
  if (!changed.empty()) SDL_UpdateWindowSurfaceRects(window_, changed.data(), static_cast<int>(changed.size()));
  shownRevision_ = frame_.revision();
  repaint_ = false;
  if (fullScreen_ && !fullScreenRequested_) {
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    fullScreenRequested_ = true;
    repaint_ = true;  // the surface may have been made anew
  }
}

std::vector<SDL_Rect> SdlWindow::paint(SDL_Surface* surface) {
  const std::array<std::uint32_t, kPaletteSize> colours = paletteIn(frame_, surface->format);
  const FrameRect fit = fitFrame(surface->w, surface->h);
  const bool direct = isWholeMultiple(fit) && surface->format->BytesPerPixel == 4;
  const int scale = direct ? fit.width / kScreenWidth : 0;
  std::vector<SDL_Rect> changed;
  if (colours != shownColours_ && !repaint_ && direct && !shown_.pixels.empty()) {
    // A new palette changes the pixels of the entries that changed, where
    // they stand on screen; rows whose pixels changed too are painted below.
    std::uint16_t recoloured = 0;
    for (int i = 0; i < kPaletteSize; ++i)
      if (colours[static_cast<std::size_t>(i)] != shownColours_[static_cast<std::size_t>(i)]) recoloured |= 1u << i;
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    auto* origin = static_cast<std::uint32_t*>(surface->pixels) +
                   static_cast<std::size_t>(fit.y) * (static_cast<std::size_t>(surface->pitch) / sizeof(std::uint32_t)) +
                   static_cast<std::size_t>(fit.x);
    for (const RowSpan& rows : recolourPixels(shown_, recoloured, scale, colours, origin,
                                              static_cast<std::size_t>(surface->pitch) / sizeof(std::uint32_t)))
      changed.push_back(SDL_Rect{fit.x, fit.y + rows.first * scale, fit.width, rows.count * scale});
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    shownColours_ = colours;
  } else if (repaint_ || colours != shownColours_) {
    shown_.pixels.clear();
    shownColours_ = colours;
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  }
  const std::vector<FrameRect> areas = takeChangedAreas(frame_, shown_);
  if (repaint_) changed.push_back(SDL_Rect{0, 0, surface->w, surface->h});
  if (areas.empty()) return changed;
  if (direct) {
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    const auto pitch = static_cast<std::size_t>(surface->pitch) / sizeof(std::uint32_t);
    auto* origin = static_cast<std::uint32_t*>(surface->pixels) + static_cast<std::size_t>(fit.y) * pitch +
                   static_cast<std::size_t>(fit.x);
    for (const FrameRect& area : areas) {
      scaleArea(frame_, area, scale, colours, origin, pitch);
      if (!repaint_)
        changed.push_back(SDL_Rect{fit.x + area.x * scale, fit.y + area.y * scale, area.width * scale, area.height * scale});
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    return changed;
  }
  // Shrunk to fit, or a surface of another depth: the frame goes through one
  // at its own size, which SDL then scales and converts as a whole.
  if (!unscaled_) {
    unscaled_ = SDL_CreateRGBSurfaceWithFormat(0, kScreenWidth, kScreenHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!unscaled_) failOpening("frame surface");
  }
  const std::array<std::uint32_t, kPaletteSize> argb = paletteIn(frame_, unscaled_->format);
  const auto pitch = static_cast<std::size_t>(unscaled_->pitch) / sizeof(std::uint32_t);
  for (const FrameRect& area : areas) scaleArea(frame_, area, 1, argb, static_cast<std::uint32_t*>(unscaled_->pixels), pitch);
  SDL_Rect target{fit.x, fit.y, fit.width, fit.height};
  SDL_BlitScaled(unscaled_, nullptr, surface, &target);
  if (!repaint_) changed.push_back(target);
  return changed;
}

void SdlWindow::handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      closed_ = true;
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
        closed_ = true;
      } else {
        repaint_ = true;  // any change of size or visibility may have spoilt what was shown
      }
      break;
    case SDL_KEYDOWN:
      if (switchesFullScreen(event.key)) {
        if (!event.key.repeat) toggleFullScreen();
        break;
      }
      [[fallthrough]];
    case SDL_TEXTINPUT:
      if (keyListener_) keyListener_(event);
      break;
    default:
      break;
  }
}

void SdlWindow::toggleFullScreen() {
  fullScreen_ = !fullScreen_;
  if (fullScreen_) {
    coverDisplay();
  } else {
    leaveFullScreen();
  }
  SDL_ShowCursor(fullScreen_ ? SDL_DISABLE : SDL_ENABLE);
  repaint_ = true;
}

void SdlWindow::leaveFullScreen() {
  SDL_SetWindowFullscreen(window_, 0);
  const SDL_Point size = windowedSize(SDL_GetWindowDisplayIndex(window_));
  SDL_SetWindowSize(window_, size.x, size.y);
  SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

// The window takes the display's place itself before it asks to be full
// screen: an X server without a window manager ignores that request, and the
// window then still covers the display instead of showing a part of a frame
// laid out for the whole display.
void SdlWindow::coverDisplay() {
  const SDL_Rect display = displayBounds(SDL_GetWindowDisplayIndex(window_));
  SDL_SetWindowSize(window_, display.w, display.h);
  SDL_SetWindowPosition(window_, display.x, display.y);
  SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void SdlWindow::throwIfQuitting() const {
  if (closed_ || quitSignalled.load()) throw QuitRequest{};
}

}  // namespace lc
