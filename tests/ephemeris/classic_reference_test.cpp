// The calculator's own series against the same published tables as the
// precise model, to say how far an observer can trust them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "core/search.h"
#include "core/calendar.h"
#include "classic/engine.h"
#include "ephemeris/precise_model.h"
#include "support/reference_table.h"

namespace lc {
namespace {

// "YYYY-MM-DD", "hh:mm" as the engine's date and time texts at Greenwich.
Evaluation classicAt(const std::string& date, const std::string& time) {
  const std::string dateText = date.substr(5, 2) + "-" + date.substr(8, 2) + "-" + date.substr(0, 4);
  const std::string timeText = time + ":00";
  return evaluate(CivilInstant{dateText, timeText, 0});
}

TEST(ClassicReference, Colongitude_withinAFifthOfADegreeOfTheVisualizationStudio) {
  double worst = 0, sumSquares = 0;
  int compared = 0;
  for (const test::Row& row : test::readReferenceTable("svs_moon_geometry.csv")) {
    ASSERT_GE(row.size(), 14u);
    const double published = 90 - std::stod(row[9]);
    const double off = signedAngleDeg(classicAt(row[0], row[1]).colongitude - published);
    worst = std::max(worst, std::fabs(off));
    sumSquares += off * off;
    ++compared;
    EXPECT_LE(std::fabs(off), 0.2) << row[0] << " " << row[1];
  }
  std::printf("  %d instants of 2020: worst %.3f deg, rms %.3f deg\n", compared, worst,
              std::sqrt(sumSquares / compared));
}

TEST(ClassicReference, IlluminatedFraction_withinAPercentOfTheVisualizationStudio) {
  double worst = 0;
  for (const test::Row& row : test::readReferenceTable("svs_moon_geometry.csv")) {
    const double off = classicAt(row[0], row[1]).illuminatedFraction * 100 - std::stod(row[3]);
    worst = std::max(worst, std::fabs(off));
    EXPECT_LE(std::fabs(off), 1.0) << row[0] << " " << row[1];
  }
  std::printf("  worst %.3f percentage points\n", worst);
}

// Over two centuries the precise model, which matches the published tables
// to a hundredth of a degree, serves as the reference.
TEST(ClassicReference, Colongitude_withinAQuarterDegreeOfThePreciseModelFrom1900To2100) {
  const PreciseModel precise("/usr/share/libswe/ephe");
  double worst = 0, sumSquares = 0;
  std::string worstAt;
  int compared = 0;
  // Every 5.3 days and 7 hours, so the samples fall on every phase and hour.
  for (long long s = secondsSinceEpoch({1900, 1, 1, 0, 0, 0}); s < secondsSinceEpoch({2100, 12, 31, 0, 0, 0});
       s += 5 * 86400 + 7 * 3600 + 26 * 60) {
    const CivilTime t = civilTimeAt(s);
    const Evaluation classic = evaluate(CivilInstant{dateTextOf(t), timeTextOf(t), 0});
    const double off = signedAngleDeg(classic.colongitude - precise.at(julianDayOfSeconds(s)).colongitudeDeg);
    if (std::fabs(off) > worst) {
      worst = std::fabs(off);
      worstAt = dateTextOf(t) + " " + timeTextOf(t);
    }
    sumSquares += off * off;
    ++compared;
  }
  std::printf("  %d instants: worst %.3f deg (%s UT), rms %.3f deg\n", compared, worst, worstAt.c_str(),
              std::sqrt(sumSquares / compared));
  EXPECT_LE(worst, 0.25);
}

}  // namespace
}  // namespace lc
