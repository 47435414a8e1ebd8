#include "planning/visibility.h"

#include <gtest/gtest.h>

#include <cmath>

namespace lc {
namespace {

// A sky where the Sun sets at 0.25 day and rises at 0.75, and the Moon is
// up from 0.40 to 0.90 (fractions of a day from t = 0).
SkyAltitudes sky(double t) {
  const double day = t - std::floor(t);
  SkyAltitudes a;
  a.sunAltitudeDeg = day < 0.25 || day >= 0.75 ? 10 : -20;
  a.moonAltitudeDeg = day >= 0.40 && day < 0.90 ? 30 : -10;
  return a;
}

TEST(Visibility, VisibilityAround_findsTheNearestInstantWhenBothHold) {
  struct Case {
    const char* name;
    double event;
    bool atEvent;
    double nearest;  // -1: none expected
  };
  const Case cases[] = {
      {"dark sky, Moon up", 0.5, true, -1},
      {"before moonrise, sky dark", 0.30, false, 0.40},
      {"after sunrise, Moon up", 0.80, false, 0.75},
      {"midday, nearest is the coming moonrise", 0.10, false, 0.40},
  };
  for (const Case& c : cases) {
    const Visibility v = visibilityAround(sky, c.event, VisibilityLimits{0, -6});
    EXPECT_EQ(v.atEvent, c.atEvent) << c.name;
    if (c.nearest < 0) {
      EXPECT_FALSE(v.nearestUt.has_value()) << c.name;
    } else {
      ASSERT_TRUE(v.nearestUt.has_value()) << c.name;
      EXPECT_NEAR(*v.nearestUt, c.nearest, 2.0 / 86400) << c.name;
    }
  }
}

TEST(Visibility, VisibilityAround_nothingWithinTwelveHours) {
  // The Moon never climbs above 40 degrees in this sky.
  const Visibility v = visibilityAround(sky, 0.5, VisibilityLimits{40, -6});
  EXPECT_FALSE(v.atEvent);
  EXPECT_FALSE(v.nearestUt.has_value());
}

}  // namespace
}  // namespace lc
