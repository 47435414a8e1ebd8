#include "core/fatal_error.h"

namespace lc {

std::string FatalError::report() const {
  // Appended piece by piece: a chain of operator+ makes GCC 12 warn
  // falsely about overlapping copies.
  std::string text = condition_;
  text.append(" in file ").append(file_).append("\nHit any key to return to system");
  return text;
}

}  // namespace lc
