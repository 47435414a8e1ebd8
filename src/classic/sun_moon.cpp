#include "classic/sun_moon.h"

#include <cmath>

#include "core/numbers.h"

// Coefficients are the single-precision values of their literals (the f
// suffix), used in double-precision arithmetic; the two eccentricity rates
// are doubles.

namespace lc {

namespace {

struct Sun {
  double meanLongitude;  // L0, degrees, unreduced
  double meanAnomaly;    // M, radians
  double longitude;      // apparent, degrees, unreduced
  double distance;       // km
};

Sun sunFor(double t, double t2, double t3, double degToRad) {
  Sun sun{};
  sun.meanLongitude = roundToSingle(36000.8f * t + 280.466f);
  // M is kept in degrees first, then converted: two roundings.
  const double mDegrees = roundToSingle(35999.0f * t - 0.0001536f * t2 + 357.529f + t3 / 24490000.0f);
  const double m = roundToSingle(mDegrees * degToRad);
  sun.meanAnomaly = m;
  // Equation of centre, degrees.
  const double ce = roundToSingle((1.915f - 0.004817f * t - 0.000014f * t2) * std::sin(m) +
                                  (0.01999f - 0.000101f * t) * std::sin(2 * m) + 0.00029f * std::sin(3 * m));
  const double trueAnomaly = roundToSingle(m + ce * degToRad);
  const double e = roundToSingle(0.01671f - 0.00004204 * t - 0.0000001236 * t2);
  // The scale is 145980000 km rather than the astronomical unit.
  sun.distance = roundToSingle(0.99972f / (1 + e * std::cos(trueAnomaly)) * 145980000.0f);
  const double trueLongitude = roundToSingle(sun.meanLongitude + ce);
  // Node used only by the aberration and nutation correction, degrees.
  const double node = roundToSingle(125.04f - 1934.1f * t);
  sun.longitude = roundToSingle(trueLongitude - 0.00569f - 0.00478f * std::sin(node * degToRad));
  return sun;
}

}  // namespace

SunMoon computeSunMoon(double centuries, double centuriesSquared) {
  const double t = centuries;
  const double t2 = centuriesSquared;
  const double t3 = t2 * t;
  const double degToRad = kDegToRad;

  SunMoon s;
  const Sun sun = sunFor(t, t2, t3, degToRad);
  s.sunMeanLongitude = static_cast<float>(sun.meanLongitude);
  s.sunLongitude = static_cast<float>(sun.longitude);
  s.sunDistance = static_cast<float>(sun.distance);

  // Mean elements of the Moon, radians, unreduced.
  const double f = roundToSingle((483202.0f * t - 0.003403f * t2 - t3 / 3526000.0f + 93.2721f) * degToRad);
  const double meanLongitude = roundToSingle((481268.0f * t + 218.316f) * degToRad);
  const double node = roundToSingle((125.045f - 1934.14f * t + 0.002071f * t2 + t3 / 450000.0f) * degToRad);
  const double anomaly = roundToSingle((477199.0f * t + 134.963f + 0.008997f * t2 + t3 / 69700.0f) * degToRad);
  // Twice the mean elongation from the Sun.
  const double twoD = roundToSingle((445267.0f * t - 0.00163f * t2 + 297.85f + t3 / 545900.0f) * 2 * degToRad);
  const double m = sun.meanAnomaly;

  const double distanceTerms =
      roundToSingle(-20954.0f * std::cos(anomaly) - 3699.0f * std::cos(twoD - anomaly) - 2956.0f * std::cos(twoD));
  const double latitude = roundToSingle(5.128f * std::sin(f) + 0.2806f * std::sin(anomaly + f) +
                                        0.2777f * std::sin(anomaly - f) + 0.1732f * std::sin(twoD - f));
  const double longitudeTerms =
      roundToSingle(6.289f * std::sin(anomaly) + 1.274f * std::sin(twoD - anomaly) + 0.6583f * std::sin(twoD) +
                    0.2136f * std::sin(2 * anomaly) - 0.1851f * std::sin(m) - 0.1143f * std::sin(2 * f));

  s.moonArgumentOfLatitude = static_cast<float>(f);
  s.moonMeanLongitude = static_cast<float>(meanLongitude);
  s.moonNode = static_cast<float>(node);
  s.moonDistance = static_cast<float>(distanceTerms + 385000);
  s.moonLatitude = static_cast<float>(latitude);
  s.moonLongitude = static_cast<float>(meanLongitude + longitudeTerms * degToRad);
  return s;
}

}  // namespace lc
