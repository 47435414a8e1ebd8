#pragma once
// Keys as the program reads them. A KeySource (the window, a key script, a
// test) delivers plain key values; the Keyboard turns them into the texts the
// program compares, applying the function-key bindings.

#include <array>
#include <optional>
#include <string>

namespace lc {

// Key values: 0..255 are character codes (8 Backspace, 13 Enter, 27 Esc);
// 0 also stands for the keys that have no character: cursor and editing
// keys, F6 and up, Pause and the like.
enum KeyValue : int {
  kKeyF1 = 0x101,
  kKeyF2,
  kKeyF3,
  kKeyF4,
  kKeyF5,
};

class KeySource {
 public:
  virtual ~KeySource() = default;
  // Never waits: the next key if one is waiting.
  virtual std::optional<int> poll() = 0;
  // Waits for a key; the front end shows the screen first.
  virtual int wait() = 0;
};

class Keyboard {
 public:
  explicit Keyboard(KeySource& source) : source_(source) {}

  // Key Fn (1..5) then produces the characters of text (at most 15).
  void bindFunctionKey(int n, std::string text);
  // "" when no key is waiting, else the key's text.
  std::string pollKey();
  // Waits; always one character (code 0 for keys without one).
  std::string waitKey();

 private:
  std::string textOf(int key) const;
  KeySource& source_;
  std::array<std::string, 5> bindings_{};
  std::string pending_;  // the rest of a bound text, given out one character per wait
};

}  // namespace lc
