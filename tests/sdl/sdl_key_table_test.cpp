// The key values of SDL key-down events: which keys the key-down event
// brings, which read as code 0, and which are left to the text events.

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

#include "screen/keyboard.h"
#include "sdl/sdl_key_table.h"

namespace lc {
namespace {

// Feeds hand-built SDL key-down events to keyOfKeyDown and compares the optional int it returns
// with the expected one. Rows of this struct drive one parameterized test body, and each
// INSTANTIATE_TEST_SUITE_P group covers one kind of answer or key. An empty optional and a held 0
// are different results: empty means the key-down event gives no value, 0 means it gives a key
// without a character. No SDL window or event queue is involved, since the keysym is filled in
// directly.
struct KeyDownCase {
  const char* name;
  SDL_Scancode scancode;
  SDL_Keycode sym;
  Uint16 mod;
  std::optional<int> expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// KeyDownCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const KeyDownCase& c, std::ostream* os) { *os << c.name; }

class KeyOfKeyDown : public testing::TestWithParam<KeyDownCase> {};

TEST_P(KeyOfKeyDown, KeyOfKeyDown_givesTheKeyValue) {
  const KeyDownCase& c = GetParam();
  // Value-initialised so that the fields the case does not set are zero rather than indeterminate.
  SDL_Keysym key{};
  key.scancode = c.scancode;
  key.sym = c.sym;
  key.mod = c.mod;
  // Compares optionals, so an expected 0 does not match an empty result, nor the other way round.
  EXPECT_EQ(keyOfKeyDown(key), c.expected);
}

// GoogleTest builds the test's name from this, so the names in the tables may hold only letters,
// digits and underscores and must be unique within their group.
std::string caseName(const testing::TestParamInfo<KeyDownCase>& info) { return info.param.name; }

constexpr std::optional<int> kText = std::nullopt;  // left to the text event, or no key

// Keys with a fixed value. The keypad Enter gives 13 like the main one even with NumLock on, and
// Shift does not change what F5 gives.
INSTANTIATE_TEST_SUITE_P(
    Controls, KeyOfKeyDown,
    testing::Values(KeyDownCase{"Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_NONE, 13},
                    KeyDownCase{"KeypadEnter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_NUM, 13},
                    KeyDownCase{"Esc", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, KMOD_NONE, 27},
                    KeyDownCase{"Backspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, KMOD_NONE, 8},
                    KeyDownCase{"Tab", SDL_SCANCODE_TAB, SDLK_TAB, KMOD_NONE, 9},
                    KeyDownCase{"F1", SDL_SCANCODE_F1, SDLK_F1, KMOD_NONE, kKeyF1},
                    KeyDownCase{"F5WithShift", SDL_SCANCODE_F5, SDLK_F5, KMOD_LSHIFT, kKeyF5}),
    caseName);

// Here 0 is a held value, not an empty optional: the key counts as pressed but has no character.
// F6, F10, F12 and F24 belong here while F1 and F5 have values of their own.
INSTANTIATE_TEST_SUITE_P(
    WithoutCharacter, KeyOfKeyDown,
    testing::Values(KeyDownCase{"Up", SDL_SCANCODE_UP, SDLK_UP, KMOD_NONE, 0},
                    KeyDownCase{"Insert", SDL_SCANCODE_INSERT, SDLK_INSERT, KMOD_NONE, 0},
                    KeyDownCase{"F6", SDL_SCANCODE_F6, SDLK_F6, KMOD_NONE, 0},
                    KeyDownCase{"F10", SDL_SCANCODE_F10, SDLK_F10, KMOD_NONE, 0},
                    KeyDownCase{"F12", SDL_SCANCODE_F12, SDLK_F12, KMOD_NONE, 0},
                    KeyDownCase{"F24", SDL_SCANCODE_F24, SDLK_F24, KMOD_NONE, 0},
                    KeyDownCase{"Pause", SDL_SCANCODE_PAUSE, SDLK_PAUSE, KMOD_NONE, 0},
                    KeyDownCase{"PrintScreen", SDL_SCANCODE_PRINTSCREEN, SDLK_PRINTSCREEN, KMOD_NONE, 0},
                    KeyDownCase{"ScrollLock", SDL_SCANCODE_SCROLLLOCK, SDLK_SCROLLLOCK, KMOD_NONE, 0},
                    KeyDownCase{"MenuKey", SDL_SCANCODE_APPLICATION, SDLK_APPLICATION, KMOD_NONE, 0},
                    KeyDownCase{"Help", SDL_SCANCODE_HELP, SDLK_HELP, KMOD_NONE, 0}),
    caseName);

// The keypad's digits and point depend on NumLock, whichever key code the
// layout gives them: with it on, only the text event counts.
INSTANTIATE_TEST_SUITE_P(
    Keypad, KeyOfKeyDown,
    testing::Values(KeyDownCase{"DigitWithNumLock", SDL_SCANCODE_KP_7, SDLK_KP_7, KMOD_NUM, kText},
                    KeyDownCase{"DigitWithNumLockAndShift", SDL_SCANCODE_KP_0, SDLK_KP_0, KMOD_NUM | KMOD_LSHIFT, kText},
                    KeyDownCase{"PointWithNumLock", SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, KMOD_NUM, kText},
                    KeyDownCase{"DigitWithoutNumLock", SDL_SCANCODE_KP_7, SDLK_KP_7, KMOD_NONE, 0},
                    KeyDownCase{"PointWithoutNumLock", SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, KMOD_NONE, 0},
                    KeyDownCase{"DigitAsHomeWithNumLock", SDL_SCANCODE_KP_7, SDLK_HOME, KMOD_NUM, kText},
                    KeyDownCase{"DigitAsHomeWithoutNumLock", SDL_SCANCODE_KP_7, SDLK_HOME, KMOD_NONE, 0},
                    KeyDownCase{"OperatorGivesText", SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, KMOD_NONE, kText}),
    caseName);

// Keys whose key-down must stay empty. If a letter gave a value here as well as in its text event,
// one press could count twice; a modifier or lock key pressed alone must not look like a key at
// all.
INSTANTIATE_TEST_SUITE_P(
    NoKeyDownValue, KeyOfKeyDown,
    testing::Values(KeyDownCase{"Letter", SDL_SCANCODE_A, SDLK_a, KMOD_NONE, kText},
                    KeyDownCase{"Digit", SDL_SCANCODE_1, SDLK_1, KMOD_NONE, kText},
                    KeyDownCase{"Space", SDL_SCANCODE_SPACE, SDLK_SPACE, KMOD_NONE, kText},
                    KeyDownCase{"ShiftAlone", SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT, kText},
                    KeyDownCase{"NumLockAlone", SDL_SCANCODE_NUMLOCKCLEAR, SDLK_NUMLOCKCLEAR, KMOD_NONE, kText},
                    KeyDownCase{"CapsLockAlone", SDL_SCANCODE_CAPSLOCK, SDLK_CAPSLOCK, KMOD_NONE, kText},
                    // the window takes F11 to switch full screen
                    KeyDownCase{"F11", SDL_SCANCODE_F11, SDLK_F11, KMOD_NONE, kText}),
    caseName);

}  // namespace
}  // namespace lc
