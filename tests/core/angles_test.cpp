// The wraps of an angle into one turn, at their ends and beyond a turn.

#include "core/angles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace lc {
namespace {

struct WrapCase {
  double degrees;
  double to360;     // degrees0To360
  double around0;   // degreesAround0
  double signedTo;  // signedAngleDeg
};

TEST(Angles, Wraps_bringEachAngleIntoItsTurn) {
  const WrapCase cases[] = {
      {0, 0, 0, 0},
      {90, 90, 90, 90},
      {180, 180, -180, 180},
      {-180, 180, -180, 180},
      {270, 270, -90, -90},
      {360, 0, 0, 0},
      {-360, 0, 0, 0},
      {-90, 270, -90, -90},
      {725.5, 5.5, 5.5, 5.5},
      {-725.5, 354.5, -5.5, -5.5},
      {1e6 + 0.25, 280.25, -79.75, -79.75},
  };
  for (const WrapCase& c : cases) {
    EXPECT_EQ(degrees0To360(c.degrees), c.to360) << c.degrees;
    EXPECT_EQ(degreesAround0(c.degrees), c.around0) << c.degrees;
    EXPECT_EQ(signedAngleDeg(c.degrees), c.signedTo) << c.degrees;
  }
  // A tiny negative angle rounds up to a whole turn, as the header says.
  EXPECT_EQ(degrees0To360(-1e-20), 360);
  EXPECT_EQ(signedAngleDeg(-1e-20), -1e-20);
}

TEST(Angles, RadiansPerDegree_isPiOver180ToDoublePrecision) {
  EXPECT_EQ(180 * kRadiansPerDegree, std::numbers::pi);
  EXPECT_DOUBLE_EQ(std::sin(30 * kRadiansPerDegree), 0.5);
}

}  // namespace
}  // namespace lc
