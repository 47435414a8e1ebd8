#pragma once
// The instants when a quantity of time rises through zero: scanned in steps,
// then narrowed by bisection. The quantity is the engine as a function of a
// UT Julian date, brought to its target (an angle difference in -180..180,
// an altitude less its threshold).

#include <functional>
#include <optional>

#include "core/angles.h"

namespace lc {

using FunctionOfTime = std::function<double(double julianDayUt)>;

struct CrossingScan {
  double stepDays = 1.0 / 24;         // short enough that no rise and fall fit in one step
  double toleranceDays = 1e-6;        // 0.09 s
};

// The first instant after `from`, up to `until`, at which f turns from
// negative to zero or more, to within the tolerance (the later end of the
// last bracket, where f >= 0). A jump of half a turn or more is a wrap of an
// angle, not a rise.
std::optional<double> nextRise(const FunctionOfTime& f, double from, double until, const CrossingScan& scan = {});

}  // namespace lc
