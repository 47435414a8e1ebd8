// The clock's texts and arithmetic.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "core/clock.h"

namespace lc {
namespace {

TEST(Clock, Texts_areZeroPadded) {
  ManualClock clock(CivilTime{5, 3, 7, 4, 5, 6});
  EXPECT_EQ(clockDate(clock), "03-07-0005");
  EXPECT_EQ(clockTime(clock), "04:05:06");
}

TEST(Clock, AdvanceSeconds_carriesThroughTheCalendar) {
  struct Case {
    CivilTime from;
    long long seconds;
    CivilTime to;
  };
  const Case cases[] = {
      {{1999, 12, 31, 23, 59, 59}, 1, {2000, 1, 1, 0, 0, 0}},
      {{2000, 2, 28, 23, 30, 0}, 3600, {2000, 2, 29, 0, 30, 0}},
      {{1900, 2, 28, 12, 0, 0}, 86400, {1900, 3, 1, 12, 0, 0}},
      {{2024, 3, 1, 0, 0, 0}, -1, {2024, 2, 29, 23, 59, 59}},
      {{9999, 12, 31, 0, 0, 0}, 86399, {9999, 12, 31, 23, 59, 59}},
      {{1, 1, 1, 0, 0, 0}, -5, {1, 1, 1, 0, 0, 0}},  // clamped at the calendar's start
      // Clamped at its end, where the date text would need a fifth digit,
      // and steps too long to add still land on the ends.
      {{9999, 12, 31, 23, 59, 59}, 1, {9999, 12, 31, 23, 59, 59}},
      {{2000, 1, 1, 0, 0, 0}, 9223372036854775807LL, {9999, 12, 31, 23, 59, 59}},
      {{2000, 1, 1, 0, 0, 0}, -9223372036854775807LL - 1, {1, 1, 1, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    ManualClock clock(c.from);
    clock.advanceSeconds(c.seconds);
    EXPECT_EQ(clock.now(), c.to) << dateTextOf(c.from) << " " << timeTextOf(c.from) << " + " << c.seconds;
  }
}

// UTC instants of the cases, in seconds since 1970 as the system counts them.
constexpr long long kMarch10Noon2024 = 1710072000;  // 03-10-2024 12:00:00 UTC
constexpr long long kNewYearsEve2023 = 1704065400;  // 12-31-2023 23:30:00 UTC
constexpr long long kMarch1st2024 = 1709253000;     // 03-01-2024 00:30:00 UTC

TEST(Clock, CivilTimeAtZone_addsTheZoneToUtc) {
  struct Case {
    const char* name;
    long long utc;
    float zone;
    CivilTime shown;
  };
  const Case cases[] = {
      {"Greenwich", kMarch10Noon2024, 0.0f, {2024, 3, 10, 12, 0, 0}},
      {"India, half an hour", kMarch10Noon2024, 5.5f, {2024, 3, 10, 17, 30, 0}},
      {"twelve hours west", kMarch10Noon2024, -12.0f, {2024, 3, 10, 0, 0, 0}},
      {"fourteen hours east, the next day", kMarch10Noon2024, 14.0f, {2024, 3, 11, 2, 0, 0}},
      {"east across midnight into a new year", kNewYearsEve2023, 1.0f, {2024, 1, 1, 0, 30, 0}},
      {"west across midnight back to the leap day", kMarch1st2024, -1.0f, {2024, 2, 29, 23, 30, 0}},
      {"a tenth of an hour, rounded to the second", kMarch10Noon2024, 0.1f, {2024, 3, 10, 12, 6, 0}},
      {"the system's epoch", 0, 0.0f, {1970, 1, 1, 0, 0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(civilTimeAtZone(c.utc, c.zone), c.shown) << c.name;
}

long long fakeUtc = 0;
long long readFakeUtc() { return fakeUtc; }

TEST(Clock, SystemClock_showsTheZoneAsItStandsAtEachRead) {
  float zone = 0.0f;
  SystemClock clock(zone, readFakeUtc);
  fakeUtc = kMarch10Noon2024;
  EXPECT_EQ(clock.now(), (CivilTime{2024, 3, 10, 12, 0, 0}));
  zone = -5.0f;  // changed with F3 between two reads
  EXPECT_EQ(clock.now(), (CivilTime{2024, 3, 10, 7, 0, 0}));
  fakeUtc += 90;
  EXPECT_EQ(clockTime(clock), "07:01:30");
}

TEST(Clock, SystemClock_readsUtcWhateverTheSystemsZone) {
  // Five hours west of Greenwich for the process: a clock that read the
  // system's local time would be that far behind.
  const char* oldTz = std::getenv("TZ");
  const std::string restore = oldTz ? oldTz : "";
  setenv("TZ", "America/New_York", 1);
  tzset();
  const float zone = 0.0f;
  SystemClock clock(zone);
  const long long epoch = secondsSinceEpoch(CivilTime{1970, 1, 1, 0, 0, 0});
  const long long before = std::time(nullptr);
  const long long shown = secondsSinceEpoch(clock.now()) - epoch;
  const long long after = std::time(nullptr);
  if (oldTz) {
    setenv("TZ", restore.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
  EXPECT_GE(shown, before);
  EXPECT_LE(shown, after);
}

TEST(Clock, SecondsSinceEpoch_roundTripsEveryFourHundredYearsAndMonthEnds) {
  for (int year : {1, 4, 100, 399, 400, 401, 1600, 1900, 2000, 2024, 9999})
    for (int month = 1; month <= 12; ++month) {
      const CivilTime t{year, month, 28, 23, 59, 58};
      EXPECT_EQ(civilTimeAt(secondsSinceEpoch(t)), t) << year << "-" << month;
    }
  EXPECT_EQ(secondsSinceEpoch(CivilTime{1, 1, 2, 0, 0, 0}), 86400);
}

TEST(Clock, ParseCivilTime_acceptsOnlyRealInstants) {
  struct Case {
    const char* date;
    const char* time;
    bool ok;
  };
  const Case cases[] = {
      {"04-12-1992", "21:00:00", true},  {"02-29-2024", "00:00:00", true}, {"02-29-2023", "00:00:00", false},
      {"13-01-2024", "00:00:00", false}, {"04-12-1992", "24:00:00", false}, {"04/12/1992", "21:00:00", false},
      {"04-12-0000", "21:00:00", false}, {"4-12-1992", "21:00:00", false},  {"04-12-1992", "21:00", false},
  };
  for (const Case& c : cases) {
    CivilTime t;
    EXPECT_EQ(parseCivilTime(c.date, c.time, t), c.ok) << c.date << " " << c.time;
  }
}

}  // namespace
}  // namespace lc
