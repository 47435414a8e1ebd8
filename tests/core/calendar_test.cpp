#include "core/calendar.h"

#include <gtest/gtest.h>

namespace lc {
namespace {

struct MonthLengthCase {
  int month, year, days;
};

TEST(DaysInMonth, DaysInMonth_followsTheGregorianLeapRule) {
  const MonthLengthCase cases[] = {{2, 2024, 29}, {2, 2023, 28}, {2, 1900, 28}, {2, 2000, 29}, {2, 1600, 29},
                                   {2, 2100, 28}, {1, 2024, 31}, {4, 2024, 30}, {12, 9999, 31}, {2, 4, 29},
                                   {2, 0, 29}};
  for (const MonthLengthCase& c : cases)
    EXPECT_EQ(daysInMonth(c.month, c.year), c.days) << c.month << "/" << c.year;
}

TEST(JulianDay, JulianDayOfSeconds_matchesPublishedJulianDates) {
  // Meeus, Astronomical Algorithms, Example 7.a and the J2000 epoch.
  struct Case {
    CivilTime t;
    double julianDay;
  };
  const Case cases[] = {
      {{1957, 10, 4, 19, 26, 24}, 2436116.31},
      {{2000, 1, 1, 12, 0, 0}, 2451545.0},
      {{1, 1, 1, 0, 0, 0}, 1721425.5},
  };
  for (const Case& c : cases) {
    const long long s = secondsSinceEpoch(c.t);
    EXPECT_NEAR(julianDayOfSeconds(s), c.julianDay, 1e-8) << dateTextOf(c.t);
    EXPECT_EQ(secondsOfJulianDay(julianDayOfSeconds(s)), s) << dateTextOf(c.t);
  }
  // Half a second rounds to the nearest whole one; beyond the calendar the ends hold.
  EXPECT_EQ(secondsOfJulianDay(2451545.0 + 0.4 / 86400), secondsSinceEpoch({2000, 1, 1, 12, 0, 0}));
  EXPECT_EQ(secondsOfJulianDay(0), 0);
  EXPECT_EQ(secondsOfJulianDay(1e9), lastSecond());
}

}  // namespace
}  // namespace lc
