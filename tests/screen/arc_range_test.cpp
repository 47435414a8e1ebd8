// The arc's pixel test by the sides of its end rays against the rule it
// keeps: a pixel belongs when its direction, measured with atan2, lies from
// the start counter-clockwise to the end with 0.5 / distance radians of
// slack at both ends.

#include "screen/arc_range.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace lc {
namespace {

constexpr double kPi = 3.14159265358979;  // the program's 15-digit pi
constexpr double kDegToRad = kPi / 180;
constexpr double kTurn = 2 * 3.141592653589793;

struct Arc {
  double start, end;
};

// Ends on the axes and the program's half-circles, in both pis; tiny, half
// and almost whole turns; ends outside 0..2pi; then random arcs.
std::vector<Arc> arcs() {
  std::vector<Arc> out = {
      {0, 0},
      {0, kTurn},
      {0, kPi / 2},
      {kPi / 2, kPi},
      {270 * kDegToRad, 90 * kDegToRad},
      {90 * kDegToRad, 270 * kDegToRad},
      {1.5 * 3.141592653589793, 0.5 * 3.141592653589793},
      {kPi, 0},
      {0, kPi},
      {kPi / 2, kPi / 2},
      {kPi / 2, kPi / 2 + 1e-12},
      {kPi / 2 - 1e-12, kPi / 2},
      {kPi / 2 - 1e-12, kPi / 2 + 1e-12},
      {kTurn / 4, kTurn / 4},
      {kTurn, kTurn},
      {kTurn - 1e-13, 1e-13},
      {kPi, kPi + 1e-10},
      {kTurn - 0.1, 0.1},
      {0.3, 0.3 + 1e-7},
      {1, 1 + kPi},
      {1, 1 + kPi - 1e-13},
      {1, 1 + kPi + 1e-13},
      {2, 2 - 1e-9},
      {4.1835, 1.0415},
      {-7.5, 13.25},
      {25, -3},
      {std::numeric_limits<double>::quiet_NaN(), 1},
      {1, std::numeric_limits<double>::infinity()},
  };
  for (double d : {1e-12, 1e-9, 3e-8, 1e-6, 1e-4, 1e-2}) {  // ends just inside or outside a quadrant
    out.push_back({0, kTurn / 4 + d});
    out.push_back({kTurn / 2 - d, 3 * kTurn / 4});
    out.push_back({d, kTurn / 4 - d});
    out.push_back({kTurn / 2 + d, 3 * kTurn / 4});
  }
  for (int d = 0; d < 360; d += 15) out.push_back({d * kDegToRad, (d + 180) * kDegToRad});
  std::mt19937_64 random(20261226);
  std::uniform_real_distribution<double> angle(-1, 7);
  for (int i = 0; i < 250; ++i) out.push_back({angle(random), angle(random)});
  return out;
}

std::string describe(const Arc& a, double dx, double dyUp) {
  return "arc " + std::to_string(a.start) + ".." + std::to_string(a.end) + " at " + std::to_string(dx) + "," +
         std::to_string(dyUp);
}

// Every offset within 100 pixels, and the offsets beside both end rays out
// to a million pixels, where the two rules are closest to parting.
TEST(ArcRange, Contains_agreesWithTheDirectionRule) {
  long compared = 0, mismatches = 0;
  for (const Arc& a : arcs()) {
    const ArcRange arc(a.start, a.end);
    auto check = [&](double dx, double dyUp) {
      ++compared;
      const bool expected = arc.containsByDirection(dx, dyUp);
      if (arc.contains(dx, dyUp) != expected && ++mismatches <= 10) ADD_FAILURE() << describe(a, dx, dyUp);
    };
    for (int dy = -100; dy <= 100; ++dy)
      for (int dx = -100; dx <= 100; ++dx) check(dx, dy);
    for (double ray : {a.start, a.end}) {
      if (!std::isfinite(ray)) continue;
      for (double rho = 2; rho < 1e6; rho *= 1.37) {
        const double x = std::round(rho * std::cos(ray)), y = std::round(rho * std::sin(ray));
        for (int oy = -3; oy <= 3; ++oy)
          for (int ox = -3; ox <= 3; ++ox) check(x + ox, y + oy);
      }
    }
  }
  EXPECT_EQ(mismatches, 0) << "of " << compared << " offsets";
}

// A quadrant the arc does not reach holds no pixel of it off the axes, and a
// pixel of it on an axis is sampled from a quadrant on that axis it reaches.
TEST(ArcRange, Reaches_missesOnlyQuadrantsWithoutPixelsOfTheArc) {
  struct Side {
    int sx, sy;
  };
  constexpr Side kSides[] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};  // quadrants 0..3
  int skipped = 0;
  for (const Arc& a : arcs()) {
    const ArcRange arc(a.start, a.end);
    for (int q = 0; q < 4; ++q) {
      const bool reached = arc.reaches(q);
      skipped += !reached;
      auto check = [&](double m, double n) {
        const double dx = kSides[q].sx * m, dyUp = kSides[q].sy * n;
        if (!arc.containsByDirection(dx, dyUp)) return;
        if (m > 0 && n > 0) {
          EXPECT_TRUE(reached) << "quadrant " << q << ", " << describe(a, dx, dyUp);
        } else if (m == 0 && n > 0) {  // on the vertical axis
          const int other = kSides[q].sy > 0 ? (q == 0 ? 1 : 0) : (q == 2 ? 3 : 2);
          EXPECT_TRUE(reached || arc.reaches(other)) << "vertical axis, " << describe(a, dx, dyUp);
        } else if (n == 0 && m > 0) {  // on the horizontal axis
          const int other = kSides[q].sx > 0 ? (q == 0 ? 3 : 0) : (q == 1 ? 2 : 1);
          EXPECT_TRUE(reached || arc.reaches(other)) << "horizontal axis, " << describe(a, dx, dyUp);
        }
      };
      for (int m = 0; m <= 60; ++m)
        for (int n = 0; n <= 60; ++n) check(m, n);
      // Far along the axes, the pixels beside them come closest to an arc
      // that ends on an axis.
      for (double along = 61; along < ArcRange::kQuadrantReach; along = std::round(along * 1.5)) {
        for (double beside : {0.0, 1.0, 2.0}) {
          check(beside, along);
          check(along, beside);
        }
      }
    }
  }
  EXPECT_GT(skipped, 0) << "some quadrant is skipped";
}

