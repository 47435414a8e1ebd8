#include "sdl/sdl_key_table.h"

#include "screen/keyboard.h"

namespace lc {

namespace {

struct KeyCode {
  SDL_Keycode sym;
  int value;
};

constexpr KeyCode kKeysWithoutText[] = {{SDLK_RETURN, 13}, {SDLK_KP_ENTER, 13}, {SDLK_ESCAPE, 27}, {SDLK_BACKSPACE, 8},
                                        {SDLK_TAB, 9},     {SDLK_F1, kKeyF1},   {SDLK_F2, kKeyF2}, {SDLK_F3, kKeyF3},
                                        {SDLK_F4, kKeyF4}, {SDLK_F5, kKeyF5}};

// Keys with no character read as code 0. F11 is not among them: the window
// switches full screen with it before keys see it.
constexpr SDL_Keycode kKeysWithoutCharacter[] = {
    SDLK_UP,          SDLK_DOWN,       SDLK_LEFT,        SDLK_RIGHT,      SDLK_HOME,  SDLK_END,    SDLK_INSERT,
    SDLK_DELETE,      SDLK_PAGEUP,     SDLK_PAGEDOWN,    SDLK_F6,         SDLK_F7,    SDLK_F8,     SDLK_F9,
    SDLK_F10,         SDLK_F12,        SDLK_F13,         SDLK_F14,        SDLK_F15,   SDLK_F16,    SDLK_F17,
    SDLK_F18,         SDLK_F19,        SDLK_F20,         SDLK_F21,        SDLK_F22,   SDLK_F23,    SDLK_F24,
    SDLK_PAUSE,       SDLK_PRINTSCREEN, SDLK_SCROLLLOCK, SDLK_APPLICATION, SDLK_MENU, SDLK_HELP,   SDLK_SYSREQ,
    SDLK_CLEAR,       SDLK_SELECT,     SDLK_EXECUTE,     SDLK_STOP,       SDLK_AGAIN, SDLK_UNDO,   SDLK_CUT,
    SDLK_COPY,        SDLK_PASTE,      SDLK_FIND,        SDLK_CANCEL};

// The keypad's digit and point keys, told by their position: with NumLock on
// their text event brings the character; with it off they are cursor keys,
// whatever key code the layout gives them.
bool isKeypadDigitOrPoint(SDL_Scancode code) { return code >= SDL_SCANCODE_KP_1 && code <= SDL_SCANCODE_KP_PERIOD; }

}  // namespace

std::optional<int> keyOfKeyDown(const SDL_Keysym& key) {
  if (isKeypadDigitOrPoint(key.scancode)) {
    if ((key.mod & KMOD_NUM) != 0) return std::nullopt;
    return 0;
  }
  for (const KeyCode& k : kKeysWithoutText) {
    if (k.sym == key.sym) return k.value;
  }
  for (const SDL_Keycode sym : kKeysWithoutCharacter) {
    if (sym == key.sym) return 0;
  }
  return std::nullopt;
}

}  // namespace lc
