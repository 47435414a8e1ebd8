// Range properties of the whole chain over many instants: dates of every
// month across the calendar's span, several times of day and zones.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine_state.h"

namespace lc {
namespace {

struct SweepInstant {
  std::string date;
  std::string time;
  float zone;
};

std::string twoDigits(int v) {
  std::string text = std::to_string(v);
  if (v < 10) text.insert(0, 1, '0');
  return text;
}

std::string dateText(int month, int day, int year) {
  char text[11];
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", month, day, year);
  return text;
}

std::vector<SweepInstant> sweep(const std::vector<int>& years) {
  std::vector<SweepInstant> instants;
  const float zones[] = {0, 8, -5, 12.5f, -12};
  int z = 0;
  for (int year : years) {
    for (int month = 1; month <= 12; ++month) {
      for (int day = 1; day <= 28; day += 3) {
        for (int hour = 0; hour < 24; hour += 5) {
          const std::string time =
              twoDigits(hour) + ":" + twoDigits((hour * 7) % 60) + ":" + twoDigits((day * 13) % 60);
          instants.push_back({dateText(month, day, year), time, zones[z++ % 5]});
        }
      }
    }
  }
  return instants;
}

const std::vector<int> kAllEras = {1, 2, 400, 1582, 1900, 1992, 1995, 2000, 2024, 2100, 3000, 5000, 9998, 9999};
const std::vector<int> kModern = {1900, 1950, 1992, 2000, 2024, 2100};

test::Instant instantOf(const SweepInstant& i) { return {i.date.c_str(), i.time.c_str(), i.zone}; }

TEST(EngineSweep, Engine_resultsStayInTheirRanges) {
  for (const SweepInstant& i : sweep(kAllEras)) {
    const Evaluation s = test::engineAt(instantOf(i));
    const PhaseResult r = computePhase(s);
    const std::string where = i.date + " " + i.time;
    // Extremes of the series: the Sun's scale over 1 -+ e, the Moon's three
    // distance terms, the four latitude terms.
    ASSERT_GT(s.sunDistance, 143.4e6) << where;
    ASSERT_LT(s.sunDistance, 148.6e6) << where;
    ASSERT_GE(s.moonDistance, 357391) << where;
    ASSERT_LE(s.moonDistance, 412609) << where;
    ASSERT_LE(std::fabs(s.moonLatitude), 5.86f) << where;
    ASSERT_GE(s.subsolarLongitude, 0.0f) << where;
    ASSERT_LE(s.subsolarLongitude, 360.0f) << where;
    ASSERT_GE(s.colongitude, 0.0f) << where;
    ASSERT_LT(s.colongitude, 360.0f) << where;
    // The inclination of the lunar equator plus the Moon's heliocentric
    // latitude bound the subsolar latitude.
    ASSERT_LT(std::fabs(s.subsolarLatitude), 0.0275f) << where;
    ASSERT_GE(r.illuminatedFraction, 0.0f) << where;
    ASSERT_LE(r.illuminatedFraction, 1.0f) << where;
    ASSERT_GT(r.phaseMeasure, 0.0f) << where;
    ASSERT_LE(r.phaseMeasure, 360.0f) << where;
  }
}

TEST(EngineSweep, Engine_phaseMeasureFollowsTheColongitude) {
  // Both order the lunation the same way (90 full, 180 last quarter, 270
  // new); they part only by the libration in longitude and the jump of the
  // measure near the syzygies.
  for (const SweepInstant& i : sweep(kModern)) {
    const Evaluation s = test::engineAt(instantOf(i));
    const PhaseResult r = computePhase(s);
    ASSERT_LT(std::fabs(std::remainder(r.phaseMeasure - s.colongitude, 360.0)), 12) << i.date << " " << i.time;
  }
}

TEST(EngineSweep, Engine_illuminatedFractionMatchesThePhaseMeasure) {
  // k = (1 + cos i) / 2 and P is i folded to the side of the Sun, so
  // k = (1 + cos(P - 90)) / 2 on either side.
  const double degToRad = kDegToRad;
  for (const SweepInstant& i : sweep(kModern)) {
    const PhaseResult r = computePhase(test::engineAt(instantOf(i)));
    ASSERT_NEAR(r.illuminatedFraction, (1 + std::cos((r.phaseMeasure - 90) * degToRad)) / 2, 1e-5)
        << i.date << " " << i.time;
  }
}

}  // namespace
}  // namespace lc
