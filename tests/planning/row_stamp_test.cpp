// A precise row's stamp kept from row to row against the texts made afresh
// for each instant: through changes of daylight saving (an hour, half an
// hour), offsets with seconds, year and century ends, and the calendar's
// first and last days.

#include "planning/row_stamp.h"

#include <gtest/gtest.h>

#include <string>

#include "core/calendar.h"
#include "core/instant.h"
#include "planning/time_zone.h"

namespace lc {
namespace {

struct StampCase {
  const char* name;
  const char* zone;  // a tz database name, or "" for `hours`
  double hours;
  CivilTime fromUtc;
  long long stepSeconds;
  int steps;
};
void PrintTo(const StampCase& c, std::ostream* os) { *os << c.name; }

TimeZone zoneOf(const StampCase& c) { return *c.zone ? TimeZone::named(c.zone) : TimeZone::fixedHours(c.hours); }

class RowStampTest : public testing::TestWithParam<StampCase> {};

TEST_P(RowStampTest, Set_givesTheTextsMadeAfresh) {
  const StampCase& c = GetParam();
  const TimeZone zone = zoneOf(c);
  RowStamp stamp(zone);
  const UtcSeconds first = utcOf(c.fromUtc);
  for (int i = 0; i < c.steps; ++i) {
    const UtcSeconds utc = first + i * Seconds{c.stepSeconds};
    stamp.set(utc);
    const Seconds offset = zone.utcOffset(utc);
    const LocalSeconds local = zone.toLocal(utc);
    ASSERT_EQ(stamp.date(), dateTextOf(civilOf(local))) << "step " << i;
    ASSERT_EQ(stamp.time(), timeTextOf(civilOf(local))) << "step " << i;
    ASSERT_EQ(stamp.utcOffset(), isoLocal(local, offset).substr(19)) << "step " << i;
    ASSERT_EQ(stamp.utc(), isoUtc(utc)) << "step " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Stamps, RowStampTest,
    testing::Values(
        // Clocks forward on 03-28 and back on 10-31 at 01:00 UTC.
        StampCase{"BrusselsSpring", "Europe/Brussels", 0, {2027, 3, 28, 0, 0, 0}, 7, 2000},
        StampCase{"BrusselsAutumn", "Europe/Brussels", 0, {2027, 10, 31, 0, 0, 0}, 13, 2000},
        StampCase{"NewYorkYear", "America/New_York", 0, {2027, 1, 1, 0, 0, 0}, 3607, 9000},
        // Half an hour of daylight saving.
        StampCase{"LordHoweApril", "Australia/Lord_Howe", 0, {2027, 4, 3, 14, 0, 0}, 61, 2000},
        StampCase{"KolkataDays", "", 5.5, {1999, 12, 30, 0, 0, 0}, 86400, 800},
        StampCase{"KathmanduCenturyEnd", "", 5.75, {2099, 12, 31, 17, 0, 0}, 1, 3000},
        StampCase{"CalendarsLastDay", "", -9.5, {9999, 12, 31, 9, 30, 0}, 59, 730},
        StampCase{"CalendarsFirstDay", "", 14, {1, 1, 1, 0, 0, 0}, 61, 1400}),
    [](const testing::TestParamInfo<StampCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lc
