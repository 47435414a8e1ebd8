#include "classic/julian_date.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine_state.h"

namespace lc {
namespace {

struct ParsedTexts {
  const char* date;
  const char* time;
  float year, month, day, hours;
};

const ParsedTexts kParsed[] = {
    {"04-12-1992", "21:00:00", 1992, 4, 12, 21.0f},
    {"04/12/1992", "21:00:00", 1992, 4, 12, 21.0f},
    {"01-01-0001", "00:00:00", 1, 1, 1, 0.0f},
    {"08-09-0010", "07:08:09", 10, 8, 9, static_cast<float>(7 + 8 / 60.0 + 9 / 3600.0)},
    {"12-31-9999", "23:59:59", 9999, 12, 31, static_cast<float>(23 + 59 / 60.0 + 59 / 3600.0)},
    {"10-15-1995", "20:30:00", 1995, 10, 15, 20.5f},
};

std::ostream& operator<<(std::ostream& os, const ParsedTexts& p) { return os << p.date << " " << p.time; }

class ParseWorkingInstant : public testing::TestWithParam<ParsedTexts> {};

TEST_P(ParseWorkingInstant, Parse_readsFixedPositions) {
  const ParsedTexts& p = GetParam();
  const CalendarFields s = parseWorkingInstant(p.date, p.time);
  EXPECT_EQ(s.year, p.year);
  EXPECT_EQ(s.month, p.month);
  EXPECT_EQ(s.day, p.day);
  // The hours are summed in double and rounded once to single precision.
  EXPECT_EQ(s.hours, p.hours);
}

INSTANTIATE_TEST_SUITE_P(Texts, ParseWorkingInstant, testing::ValuesIn(kParsed));

double julianDayOf(const char* date, const char* time, float zone = 0) {
  return computeJulianDate(parseWorkingInstant(date, time), zone).julianDay;
}

struct DayStep {
  const char* earlier;
  const char* later;
  double days;
};

// Each pair at the same time of day; the difference of the Julian dates is a
// whole number of days, exact in double precision.
const DayStep kDaySteps[] = {
    {"02-29-2000", "03-01-2000", 1},  // the leap day counts from March on
    {"02-28-2000", "03-01-2000", 2},   {"02-28-1600", "03-01-1600", 2},
    {"02-28-1900", "03-01-1900", 1},  // centuries not divisible by 400 are common years
    {"02-28-2100", "03-01-2100", 1},   {"02-28-1996", "03-01-1996", 2},
    {"02-28-1995", "03-01-1995", 1},   {"12-31-1999", "01-01-2000", 1},
    {"01-31-2000", "02-01-2000", 1},   {"01-01-1999", "01-01-2000", 365},
    {"01-01-2000", "01-01-2001", 366}, {"01-01-1900", "01-01-1901", 365},
    {"01-01-0001", "01-01-0002", 365}, {"01-01-0004", "01-01-0005", 366},
    {"10-04-1582", "10-15-1582", 11},  // no calendar switch: the Gregorian rule holds throughout
    {"01-01-2000", "12-31-2000", 365}, {"01-01-9999", "12-31-9999", 364},
};

std::ostream& operator<<(std::ostream& os, const DayStep& d) { return os << d.earlier << " to " << d.later; }

class JulianDayStep : public testing::TestWithParam<DayStep> {};

TEST_P(JulianDayStep, ComputeJulianDate_countsCalendarDays) {
  const DayStep& d = GetParam();
  for (const char* time : {"00:00:00", "13:45:30"}) {
    EXPECT_EQ(julianDayOf(d.later, time) - julianDayOf(d.earlier, time), d.days) << d.earlier << " " << time;
  }
}

INSTANTIATE_TEST_SUITE_P(CalendarPairs, JulianDayStep, testing::ValuesIn(kDaySteps));

struct KnownDate {
  const char* date;
  const char* time;
  double standardJulianDay;  // the astronomers' value of the same UT instant
};

// Every Julian date of the program lies 0.005941358 day above the standard
// one of the same instant.
const KnownDate kKnownDates[] = {
    {"01-01-2000", "12:00:00", 2451545.0},  {"10-15-1582", "00:00:00", 2299160.5},
    {"10-10-1582", "00:00:00", 2299155.5},  {"01-01-0001", "00:00:00", 1721425.5},
    {"03-01-2000", "06:00:00", 2451604.75},
};

std::ostream& operator<<(std::ostream& os, const KnownDate& k) { return os << k.date << " " << k.time; }

class KnownJulianDay : public testing::TestWithParam<KnownDate> {};

TEST_P(KnownJulianDay, ComputeJulianDate_carriesTheProgramsOffset) {
  const KnownDate& k = GetParam();
  EXPECT_NEAR(julianDayOf(k.date, k.time) - k.standardJulianDay, 0.005941358, 1e-9) << k.date;
}

INSTANTIATE_TEST_SUITE_P(Dates, KnownJulianDay, testing::ValuesIn(kKnownDates));

TEST(ComputeJulianDate, ComputeJulianDate_slashSeparatorsGiveTheSameNumbers) {
  EXPECT_EQ(julianDayOf("04/12/1992", "21:00:00", 2), julianDayOf("04-12-1992", "21:00:00", 2));
}

struct ZoneCase {
  float zone;
  const char* date;
  float utDay;  // the day of the month left behind, fraction included
};

const ZoneCase kZones[] = {
    {8, "01-01-2000", static_cast<float>(1 - 8 / 24.0)},    // east: the UT day falls below 1, not normalised
    {-5, "01-31-2000", static_cast<float>(31 + 5 / 24.0)},  // west: beyond the month's length
    {0, "06-15-2000", 15.0f},
    {12, "03-01-2000", 0.5f},
    {-12.5f, "12-31-1999", static_cast<float>(31 + 12.5 / 24)},
};

std::ostream& operator<<(std::ostream& os, const ZoneCase& z) { return os << z.date << " zone " << z.zone; }

class UtDay : public testing::TestWithParam<ZoneCase> {};

TEST_P(UtDay, ComputeJulianDate_leavesTheUtDayInDay) {
  const ZoneCase& z = GetParam();
  EXPECT_EQ(computeJulianDate(parseWorkingInstant(z.date, "02:00:00"), z.zone).utDay, z.utDay);
  // The whole chain leaves the UT day in its calendar fields.
  EXPECT_EQ(test::engineAt({z.date, "02:00:00", z.zone}).day, z.utDay);
}

INSTANTIATE_TEST_SUITE_P(Zones, UtDay, testing::ValuesIn(kZones));

TEST(ComputeJulianDate, ComputeJulianDate_zoneEastIsTheEarlierUtInstant) {
  // 02:00 at eight hours east is 18:00 UT of the day before; the UT day is
  // kept in single precision, so the two agree only to its rounding.
  EXPECT_NEAR(julianDayOf("01-01-2000", "02:00:00", 8), julianDayOf("12-31-1999", "18:00:00", 0), 1e-7);
  EXPECT_NEAR(julianDayOf("12-31-1999", "19:00:00", -5), julianDayOf("01-01-2000", "00:00:00", 0), 1e-6);
}

TEST(ComputeJulianDate, ComputeJulianDate_centuriesFromTheEpoch) {
  const JulianDate s = computeJulianDate(parseWorkingInstant("01-01-2100", "12:00:00"), 0);
  // 36525 days to 2100 January 1.5, plus the program's offset.
  const double t = 1 + 0.005941358 / 36525;
  EXPECT_NEAR(s.centuries, t, 1e-12);
  EXPECT_NEAR(s.centuriesSquared, t * t, 1e-12);
}

}  // namespace
}  // namespace lc
