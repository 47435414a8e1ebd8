#include "classic/colongitude.h"

#include <cmath>

#include "core/numbers.h"

namespace lc {

namespace {

constexpr double kPi = 3.14159265358979;

}  // namespace

float arcSine(float x) {
  // The root is a single-precision working value like the others; at x = +-1
  // it is 0 and the quarter turn is returned without dividing.
  const double s = roundToSingle(std::sqrt(1 - static_cast<double>(x) * x));
  if (s == 0) return static_cast<float>(x > 0 ? kPi / 2 : -kPi / 2);
  return static_cast<float>(std::atan(x / s));
}

// 1.570796 is a little below pi/2, so arcCosine(1) is a tiny negative angle.
float arcCosine(float x) { return static_cast<float>(1.570796f - static_cast<double>(arcSine(x))); }

float angleOfPoint(float k, float n) {
  if (k == 0) return static_cast<float>(n < 0 ? 3 * kPi / 2 : kPi / 2);
  double a = roundToSingle(std::atan(static_cast<double>(n) / k));
  if (static_cast<double>(n) * k < 0) a = roundToSingle(a + kPi);
  if (n < 0) a = roundToSingle(a + kPi);
  return static_cast<float>(a);
}

SubsolarPoint subsolarPoint(const SunMoon& s) {
  const double degToRad = kDegToRad;
  const double sunLongitude = s.sunLongitude;  // degrees
  const double moonLatitude = s.moonLatitude;  // degrees

  const double q = roundToSingle(static_cast<double>(s.moonDistance) / s.sunDistance);
  // Heliocentric longitude and latitude of the Moon, radians.
  const double helioLongitude = roundToSingle(
      (sunLongitude + 180 +
       q * std::cos(moonLatitude * degToRad) * std::sin(sunLongitude * degToRad - s.moonLongitude) / degToRad) *
      degToRad);
  const double helioLatitude = roundToSingle(q * moonLatitude * degToRad);
  // Inclination of the mean lunar equator to the ecliptic.
  const double inclination = roundToSingle(1.54242f * degToRad);
  // Nutation in longitude: arc seconds, then radians.
  const double node = s.moonNode;
  const double nutationSeconds =
      roundToSingle(-17.2f * std::sin(node) - 1.32f * std::sin(2 * static_cast<double>(s.sunMeanLongitude) * degToRad) -
                    0.23f * std::sin(2 * static_cast<double>(s.moonMeanLongitude)) + 0.21f * std::sin(2 * node));
  const double nutation = roundToSingle(nutationSeconds * degToRad / 3600);

  const double w = roundToSingle(helioLongitude - nutation - node);
  const double n = roundToSingle(std::sin(w) * std::cos(helioLatitude) * std::cos(inclination) -
                                 std::sin(helioLatitude) * std::sin(inclination));
  const double k = roundToSingle(std::cos(w) * std::cos(helioLatitude));
  const double a = angleOfPoint(static_cast<float>(k), static_cast<float>(n));

  SubsolarPoint point;
  point.longitude = static_cast<float>((a - s.moonArgumentOfLatitude) / degToRad);
  const double sinLatitude = roundToSingle(-std::sin(w) * std::cos(helioLatitude) * std::sin(inclination) -
                                           std::sin(helioLatitude) * std::cos(inclination));
  point.latitude = arcSine(static_cast<float>(sinLatitude));
  return point;
}

float reduceToTurn(float degrees) {
  const double turns = roundToSingle(degrees / 360.0);
  return static_cast<float>((turns - std::floor(turns)) * 360);
}

float colongitudeOf(float reducedLongitude) {
  const double l0 = reducedLongitude;
  return static_cast<float>(l0 <= 90 ? 90 - l0 : 450 - l0);
}

Selenographic computeColongitude(const SunMoon& s) {
  const SubsolarPoint point = subsolarPoint(s);
  Selenographic sun;
  sun.subsolarLatitude = point.latitude;
  sun.subsolarLongitude = reduceToTurn(point.longitude);
  sun.colongitude = colongitudeOf(sun.subsolarLongitude);
  return sun;
}

}  // namespace lc
