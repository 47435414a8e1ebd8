// The planner's instants against the standard epochs: JD 2451545.0 at
// 2000-01-01 12:00 (J2000.0's clock reading, here in UT), JD 2440587.5 at
// the Unix epoch, MJD 0 = JD 2400000.5 at 1858-11-17 00:00, JD 1721425.5 at
// 1 January of year 1 of the proleptic Gregorian calendar; and POSIX seconds
// of the calendar's first and last days.

#include "core/instant.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <type_traits>

namespace lc {
namespace {

// A UTC instant and a wall-clock one are not the same type, nor does one
// turn into the other unasked.
static_assert(!std::is_same_v<UtcSeconds, LocalSeconds>);
static_assert(!std::is_convertible_v<UtcSeconds, LocalSeconds>);
static_assert(!std::is_convertible_v<LocalSeconds, UtcSeconds>);

struct EpochCase {
  const char* name;
  CivilTime utc;
  double julianDay;
  long long unixSeconds;
};

TEST(Instant, JulianDayOf_isThePublishedDateOfEachEpoch) {
  const EpochCase cases[] = {
      {"J2000", {2000, 1, 1, 12, 0, 0}, 2451545.0, 946728000},
      {"Unix", {1970, 1, 1, 0, 0, 0}, 2440587.5, 0},
      {"MjdZero", {1858, 11, 17, 0, 0, 0}, 2400000.5, -3506716800},
      {"Year1", {1, 1, 1, 0, 0, 0}, 1721425.5, -62135596800},
      {"Year9999End", {9999, 12, 31, 0, 0, 0}, 5373483.5, 253402214400},
  };
  for (const EpochCase& c : cases) {
    const UtcSeconds t = utcOf(c.utc);
    EXPECT_EQ(t.time_since_epoch().count(), c.unixSeconds) << c.name;
    EXPECT_DOUBLE_EQ(julianDayOf(t), c.julianDay) << c.name;
    EXPECT_EQ(utcOfJulianDay(c.julianDay), t) << c.name;
    EXPECT_EQ(civilOf(t), c.utc) << c.name;
  }
}

TEST(Instant, CivilOf_readsBackEveryFieldOnEitherClock) {
  const CivilTime cases[] = {
      {2000, 2, 29, 23, 59, 59}, {1900, 3, 1, 0, 0, 0},  {2100, 2, 28, 12, 30, 15},
      {1, 1, 1, 0, 0, 0},        {kLastInstant},         {1969, 12, 31, 23, 59, 59},
  };
  for (const CivilTime& t : cases) {
    EXPECT_EQ(civilOf(utcOf(t)), t) << dateTextOf(t) << " " << timeTextOf(t);
    EXPECT_EQ(civilOf(localOf(t)), t) << dateTextOf(t) << " " << timeTextOf(t);
    EXPECT_EQ(utcOf(t).time_since_epoch(), localOf(t).time_since_epoch());
  }
  EXPECT_EQ(civilOf(kFirstUtc), (CivilTime{1, 1, 1, 0, 0, 0}));
  EXPECT_EQ(civilOf(kLastLocal), kLastInstant);
}

// The calendar's count from year 1 and the instants' count from 1970 give
// the same Julian date to the bit, so that both models' rows agree.
TEST(Instant, JulianDayOf_agreesWithTheCalendarsSecondsToTheBit) {
  for (const CivilTime& t : {CivilTime{1, 1, 1, 0, 0, 1}, CivilTime{1582, 10, 15, 6, 7, 8},
                             CivilTime{2027, 1, 15, 21, 0, 0}, CivilTime{3002, 12, 31, 23, 59, 59}, kLastInstant}) {
    EXPECT_EQ(julianDayOf(utcOf(t)), julianDayOfSeconds(secondsSinceEpoch(t))) << dateTextOf(t);
  }
}

TEST(Instant, UtcOfJulianDay_roundsToTheSecondWithinTheCalendar) {
  const double noon = 2451545.0;
  EXPECT_EQ(utcOfJulianDay(noon + 0.4 / 86400), utcOf({2000, 1, 1, 12, 0, 0}));
  EXPECT_EQ(utcOfJulianDay(noon + 0.6 / 86400), utcOf({2000, 1, 1, 12, 0, 1}));
  EXPECT_EQ(utcOfJulianDay(1721425.5 - 10), kFirstUtc);
  EXPECT_EQ(utcOfJulianDay(6e6), kLastUtc);
  EXPECT_EQ(utcOfJulianDay(std::numeric_limits<double>::quiet_NaN()), kFirstUtc);
}

}  // namespace
}  // namespace lc
