#include "core/search.h"

#include <gtest/gtest.h>

#include <cmath>

namespace lc {
namespace {

TEST(NextRise, NextRise_narrowsTheCrossingToTheTolerance) {
  // A line through zero at t = 10.3, and a sine that rises through zero at
  // 2 pi k: the found instant lies within the tolerance after the root.
  struct Case {
    const char* name;
    FunctionOfTime f;
    double from, root;
  };
  const double pi = std::acos(-1.0);
  const Case cases[] = {
      {"line", [](double t) { return t - 10.3; }, 0, 10.3},
      {"sine", [](double t) { return std::sin(t); }, 1, 2 * pi},
      {"wrapped angle", [](double t) { return signedAngleDeg(12.2 * t - 90); }, 0, 90 / 12.2},
  };
  const CrossingScan scan{0.25, 1e-7};
  for (const Case& c : cases) {
    const auto found = nextRise(c.f, c.from, c.from + 100, scan);
    ASSERT_TRUE(found.has_value()) << c.name;
    EXPECT_GE(*found, c.root - 1e-12) << c.name;
    EXPECT_LE(*found - c.root, 1e-7) << c.name;
  }
}

TEST(NextRise, NextRise_skipsFallsAndWraps) {
  // An angle that grows by 12 degrees a unit wraps from +180 to -180: that
  // jump is no rise, and the first rise is the crossing of zero after it.
  const FunctionOfTime angle = [](double t) { return signedAngleDeg(12 * t + 100); };
  const auto found = nextRise(angle, 0, 100, CrossingScan{1, 1e-9});
  ASSERT_TRUE(found.has_value());
  EXPECT_NEAR(*found, 260.0 / 12, 1e-8);
  // A falling quantity never rises, and nothing is found past the end.
  EXPECT_FALSE(nextRise([](double t) { return -t; }, -5, 5).has_value());
  EXPECT_FALSE(nextRise([](double t) { return t - 20; }, 0, 10).has_value());
}

}  // namespace
}  // namespace lc
