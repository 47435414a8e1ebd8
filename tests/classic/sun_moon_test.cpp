#include "classic/sun_moon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "engine_state.h"

namespace lc {
namespace {

using test::engineAt;

SunMoon atCenturies(double t) { return computeSunMoon(t, t * t); }

void expectSameSunMoon(const SunMoon& a, const SunMoon& b) {
  EXPECT_EQ(a.sunMeanLongitude, b.sunMeanLongitude);
  EXPECT_EQ(a.sunLongitude, b.sunLongitude);
  EXPECT_EQ(a.sunDistance, b.sunDistance);
  EXPECT_EQ(a.moonArgumentOfLatitude, b.moonArgumentOfLatitude);
  EXPECT_EQ(a.moonMeanLongitude, b.moonMeanLongitude);
  EXPECT_EQ(a.moonNode, b.moonNode);
  EXPECT_EQ(a.moonDistance, b.moonDistance);
  EXPECT_EQ(a.moonLatitude, b.moonLatitude);
  EXPECT_EQ(a.moonLongitude, b.moonLongitude);
}

TEST(ComputeSunMoon, ComputeSunMoon_dependsOnTheCenturiesOnly) {
  // The whole chain at an instant gives the Sun and Moon of that instant's
  // T alone, and the same T gives the same fields however often it comes.
  const Evaluation other = engineAt({"07-04-1776", "09:30:00", -5});
  expectSameSunMoon(other, computeSunMoon(other.centuries, other.centuriesSquared));
  const double t = other.centuries + 0.37;
  const SunMoon clean = atCenturies(t);
  expectSameSunMoon(clean, atCenturies(t));
}

struct UnreducedAngles {
  double t;
  double sunMeanLongitude;    // degrees, about
  double argumentOfLatitude;  // radians, about
  double meanLongitude;       // radians, about
};

// A century either side of 2000: the mean elements run to tens of thousands
// of degrees and thousands of radians, of the sign of T, and stay so.
const UnreducedAngles kUnreduced[] = {
    {-1, -35720.3, -8432.0, -8396.0},
    {1, 36281.3, 8435.3, 8403.6},
    {-19.99, -719360, -168580, -167906},
};

std::ostream& operator<<(std::ostream& os, const UnreducedAngles& u) { return os << "T = " << u.t; }

class UnreducedAngle : public testing::TestWithParam<UnreducedAngles> {};

TEST_P(UnreducedAngle, ComputeSunMoon_keepsAnglesUnreduced) {
  const UnreducedAngles& u = GetParam();
  const SunMoon s = atCenturies(u.t);
  const double slack = std::fabs(u.sunMeanLongitude) * 1e-4;
  EXPECT_NEAR(s.sunMeanLongitude, u.sunMeanLongitude, slack);
  // The apparent longitude is the mean one plus at most about two degrees.
  EXPECT_NEAR(s.sunLongitude, u.sunMeanLongitude, 2.1 + slack);
  EXPECT_NEAR(s.moonArgumentOfLatitude, u.argumentOfLatitude, std::fabs(u.argumentOfLatitude) * 1e-4);
  EXPECT_NEAR(s.moonMeanLongitude, u.meanLongitude, std::fabs(u.meanLongitude) * 1e-4);
  // The periodic terms move the true longitude by less than 0.2 radian.
  EXPECT_NEAR(s.moonLongitude, s.moonMeanLongitude, 0.2);
}

INSTANTIATE_TEST_SUITE_P(Centuries, UnreducedAngle, testing::ValuesIn(kUnreduced));

struct SunMark {
  const char* date;
  const char* time;
  double longitude;  // degrees modulo 360
};

// Equinoxes and solstices of 2000 (UT); the low-precision series and the
// program's 513 s epoch offset keep the Sun within a few hundredths of a
// degree of the exact longitude.
const SunMark kSunMarks[] = {
    {"03-20-2000", "07:35:00", 0},
    {"06-21-2000", "01:48:00", 90},
    {"09-22-2000", "17:28:00", 180},
    {"12-21-2000", "13:37:00", 270},
};

std::ostream& operator<<(std::ostream& os, const SunMark& m) { return os << m.date << " " << m.time; }

class SunAtSeasons : public testing::TestWithParam<SunMark> {};

TEST_P(SunAtSeasons, ComputeSunMoon_sunLongitudeAtEquinoxesAndSolstices) {
  const SunMark& m = GetParam();
  const Evaluation s = engineAt({m.date, m.time, 0});
  EXPECT_NEAR(std::remainder(s.sunLongitude - m.longitude, 360.0), 0, 0.03) << m.date;
}

INSTANTIATE_TEST_SUITE_P(Year2000, SunAtSeasons, testing::ValuesIn(kSunMarks));

}  // namespace
}  // namespace lc
