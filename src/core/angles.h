#pragma once
// Angles in degrees as the precise model and the planner keep them: the
// conversion to radians, the wraps into one turn, and the Moon's size that
// turns its distance into an apparent diameter. The classic engine keeps its
// own conversion (kDegToRad in numbers.h): its results depend on those bits.

#include <cmath>
#include <numbers>

namespace lc {

// pi/180 to double precision.
inline constexpr double kRadiansPerDegree = std::numbers::pi / 180;

// Degrees brought to 0..360: 0 <= value < 360, except that a negative angle
// within half an ulp of a turn rounds up to 360.
inline double degrees0To360(double degrees) {
  const double r = std::fmod(degrees, 360.0);
  return r < 0 ? r + 360 : r;
}

// Degrees brought to -180..180: -180 <= value < 180, but as above.
inline double degreesAround0(double degrees) { return degrees0To360(degrees + 180) - 180; }

// An angle difference brought into -180 < value <= 180 degrees, without
// the rounding of adding half a turn first: a search's target function,
// whose zero must stay exact.
inline double signedAngleDeg(double degrees) {
  double d = std::fmod(degrees, 360.0);
  if (d > 180) d -= 360;
  if (d <= -180) d += 360;
  return d;
}

// The sine of a body's altitude over the horizon of a point on a sphere:
// sin a = sin d sin phi + cos d cos phi cos h, with d the body's
// declination (for the Sun over the Moon, the subsolar latitude), phi the
// point's latitude, both in radians, and h the point's hour angle, the
// longitude from the body's meridian, given by its cosine: the callers form
// it each in their own way. T is the arithmetic the caller evaluates in
// (the classic engine's long double, the planner's double), so each keeps
// its bits. Not clamped: rounding may carry it a hair past +-1.
template <class T>
T sineOfAltitude(T declination, T latitude, T cosHourAngle) {
  using std::cos;
  using std::sin;
  return sin(declination) * sin(latitude) + cos(declination) * cos(latitude) * cosHourAngle;
}

// Mean radius of the Moon, km (IAU Working Group on Cartographic
// Coordinates and Rotational Elements).
inline constexpr double kMoonRadiusKm = 1737.4;

}  // namespace lc
