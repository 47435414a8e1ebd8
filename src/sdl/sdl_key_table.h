#pragma once
// Which SDL key-down events are keys of the program's keyboard, and with
// what value. Typed characters are left to the text events, so a printable
// key counts once whatever the layout.

#include <SDL.h>

#include <optional>

namespace lc {

// The key value of a key-down event: 13, 27, 8 and 9 for Enter, Esc,
// Backspace and Tab, kKeyF1..kKeyF5, and 0 for the keys without a character
// (cursor and editing keys, F6 and up, Pause, Print Screen, the menu key,
// keypad digits with NumLock off). Nothing for keys whose text event brings
// them, for modifiers alone, and for F11, which the window takes to switch
// full screen.
std::optional<int> keyOfKeyDown(const SDL_Keysym& key);

}  // namespace lc
