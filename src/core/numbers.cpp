#include "core/numbers.h"

#include <cmath>
#include <limits>

namespace lc {

long wholeNumber(double x) {
  // Outside the range of long the conversion itself is undefined: the ends
  // of the range stand for values beyond them, 0 for a NaN.
  constexpr double kLimit = -static_cast<double>(std::numeric_limits<long>::min());  // one past the highest long
  if (std::isnan(x)) return 0;
  const double whole = std::nearbyint(x);
  if (whole >= kLimit) return std::numeric_limits<long>::max();
  if (whole < -kLimit) return std::numeric_limits<long>::min();
  return static_cast<long>(whole);
}

}  // namespace lc
