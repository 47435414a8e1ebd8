#pragma once
// The orientation of the Moon in the ICRF: the IAU rotation model of the
// 2009 report of the working group on cartographic coordinates and
// rotational elements (pole right ascension and declination, prime meridian
// W with the periodic terms E1..E13), and selenographic coordinates of a
// direction in that frame.

#include <array>

namespace lc {

struct MoonOrientation {
  double poleRightAscensionDeg = 0;  // alpha0, ICRF
  double poleDeclinationDeg = 0;     // delta0, ICRF
  double primeMeridianDeg = 0;       // W, 0..360
};

// At `days` days (TDB, taken as TT) from J2000.0, 2000 January 1.5.
MoonOrientation moonOrientation(double days);

// A direction (any length) in the ICRF as selenographic longitude (east
// positive, -180..180) and latitude, degrees.
struct SelenographicPoint {
  double longitudeDeg = 0;
  double latitudeDeg = 0;
};
SelenographicPoint selenographicDirection(const MoonOrientation& orientation, const std::array<double, 3>& icrf);

}  // namespace lc
