#include "core/search.h"

#include <algorithm>

namespace lc {

std::optional<double> nextRise(const FunctionOfTime& f, double from, double until, const CrossingScan& scan) {
  double t = from;
  double before = f(t);
  while (t < until) {
    const double next = std::min(t + scan.stepDays, until);
    const double after = f(next);
    if (before < 0 && after >= 0 && after - before < 180) {
      double lo = t, hi = next;  // f(lo) < 0 <= f(hi)
      while (hi - lo > scan.toleranceDays) {
        const double mid = lo + (hi - lo) / 2;
        (f(mid) < 0 ? lo : hi) = mid;
      }
      return hi;
    }
    t = next;
    before = after;
  }
  return std::nullopt;
}

}  // namespace lc
