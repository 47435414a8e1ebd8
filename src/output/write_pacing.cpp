#include "output/write_pacing.h"

#include <unistd.h>

#include <chrono>
#include <iostream>

namespace lc {

WritePacing::WritePacing(SecondsClock clock, bool eachRecord) : clock_(std::move(clock)), eachRecord_(eachRecord) {
  wrote();  // the second runs from the start of the output
}

WritePacing WritePacing::forStream(const std::ostream& out) {
  if (out.rdbuf() != std::cout.rdbuf()) return {};
  const SecondsClock steady = [] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  };
  return {steady, isatty(STDOUT_FILENO) == 1};
}

}  // namespace lc
