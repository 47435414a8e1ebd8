#include "classic/phase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "engine_state.h"

namespace lc {
namespace {

using test::engineAt;
using test::Instant;

// Sun and Moon placed by hand on the ecliptic, at mean distances.
SunMoon placed(double moonDegrees, float sunDegrees, float moonLatitude = 0) {
  SunMoon s;
  s.sunLongitude = sunDegrees;
  s.moonLongitude = static_cast<float>(moonDegrees * kDegToRad);
  s.moonLatitude = moonLatitude;
  s.sunDistance = 149600000;
  s.moonDistance = 384400;
  return s;
}

struct SideCase {
  double moonDegrees;
  float sunDegrees;
  int difference;  // whole degrees after the remainder
  bool waxing;
};

const SideCase kSides[] = {
    {180, 0, 180, true},                       // the sine of 180 degrees is a tiny positive number
    {-180, 0, -180, false}, {0, 0, 0, false},  // sin 0 = 0
    {540, 0, 180, true},                       // the remainder keeps the dividend's sign
    {-540, 0, -180, false}, {90, 0, 90, true},     {270, 0, 270, false}, {-90, 0, -90, false}, {-270, 0, -270, true},
    {361, 0, 1, true},      {0, 359.6f, 0, false},  // -360 leaves nothing
    {0, -0.5f, 0, false},                           // halves go to the even neighbour
    {0, -1.5f, 2, true},    {0, -2.5f, 2, true},   {0, 1.5f, -2, false}, {0, 0.49f, 0, false}, {0, -0.51f, 1, true},
};

std::ostream& operator<<(std::ostream& os, const SideCase& c) { return os << c.moonDegrees << " - " << c.sunDegrees; }

class WaxingSide : public testing::TestWithParam<SideCase> {};

TEST_P(WaxingSide, PhaseGeometry_waxingFromTheWholeDegreeDifference) {
  const SideCase& c = GetParam();
  const PhaseGeometry g = phaseGeometry(placed(c.moonDegrees, c.sunDegrees));
  EXPECT_EQ(g.longitudeDifference, c.difference) << c.moonDegrees << " - " << c.sunDegrees;
  EXPECT_EQ(g.waxing, c.waxing) << c.moonDegrees << " - " << c.sunDegrees;
}

INSTANTIATE_TEST_SUITE_P(Longitudes, WaxingSide, testing::ValuesIn(kSides));

TEST(ComputePhase, ComputePhase_oppositionWaxingAtPlusOneEightyOnly) {
  // Moon opposite the Sun in longitude, a degree off the ecliptic: a phase
  // angle of about a degree, so the measure falls just before full moon at
  // +180 (waxing) and just after it at -180.
  const PhaseResult waxing = computePhase(placed(180, 0, 1));
  const PhaseResult waning = computePhase(placed(-180, 0, 1));
  EXPECT_NEAR(waxing.phaseMeasure, 89, 0.01);
  EXPECT_NEAR(waning.phaseMeasure, 91, 0.01);
  EXPECT_NEAR(waxing.illuminatedFraction, waning.illuminatedFraction, 1e-7);
  EXPECT_NEAR(waxing.illuminatedFraction, 0.99992, 0.00001);
}

TEST(ComputePhase, ComputePhase_conjunctionExactlyOnTheSun) {
  // x = 1: arcCosine(1) is a tiny negative elongation, so N < 0 and K < 0
  // and the phase angle lands just past pi.
  const SunMoon s = placed(0, 0);
  const PhaseGeometry g = phaseGeometry(s);
  EXPECT_LT(g.elongation, 0.0f);
  EXPECT_GT(g.phaseAngle, static_cast<float>(3.14159265358979));
  const PhaseResult r = computePhase(s);
  // 180.00002 + 90 rounds back to 270 in single precision.
  EXPECT_NEAR(r.phaseMeasure, 270, 1e-4);
  EXPECT_NEAR(r.illuminatedFraction, 0, 1e-12);
}

struct MeasureCase {
  double phaseAngleDegrees;
  bool waxing;
  float measure;
};

const MeasureCase kMeasures[] = {
    {0, true, 90},
    {0, false, 90},  // full moon either way
    {180, true, 270},
    {180, false, 270},
    {90, true, 360},  // the wrap subtracts only above 360: first quarter is 360,
                      // not 0
    {90, false, 180},
    {60, true, 30},
    {60, false, 150},
    {120, true, 330},
    {120, false, 210},
    {89.9, true, 0.1f},  // just past first quarter
};

std::ostream& operator<<(std::ostream& os, const MeasureCase& c) {
  return os << c.phaseAngleDegrees << (c.waxing ? " waxing" : " waning");
}

class PhaseMeasure : public testing::TestWithParam<MeasureCase> {};

TEST_P(PhaseMeasure, PhaseMeasureOf_ordersTheLunation) {
  const MeasureCase& c = GetParam();
  const float i = static_cast<float>(c.phaseAngleDegrees * kDegToRad);
  EXPECT_NEAR(phaseMeasureOf(i, c.waxing), c.measure, 1e-4) << c.phaseAngleDegrees;
}

INSTANTIATE_TEST_SUITE_P(Angles, PhaseMeasure, testing::ValuesIn(kMeasures));

TEST(PhaseMeasure, PhaseMeasureOf_firstQuarterIsExactlyThreeSixty) {
  EXPECT_EQ(phaseMeasureOf(static_cast<float>(90 * kDegToRad), true), 360.0f);
  EXPECT_EQ(phaseMeasureOf(0.0f, true), 90.0f);
}

struct SkyEvent {
  Instant at;
  float measure;
  float tolerance;  // degrees; near new moon the Moon's latitude keeps i off 180
  const char* label;
};

// Syzygies of January 2000 (UT): the total lunar eclipse of the 21st and the
// new moon of the 6th.
const SkyEvent kSkyEvents[] = {
    {{"01-21-2000", "04:44:00", 0}, 90, 1, "eclipse"},
    {{"01-21-2000", "12:44:00", 8}, 90, 1, "eclipse, local time at +8"},
    {{"01-06-2000", "18:14:00", 0}, 270, 5, "new moon"},
};

std::ostream& operator<<(std::ostream& os, const SkyEvent& e) { return os << e.label; }

class SkyEvents : public testing::TestWithParam<SkyEvent> {};

TEST_P(SkyEvents, ComputePhase_principalPhasesOfTheSky) {
  const SkyEvent& e = GetParam();
  const PhaseResult r = computePhase(engineAt(e.at));
  EXPECT_NEAR(r.phaseMeasure, e.measure, e.tolerance) << e.label;
  EXPECT_NEAR(r.illuminatedFraction, e.measure < 180 ? 1 : 0, 0.002) << e.label;
}

INSTANTIATE_TEST_SUITE_P(January2000, SkyEvents, testing::ValuesIn(kSkyEvents));

// Each quarter of elongation under its name, padded for the screen and
// plain for listings.
TEST(PhaseNames, PlainPhaseName_namesEachQuarterOfElongation) {
  const struct {
    int elongationDeg;
    const char* plain;
    const char* padded;
  } cases[] = {
      {0, "New Moon", "     New Moon"},
      {90, "First Quarter", "First Quarter"},
      {180, "Full Moon", "    Full Moon"},
      {270, "Last Quarter", " Last Quarter"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(plainPhaseName(phaseOfElongationQuarter(c.elongationDeg)), c.plain) << c.elongationDeg;
    EXPECT_STREQ(phaseName(phaseOfElongationQuarter(c.elongationDeg)), c.padded) << c.elongationDeg;
  }
}

}  // namespace
}  // namespace lc