// Whole quadrants inside the arc need no test; reaching is the weaker claim.
// A quadrant covered near the centre has every pixel out to the reach on
// the arc, those beside its axes far out included.
TEST(ArcRange, Covers_onlyQuadrantsWhollyInside) {
  struct Side {
    int sx, sy;
  };
  constexpr Side kSides[] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};  // quadrants 0..3
  int coveredNear = 0;
  for (const Arc& a : arcs()) {
    const ArcRange arc(a.start, a.end);
    for (int q = 0; q < 4; ++q) {
      if (arc.covers(q)) {
        EXPECT_TRUE(arc.coversNear(q)) << q << " of " << a.start << ".." << a.end;
      }
      if (!arc.coversNear(q)) continue;
      ++coveredNear;
      EXPECT_TRUE(arc.reaches(q)) << q << " of " << a.start << ".." << a.end;
      auto check = [&](double m, double n) {
        const double dx = kSides[q].sx * m, dyUp = kSides[q].sy * n;
        EXPECT_TRUE(arc.containsByDirection(dx, dyUp)) << "quadrant " << q << ", " << describe(a, dx, dyUp);
      };
      for (int m = 0; m <= 60; ++m)
        for (int n = 0; n <= 60; ++n) check(m, n);
      for (double along = 61; along < ArcRange::kQuadrantReach; along = std::round(along * 1.5)) {
        for (double beside : {0.0, 1.0, 2.0}) {
          check(beside, along);
          check(along, beside);
        }
      }
    }
  }
  EXPECT_GT(coveredNear, 0);
}

}  // namespace
}  // namespace lc
