#include "classic/sun_altitude.h"

#include <algorithm>
#include <cmath>

#include "core/angles.h"
#include "core/numbers.h"

namespace lc {

namespace {

float radians(float degrees) { return static_cast<float>(degrees * kDegToRad); }

}  // namespace

float sunAltitudeSine(const Selenographic& sun, float latitudeDeg, float longitudeDeg) {
  const long double b0 = sun.subsolarLatitude;
  const long double phi = radians(latitudeDeg);
  const long double lambda = radians(longitudeDeg);
  const long double c = radians(sun.colongitude);
  // The feature's hour angle h is its longitude less the subsolar one,
  // 90 - C: cos h = sin(C + lambda).
  const auto sine = static_cast<float>(sineOfAltitude(b0, phi, std::sin(c + lambda)));
  // Rounding can carry the sine a hair past 1 at the subsolar point; the
  // arcsine is only defined up to 1.
  return std::clamp(sine, -1.0f, 1.0f);
}

float sunAltitudeDeg(const Selenographic& sun, float latitudeDeg, float longitudeDeg) {
  const float altitude = arcSine(sunAltitudeSine(sun, latitudeDeg, longitudeDeg));
  return static_cast<float>(altitude / kDegToRad);
}

}  // namespace lc
