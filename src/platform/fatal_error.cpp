#include "platform/fatal_error.h"

namespace lc {

std::string FatalError::report() const {
  return condition_ + " in file " + file_ + "\nHit any key to return to system";
}

}  // namespace lc
