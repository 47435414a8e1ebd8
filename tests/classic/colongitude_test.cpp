#include "classic/colongitude.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

#include "engine_state.h"

namespace lc {
namespace {

constexpr double kPi = 3.14159265358979;

struct InverseCase {
  float (*function)(float);
  float x;
  float expected;
  const char* label;
};

// Exact single-precision results: pi/2 rounds up to 1.57079637, while
// arcCosine subtracts from the literal 1.570796, a little below pi/2.
const InverseCase kInverseCases[] = {
    {arcSine, 1.0f, 1.57079637050628662f, "arcSine(1)"},
    {arcSine, -1.0f, -1.57079637050628662f, "arcSine(-1)"},
    {arcSine, 0.0f, 0.0f, "arcSine(0)"},
    {arcCosine, 0.0f, 1.570796f, "arcCosine(0)"},
    {arcCosine, 1.0f, -3.5762786865234375e-7f, "arcCosine(1)"},
    {arcCosine, -1.0f, 3.14159250259399414f, "arcCosine(-1)"},
};

std::ostream& operator<<(std::ostream& os, const InverseCase& c) { return os << c.label; }

class InverseTrigEdge : public testing::TestWithParam<InverseCase> {};

TEST_P(InverseTrigEdge, InverseTrig_exactSingleValues) {
  const InverseCase& c = GetParam();
  EXPECT_EQ(c.function(c.x), c.expected) << c.label;
}

INSTANTIATE_TEST_SUITE_P(Edges, InverseTrigEdge, testing::ValuesIn(kInverseCases));

TEST(InverseTrig, ArcSine_followsTheInverseSineAcrossItsRange) {
  std::vector<float> xs;
  for (int i = -1024; i <= 1024; ++i) xs.push_back(static_cast<float>(i / 1024.0));
  for (float x : {0.99999994f, -0.99999994f, 1e-30f, 0.7071068f}) xs.push_back(x);
  for (float x : xs) {
    const double exact = std::asin(static_cast<double>(x));
    // Within two float steps of the exact value (the root is kept in single
    // precision before the division).
    const float nearest = static_cast<float>(exact);
    const double step = std::fabs(std::nextafter(nearest, 2.0f) - nearest);
    EXPECT_NEAR(arcSine(x), exact, 2 * step) << x;
    EXPECT_EQ(arcSine(-x), -arcSine(x)) << x;
    // The short literal for pi/2 shifts the inverse cosine by 0.36 microradian.
    EXPECT_NEAR(arcCosine(x), std::acos(static_cast<double>(x)), 6e-7) << x;
  }
}

struct PointCase {
  float k, n;
  double angle;  // radians, 0..2 pi
};

const PointCase kPoints[] = {
    {1, 1, kPi / 4},
    {-1, 1, 3 * kPi / 4},  // second quadrant: one half turn added
    {-1, -1, 5 * kPi / 4},
    {1, -1, 7 * kPi / 4},  // third: one; fourth: two
    {0, 1, kPi / 2},
    {0, -1, 3 * kPi / 2},  // on the vertical axis, no division
    {1, 0, 0},
    {2, 1e-30f, 5e-31},
    {-3, 4, kPi - std::atan(4.0 / 3)},
};

std::ostream& operator<<(std::ostream& os, const PointCase& c) { return os << "(" << c.k << ", " << c.n << ")"; }

class AngleOfPoint : public testing::TestWithParam<PointCase> {};

TEST_P(AngleOfPoint, AngleOfPoint_placesTheArctangentInItsQuadrant) {
  const PointCase& p = GetParam();
  EXPECT_NEAR(angleOfPoint(p.k, p.n), p.angle, 4e-7) << p.k << ", " << p.n;
}

INSTANTIATE_TEST_SUITE_P(Quadrants, AngleOfPoint, testing::ValuesIn(kPoints));

struct TurnCase {
  float degrees;
  float reduced;
  float tolerance;  // a float step of the input's quotient by 360, in degrees
};

const TurnCase kTurns[] = {
    {-96640.3f, 199.7f, 0.011f},
    {37507.84f, 67.84f, 0.003f},
    {0, 0, 0},
    {360, 0, 0},
    {-90, 270, 0},
    {720.5f, 0.5f, 0.0001f},
    {-0.25f, 359.75f, 0.0001f},
    {9659107, 307, 0.71f},  // year 1: a float step of the quotient is 0.7 degree
    {-1e-6f, 360, 0},       // 1 - 3e-9 turns rounds to a full turn in single precision
};

std::ostream& operator<<(std::ostream& os, const TurnCase& c) { return os << c.degrees; }

class ReduceToTurn : public testing::TestWithParam<TurnCase> {};

TEST_P(ReduceToTurn, ReduceToTurn_bringsAnyAngleIntoOneTurn) {
  const TurnCase& c = GetParam();
  const float r = reduceToTurn(c.degrees);
  EXPECT_NEAR(r, c.reduced, c.tolerance) << c.degrees;
  EXPECT_GE(r, 0.0f);
  EXPECT_LE(r, 360.0f);
}

INSTANTIATE_TEST_SUITE_P(Angles, ReduceToTurn, testing::ValuesIn(kTurns));

struct ColongitudeCase {
  float subsolarLongitude;
  float colongitude;
};

const ColongitudeCase kColongitudes[] = {
    {90, 0},
    {0, 90},
    {360, 90},
    {45, 45},
    {180, 270},
    {242.128f, static_cast<float>(450 - static_cast<double>(242.128f))},
    {90.0001f, static_cast<float>(450 - static_cast<double>(90.0001f))},  // just below 360
};

std::ostream& operator<<(std::ostream& os, const ColongitudeCase& c) { return os << c.subsolarLongitude; }

class ColongitudeOf : public testing::TestWithParam<ColongitudeCase> {};

TEST_P(ColongitudeOf, ColongitudeOf_ninetyMinusTheSubsolarLongitude) {
  const ColongitudeCase& c = GetParam();
  const float value = colongitudeOf(c.subsolarLongitude);
  EXPECT_EQ(value, c.colongitude) << c.subsolarLongitude;
  EXPECT_LT(value, 360.0f);
}

INSTANTIATE_TEST_SUITE_P(Longitudes, ColongitudeOf, testing::ValuesIn(kColongitudes));

TEST(ColongitudeOf, ColongitudeOf_roundsToAFullTurnJustAbove90) {
  // 450 - l0 is stored in single precision, whose steps near 360 are four
  // times those near 90: the two floats just above 90 give 360 itself (the
  // second by a tie to even), the third the float just below 360.
  const float above90 = std::nextafter(90.0f, 100.0f);
  EXPECT_EQ(colongitudeOf(above90), 360.0f);
  EXPECT_EQ(colongitudeOf(std::nextafter(above90, 100.0f)), 360.0f);
  EXPECT_EQ(colongitudeOf(std::nextafter(std::nextafter(above90, 100.0f), 100.0f)), std::nextafter(360.0f, 0.0f));
}

TEST(ComputeColongitude, ComputeColongitude_growsAboutTwelveDegreesADay) {
  // The Sun's selenographic longitude falls by the Moon's rotation less the
  // Sun's apparent motion: 12.19 degrees a day, nearly uniform.
  double previous = test::engineAt({"03-31-1992", "06:00:00", 0}).colongitude;
  for (const char* date :
       {"04-01-1992", "04-02-1992", "04-03-1992", "04-04-1992", "04-05-1992", "04-06-1992", "04-07-1992", "04-08-1992",
        "04-09-1992", "04-10-1992", "04-11-1992", "04-12-1992", "04-13-1992", "04-14-1992", "04-15-1992"}) {
    const double c = test::engineAt({date, "06:00:00", 0}).colongitude;
    double step = c - previous;
    if (step < 0) step += 360;
    EXPECT_NEAR(step, 12.19, 0.15) << date;
    previous = c;
  }
}

}  // namespace
}  // namespace lc
