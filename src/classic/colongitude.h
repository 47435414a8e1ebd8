#pragma once
// Selenographic position of the Sun and the colongitude; the engine's
// inverse sine and cosine.

#include "classic/sun_moon.h"

namespace lc {

// Selenographic position of the Sun.
struct Selenographic {
  float subsolarLongitude = 0;  // degrees, 0..360 after reduction
  float subsolarLatitude = 0;   // radians, about +-0.027
  float colongitude = 0;        // degrees, 0..360 (360 only when l0 is a float or two above 90)
};

Selenographic computeColongitude(const SunMoon& s);
// -pi/2..pi/2 radians; x in -1..1.
float arcSine(float x);
// 1.570796 - arcSine(x), radians.
float arcCosine(float x);

// The steps of computeColongitude, for callers and tests that need them.

// Angle of the point (k, n) from arctan(n / k), radians, 0..2 pi; k = 0
// gives pi/2 for n >= 0 and 3 pi/2 for n < 0.
float angleOfPoint(float k, float n);

struct SubsolarPoint {
  float longitude = 0.0f;  // l0, degrees, not reduced (any size and sign)
  float latitude = 0.0f;   // b0, radians
};
// The Sun's selenographic position from the Sun and Moon fields.
SubsolarPoint subsolarPoint(const SunMoon& s);
// Degrees of any size and sign brought to 0..360 (360 only by rounding).
float reduceToTurn(float degrees);
// 90 - l0 for a reduced l0, brought into 0..360 degrees; single-precision
// rounding gives exactly 360 for the one or two floats just above 90.
float colongitudeOf(float reducedLongitude);

}  // namespace lc
