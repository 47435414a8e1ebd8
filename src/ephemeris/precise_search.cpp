#include "ephemeris/precise_search.h"

#include <cmath>

#include "core/angles.h"
#include "core/search.h"

namespace lc {

namespace {

// The Moon gains about 12 degrees a day on the Sun (10 to 15), so a day's
// step cannot pass a quarter turn.
constexpr CrossingScan kPhaseScan{1.0, 1e-6};
// The Sun's altitude over a feature changes by at most about half a degree
// an hour, the colongitude by about as much.
constexpr CrossingScan kEventScan{1.0 / 24, 1e-6};
// After a found instant the next search starts a second later, past it.
constexpr double kSecond = 1.0 / 86400;

double elongationFrom(const PreciseEvaluation& e) { return e.moonLongitudeDeg - e.sunLongitudeDeg; }

Quarter quarterAfter(double elongationDeg) {
  const double e = degrees0To360(elongationDeg);
  return static_cast<Quarter>(static_cast<int>(std::floor(e / 90) + 1) % 4 * 90);
}

FunctionOfTime eventFunction(const PreciseEngine& engine, const PreciseEventTarget& target) {
  switch (target.kind) {
    case PreciseEventTarget::Kind::Colongitude:
      return [&engine, &target](double t) { return signedAngleDeg(engine(t).colongitudeDeg - target.colongitudeDeg); };
    case PreciseEventTarget::Kind::Sunrise:
      return [&engine, &target](double t) {
        return sunAltitudeOverDeg(engine(t), target.latitudeDeg, target.longitudeDeg) - target.altitudeDeg;
      };
    case PreciseEventTarget::Kind::Sunset:
      break;
  }
  return [&engine, &target](double t) {
    return target.altitudeDeg - sunAltitudeOverDeg(engine(t), target.latitudeDeg, target.longitudeDeg);
  };
}

}  // namespace

void findPrecisePhases(const PreciseEngine& engine, double fromUt, double untilUt, int count,
                       const std::function<void(Quarter, double)>& onPhase) {
  double t = fromUt;
  Quarter next = quarterAfter(elongationFrom(engine(t)));
  for (int found = 0; found < count; ++found) {
    const double target = static_cast<double>(next);
    const auto at = nextRise([&](double u) { return signedAngleDeg(elongationFrom(engine(u)) - target); }, t,
                             untilUt, kPhaseScan);
    if (!at) return;
    onPhase(next, *at);
    t = *at + kSecond;
    next = static_cast<Quarter>((static_cast<int>(next) + 90) % 360);
  }
}

double sunAltitudeOverDeg(const PreciseEvaluation& e, double latitudeDeg, double longitudeDeg) {
  const double b0 = e.subsolarLatitudeDeg * kRadiansPerDegree;
  const double phi = latitudeDeg * kRadiansPerDegree;
  const double sine = sineOfAltitude(b0, phi, std::cos((longitudeDeg - e.subsolarLongitudeDeg) * kRadiansPerDegree));
  return std::asin(std::fmax(-1.0, std::fmin(1.0, sine))) / kRadiansPerDegree;
}

void findPreciseEvents(const PreciseEngine& engine, double fromUt, double untilUt, int count,
                       const PreciseEventTarget& target, const std::function<void(double, double)>& onEvent) {
  const FunctionOfTime f = eventFunction(engine, target);
  double t = fromUt;
  for (int found = 0; found < count; ++found) {
    const auto at = nextRise(f, t, untilUt, kEventScan);
    if (!at) return;
    const PreciseEvaluation e = engine(*at);
    onEvent(*at, target.kind == PreciseEventTarget::Kind::Colongitude
                     ? e.colongitudeDeg
                     : sunAltitudeOverDeg(e, target.latitudeDeg, target.longitudeDeg));
    t = *at + kSecond;
  }
}

}  // namespace lc
