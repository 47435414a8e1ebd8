#pragma once
// The one search: the instant at which a quantity of time rises through
// zero. The quantity is an engine as a function of time brought to its
// target (an angle difference in -180..180, an altitude less its threshold):
// negative before the event, zero or more from it on.
//
// Where the quantity's rate is known (the Moon's elongation, the
// colongitude, the Sun over a feature) the search starts from a predicted
// instant and converges by secant steps, keeping a bracket for safety and
// bisecting when a step would leave it. Where no rate is known it scans in
// fixed steps and narrows the step that holds the rise by bisection.

#include <functional>
#include <optional>

#include "core/angles.h"

namespace lc {

using FunctionOfTime = std::function<double(double t)>;

enum class SearchStatus {
  Found,
  NoRise,       // no rise within the window (scan: before `until`)
  Unconverged,  // the steps did not settle within the evaluations allowed
};

struct SearchResult {
  SearchStatus status = SearchStatus::NoRise;
  double at = 0;        // the rise, to within the tolerance
  double resumeAt = 0;  // a scan: the end of the step that held the rise, where the next scan goes on
  int evaluations = 0;
};

// A search from a predicted instant. The window must hold the rise and no
// wrap of an angle: the quantity is taken to rise through it once.
struct PredictedRise {
  double from = 0, until = 0;  // the window, from < until
  double predicted = 0;        // the first guess, clamped into the window
  double rate = 0;             // the quantity's expected rate there, per unit of t, > 0
  double tolerance = 1e-8;     // the last step's length at which the search stops
  // A bound on |f''| / (2 |f'|) near the rise, per unit of t (0: none). A
  // secant step's estimate then misses the rise by at most this times the
  // last two steps' lengths, and is taken without a look when that is
  // within the tolerance.
  double curvature = 0;
};

// A scan from `from` in steps of `step`. A change of `largestRise` or more
// between two samples is the wrap of an angle, not a rise. With `armBelow`
// the first rise counts only after a sample below that value: a quantity
// that can fall back across its target just after reaching it.
// Bisection midpoints fall on multiples of `resolution` from the lower end
// (0: anywhere); the narrowing stops when the bracket is no wider than the
// tolerance, and `at` is its upper end, where the quantity is >= 0. With
// `fastestRate` (a bound on the quantity's rate, per unit of t) a step is
// lengthened to the soonest the quantity could reach zero.
struct ScannedRise {
  double from = 0, until = 0;
  double step = 1.0 / 24;
  double tolerance = 1e-6;
  double largestRise = 180;
  std::optional<double> armBelow;
  double resolution = 0;
  double fastestRate = 0;
};

SearchResult findRise(const FunctionOfTime& f, const PredictedRise& search);
SearchResult findRise(const FunctionOfTime& f, const ScannedRise& search);

}  // namespace lc
