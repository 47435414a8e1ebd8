#include "screen/keyboard.h"

namespace lc {

void Keyboard::bindFunctionKey(int n, std::string text) {
  if (n < 1 || n > 5) return;
  if (text.size() > 15) text.resize(15);
  bindings_[static_cast<std::size_t>(n - 1)] = std::move(text);
}

std::string Keyboard::textOf(int key) const {
  if (key >= kKeyF1 && key <= kKeyF5) {
    const std::string& bound = bindings_[static_cast<std::size_t>(key - kKeyF1)];
    return bound.empty() ? std::string(1, '\0') : bound;
  }
  if (key < 0 || key > 255) return std::string(1, '\0');
  return std::string(1, static_cast<char>(key));
}

std::string Keyboard::pollKey() {
  if (!pending_.empty()) {
    std::string text = std::move(pending_);
    pending_.clear();
    return text;
  }
  const auto key = source_.poll();
  return key ? textOf(*key) : std::string();
}

std::string Keyboard::waitKey() {
  if (pending_.empty()) pending_ = textOf(source_.wait());
  std::string first = pending_.substr(0, 1);
  pending_.erase(0, 1);
  return first;
}

}  // namespace lc
