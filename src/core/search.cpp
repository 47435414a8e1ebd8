#include "core/search.h"

#include <algorithm>
#include <cmath>

namespace lc {

namespace {

// Secant steps settle in a handful of evaluations; bisection from any window
// a caller gives narrows it below a microsecond of a day well within this.
constexpr int kMostEvaluations = 80;
// How many times steeper than expected a quantity may be where a short step
// still counts as settled.
constexpr double kSettledRates = 10;

struct Point {
  double t, f;
};

// What is known of the rise: the latest instant before it (f < 0) and the
// earliest at or after it (f >= 0), once seen.
class Bracket {
 public:
  // Whether the point moved an end (which one: -1 lower, +1 upper, 0 none).
  int keep(const Point& p) {
    if (p.f < 0) {
      if ((lo_ && p.t <= lo_->t) || (hi_ && p.t >= hi_->t)) return 0;
      lo_ = p;
      return -1;
    }
    if ((hi_ && p.t >= hi_->t) || (lo_ && p.t <= lo_->t)) return 0;
    hi_ = p;
    return 1;
  }
  bool closed() const { return lo_ && hi_; }
  double lower(double otherwise) const { return lo_ ? lo_->t : otherwise; }
  double upper(double otherwise) const { return hi_ ? hi_->t : otherwise; }

 private:
  std::optional<Point> lo_, hi_;
};

// Whether the step from `a` to `next` (the estimate of the rise) ends the
// search. A step this short lands on the rise, closer than its length,
// unless it comes from the steep secant across a jump: then the quantity at
// `a` is far from zero for its expected rate. With a known curvature a
// secant estimate (after a secant over `lastStep`) is taken once its bound
// on the miss is within the tolerance.
bool settles(const PredictedRise& s, const Point& a, double next, double lastStep) {
  const double step = std::fabs(next - a.t);
  if (step <= s.tolerance) return std::fabs(a.f) <= kSettledRates * s.rate * s.tolerance;
  return lastStep > 0 && s.curvature * lastStep * step <= s.tolerance &&
         std::fabs(a.f) <= kSettledRates * s.rate * step;
}

}  // namespace

SearchResult findRise(const FunctionOfTime& f, const PredictedRise& s) {
  SearchResult r;
  auto sample = [&](double t) {
    ++r.evaluations;
    return Point{t, f(t)};
  };
  Bracket bracket;
  Point a = sample(std::clamp(s.predicted, s.from, s.until));
  int lastEnd = bracket.keep(a);
  int sameEnd = 0;  // steps in a row that moved the same end: a secant stalling at a kink or jump
  double slope = s.rate;
  double lastStep = 0;  // the secant's span; 0 before the first secant
  while (r.evaluations < kMostEvaluations) {
    double next = a.t - a.f / slope;
    const double lo = bracket.lower(s.from), hi = bracket.upper(s.until);
    if (settles(s, a, next, lastStep) && next >= lo && next <= hi) {
      r.status = SearchStatus::Found;
      r.at = next;
      return r;
    }
    if (bracket.closed()) {
      if (!(next > lo && next < hi) || sameEnd >= 2) next = lo + (hi - lo) / 2;
    } else if (next > s.until || next < s.from) {
      const double edge = next > s.until ? s.until : s.from;
      if (a.t == edge) return r;  // the rise lies beyond the window
      next = edge;
    }
    const Point b = sample(next);
    const int end = bracket.keep(b);
    sameEnd = end != 0 && end == lastEnd ? sameEnd + 1 : 0;
    lastEnd = end;
    if (bracket.closed() && bracket.upper(0) - bracket.lower(0) <= s.tolerance) {
      r.status = SearchStatus::Found;
      r.at = bracket.upper(0);
      return r;
    }
    const double secant = (b.f - a.f) / (b.t - a.t);
    const bool usable = std::isfinite(secant) && secant > 0;
    slope = usable ? secant : s.rate;
    lastStep = usable && s.curvature > 0 ? std::fabs(b.t - a.t) : 0;
    a = b;
  }
  r.status = SearchStatus::Unconverged;
  return r;
}

SearchResult findRise(const FunctionOfTime& f, const ScannedRise& s) {
  SearchResult r;
  auto at = [&](double t) {
    ++r.evaluations;
    return f(t);
  };
  double t = s.from;
  double before = at(t);
  bool armed = !s.armBelow;
  while (t < s.until) {
    const double reach = s.fastestRate > 0 ? std::max(s.step, std::fabs(before) / s.fastestRate) : s.step;
    const double next = std::min(t + reach, s.until);
    const double after = at(next);
    if (!armed && after < *s.armBelow) armed = true;
    if (armed && before < 0 && after >= 0 && after - before < s.largestRise) {
      double lo = t, hi = next;  // f(lo) < 0 <= f(hi)
      while (hi - lo > s.tolerance) {
        const double half = (hi - lo) / 2;
        const double mid = lo + (s.resolution > 0 ? std::floor(half / s.resolution) * s.resolution : half);
        (at(mid) < 0 ? lo : hi) = mid;
      }
      r.status = SearchStatus::Found;
      r.at = hi;
      r.resumeAt = next;
      return r;
    }
    t = next;
    before = after;
  }
  return r;
}

}  // namespace lc
