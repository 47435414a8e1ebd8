#include "ephemeris/moon_orientation.h"

#include <cmath>

#include "core/angles.h"

namespace lc {

namespace {


// The arguments E1..E13: degrees at J2000 and degrees per day.
struct Argument {
  double at2000Deg, perDayDeg;
};
constexpr Argument kArguments[13] = {
    {125.045, -0.0529921}, {250.089, -0.1059842}, {260.008, 13.0120009}, {176.625, 13.3407154},
    {357.529, 0.9856003},  {311.589, 26.4057084}, {134.963, 13.0649930}, {276.617, 0.3287146},
    {34.226, 1.7484877},   {15.134, -0.1589763},  {119.743, 0.0036096},  {239.961, 0.1643573},
    {25.053, 12.9590088},
};

// Amplitudes, degrees, of the sine terms of alpha0 and W and the cosine
// terms of delta0, for E1..E13.
constexpr double kAlphaTerms[13] = {-3.8787, -0.1204, 0.0700, -0.0172, 0, 0.0072, 0, 0, 0, -0.0052, 0, 0, 0.0043};
constexpr double kDeltaTerms[13] = {1.5419, 0.0239, -0.0278, 0.0068, 0, -0.0029, 0.0009, 0, 0, 0.0008, 0, 0, -0.0009};
constexpr double kMeridianTerms[13] = {3.5610,  0.1208, -0.0642, 0.0158, 0.0252, -0.0066, -0.0047,
                                       -0.0046, 0.0028, 0.0052,  0.0040, 0.0019, -0.0044};

}  // namespace

MoonOrientation moonOrientation(double days) {
  const double t = days / 36525;  // Julian centuries
  MoonOrientation o;
  o.poleRightAscensionDeg = 269.9949 + 0.0031 * t;
  o.poleDeclinationDeg = 66.5392 + 0.0130 * t;
  double w = 38.3213 + 13.17635815 * days - 1.4e-12 * days * days;
  for (int i = 0; i < 13; ++i) {
    const double e = (kArguments[i].at2000Deg + kArguments[i].perDayDeg * days) * kRadiansPerDegree;
    o.poleRightAscensionDeg += kAlphaTerms[i] * std::sin(e);
    o.poleDeclinationDeg += kDeltaTerms[i] * std::cos(e);
    w += kMeridianTerms[i] * std::sin(e);
  }
  o.primeMeridianDeg = degrees0To360(w);
  return o;
}

SelenographicPoint selenographicDirection(const MoonOrientation& o, const std::array<double, 3>& v) {
  // Body-fixed axes: z along the pole, x towards the prime meridian, which
  // lies W along the Moon's equator from its ascending node on the ICRF
  // equator (at right ascension alpha0 + 90).
  const double a = (o.poleRightAscensionDeg + 90) * kRadiansPerDegree;
  const double tilt = (90 - o.poleDeclinationDeg) * kRadiansPerDegree;
  const double w = o.primeMeridianDeg * kRadiansPerDegree;
  // Rz(alpha0 + 90)
  const double x1 = std::cos(a) * v[0] + std::sin(a) * v[1];
  const double y1 = -std::sin(a) * v[0] + std::cos(a) * v[1];
  const double z1 = v[2];
  // Rx(90 - delta0)
  const double y2 = std::cos(tilt) * y1 + std::sin(tilt) * z1;
  const double z2 = -std::sin(tilt) * y1 + std::cos(tilt) * z1;
  // Rz(W)
  const double x3 = std::cos(w) * x1 + std::sin(w) * y2;
  const double y3 = -std::sin(w) * x1 + std::cos(w) * y2;
  SelenographicPoint s;
  s.longitudeDeg = std::atan2(y3, x3) / kRadiansPerDegree;
  s.latitudeDeg = std::atan2(z2, std::hypot(x3, y3)) / kRadiansPerDegree;
  return s;
}

}  // namespace lc
