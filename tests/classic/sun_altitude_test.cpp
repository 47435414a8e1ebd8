#include "classic/sun_altitude.h"

#include <gtest/gtest.h>

#include "core/numbers.h"

namespace lc {
namespace {

TEST(SunAltitude, SunAltitudeDeg_isTheSunsElevationOverTheFeature) {
  // The Sun stands overhead at longitude 90 - colongitude, latitude b0; the
  // altitude is 90 degrees less the arc from that point.
  struct Case {
    float colongitude, subsolarLatitudeDeg, latitude, longitude, altitude;
  };
  const Case cases[] = {
      {0, 0, 0, 0, 0},       {30, 0, 0, 0, 30},   {0, 0, 0, 45, 45},     {350, 0, 0, 10, 0},
      {90, 0, 60, 0, 30},    {90, 0, -60, 0, 30}, {270, 0, 0, 0, -90},   {0, 0, 0, -30, -30},
      {90, 1.5, 1.5, 0, 90}, {180, 0, 0, 180, 0}, {120, 0, 45, -30, 45},
  };
  for (const Case& c : cases) {
    Selenographic s;
    s.colongitude = c.colongitude;
    s.subsolarLatitude = static_cast<float>(c.subsolarLatitudeDeg * kDegToRad);
    EXPECT_NEAR(sunAltitudeDeg(s, c.latitude, c.longitude), c.altitude, 1e-3)
        << "colongitude " << c.colongitude << " at " << c.latitude << ", " << c.longitude;
  }
}

}  // namespace
}  // namespace lc
