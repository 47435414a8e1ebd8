#include "planning/visibility.h"

#include <cmath>

namespace lc {

namespace {

constexpr double kStepDays = 10.0 / 1440;  // the Moon and Sun move under 2.5 degrees of altitude in 10 minutes
constexpr double kReachDays = 0.5;
constexpr double kToleranceDays = 1.0 / 86400;

bool holds(const AltitudesAt& altitudes, double t, const VisibilityLimits& limits) {
  const SkyAltitudes a = altitudes(t);
  return a.moonAltitudeDeg > limits.moonAboveDeg && a.sunAltitudeDeg < limits.sunBelowDeg;
}

// The instant nearest to `from` between `from` (where the limits fail) and
// `to` (where they hold) at which they begin to hold.
double boundary(const AltitudesAt& altitudes, double from, double to, const VisibilityLimits& limits) {
  while (std::fabs(to - from) > kToleranceDays) {
    const double mid = (from + to) / 2;
    (holds(altitudes, mid, limits) ? to : from) = mid;
  }
  return to;
}

}  // namespace

Visibility visibilityAround(const AltitudesAt& altitudes, double eventUt, const VisibilityLimits& limits) {
  Visibility v;
  if (holds(altitudes, eventUt, limits)) {
    v.atEvent = true;
    return v;
  }
  // Outward from the event, later and earlier in turn, so the first step
  // where the limits hold brackets the nearest such instant.
  for (double reach = kStepDays; reach <= kReachDays + 1e-12; reach += kStepDays) {
    for (const double side : {1.0, -1.0}) {
      const double t = eventUt + side * reach;
      if (holds(altitudes, t, limits)) {
        v.nearestUt = boundary(altitudes, t - side * kStepDays, t, limits);
        return v;
      }
    }
  }
  return v;
}

}  // namespace lc
