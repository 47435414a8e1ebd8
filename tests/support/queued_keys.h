#pragma once
// A key source fed from a queue (tests, and the headless runner's base).

#include <deque>
#include <initializer_list>
#include <optional>
#include <stdexcept>

#include "screen/keyboard.h"

namespace lc {

// Thrown when the program waits for a key and none is left.
struct KeysUsedUp : std::runtime_error {
  KeysUsedUp() : std::runtime_error("the program waited for a key and none was left") {}
};

class QueuedKeys : public KeySource {
 public:
  QueuedKeys() = default;
  QueuedKeys(std::initializer_list<int> keys) : keys_(keys) {}
  void push(int key) { keys_.push_back(key); }
  // Each character of the text as a key.
  void type(std::string_view text) {
    for (unsigned char c : text) keys_.push_back(c);
  }
  bool empty() const { return keys_.empty(); }
  std::size_t size() const { return keys_.size(); }

  std::optional<int> poll() override {
    if (keys_.empty()) return std::nullopt;
    return take();
  }
  int wait() override {
    if (keys_.empty()) throw KeysUsedUp();
    return take();
  }

 private:
  int take() {
    const int k = keys_.front();
    keys_.pop_front();
    return k;
  }
  std::deque<int> keys_;
};

}  // namespace lc
