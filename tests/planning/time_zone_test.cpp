// Time zones against the published rules of daylight saving: the US changes
// on the second Sunday of March and the first of November at 02:00 local
// time, the EU's on the last Sundays of March and October at 01:00 UTC,
// Lord Howe Island's by half an hour on the first Sundays of October and
// April at 02:00 local time, Sydney's on the same Sundays at 02:00 and 03:00;
// and the ISO 8601 texts of instants.

#include "planning/time_zone.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/calendar.h"
#include "core/instant.h"

namespace lc {
namespace {

using testing::HasSubstr;

constexpr long long kHour = 3600;
constexpr Seconds kHalfHour{1800};

UtcSeconds at(const CivilTime& t) { return utcOf(t); }
LocalSeconds wall(const CivilTime& t) { return localOf(t); }
// The wall clock at a UTC instant with an offset east of UTC, in seconds.
LocalSeconds shownAt(UtcSeconds utc, long long offset) {
  return LocalSeconds{utc.time_since_epoch() + Seconds{offset}};
}
long long offsetAt(const TimeZone& zone, UtcSeconds utc) { return zone.utcOffset(utc).count(); }

// ---------------------------------------------------------------------------
// Fixed offsets.

struct FixedCase {
  const char* name;
  double hours;
  long long offset;
  const char* zoneName;
};
void PrintTo(const FixedCase& c, std::ostream* os) { *os << c.name; }

class TimeZoneFixed : public testing::TestWithParam<FixedCase> {};

TEST_P(TimeZoneFixed, FixedHours_holdsItsOffsetAtEveryInstant) {
  const FixedCase& c = GetParam();
  const TimeZone zone = TimeZone::fixedHours(c.hours);
  EXPECT_EQ(zone.name(), c.zoneName);
  for (const UtcSeconds utc : {kFirstUtc, at({2027, 3, 14, 7, 0, 0}), kLastUtc}) {
    EXPECT_EQ(offsetAt(zone, utc), c.offset) << isoUtc(utc);
    EXPECT_EQ(zone.toUtc(shownAt(utc, c.offset)), utc) << isoUtc(utc);
  }
}

INSTANTIATE_TEST_SUITE_P(Offsets, TimeZoneFixed,
                         testing::Values(FixedCase{"WestEnd", -12, -12 * kHour, "UTC-12:00"},
                                         FixedCase{"EastEnd", 14, 14 * kHour, "UTC+14:00"},
                                         FixedCase{"Zero", 0, 0, "UTC+00:00"},
                                         FixedCase{"HalfHour", 5.5, 19800, "UTC+05:30"},
                                         FixedCase{"QuarterHour", 5.75, 20700, "UTC+05:45"},
                                         FixedCase{"HalfHourWest", -9.5, -34200, "UTC-09:30"}),
                         [](const testing::TestParamInfo<FixedCase>& info) { return std::string(info.param.name); });

TEST(TimeZone, FixedHours_outsideTheRangeIsRejected) {
  for (const double hours : {-12.01, 14.01, -24.0, 100.0, std::nan("")}) {
    EXPECT_THROW(TimeZone::fixedHours(hours), TimeZoneError) << hours;
  }
}

// ---------------------------------------------------------------------------
// The changes of a year, found by stepping through it in UTC half hours.

struct Change {
  CivilTime utc;
  long long offsetAfter;
};

struct YearCase {
  const char* name;
  const char* zone;
  int year;
  long long januaryOffset;
  std::vector<Change> changes;
  int repeatedHalfHours;  // wall-clock half hours shown twice in the year
};
void PrintTo(const YearCase& c, std::ostream* os) { *os << c.name; }

class TimeZoneYear : public testing::TestWithParam<YearCase> {};

TEST_P(TimeZoneYear, UtcOffset_changesOnThePublishedInstants) {
  const YearCase& c = GetParam();
  const TimeZone zone = TimeZone::named(c.zone);
  const UtcSeconds from = at({c.year, 1, 1, 0, 0, 0}), to = at({c.year + 1, 1, 1, 0, 0, 0});
  ASSERT_EQ(offsetAt(zone, from), c.januaryOffset);
  std::vector<std::pair<UtcSeconds, long long>> found;
  long long previous = c.januaryOffset;
  for (UtcSeconds utc = from; utc < to; utc += kHalfHour) {
    const long long offset = offsetAt(zone, utc);
    if (offset != previous) found.emplace_back(utc, offset);
    previous = offset;
  }
  std::vector<std::pair<UtcSeconds, long long>> expected;
  for (const Change& change : c.changes) expected.emplace_back(at(change.utc), change.offsetAfter);
  EXPECT_EQ(found, expected);
}

TEST_P(TimeZoneYear, ToUtc_ofEachWallClockTimeIsItsFirstInstant) {
  const YearCase& c = GetParam();
  const TimeZone zone = TimeZone::named(c.zone);
  const UtcSeconds from = at({c.year, 1, 1, 0, 0, 0}), to = at({c.year + 1, 1, 1, 0, 0, 0});
  int repeated = 0;
  for (UtcSeconds utc = from; utc < to; utc += kHalfHour) {
    const LocalSeconds local = zone.toLocal(utc);
    const UtcSeconds first = zone.toUtc(local);
    ASSERT_LE(first, utc) << isoUtc(utc);
    ASSERT_EQ(zone.toLocal(first), local) << isoUtc(utc);
    if (first != utc) ++repeated;
  }
  EXPECT_EQ(repeated, c.repeatedHalfHours);
}

// 2027 from the files' transitions; 2200 and 9999 from their footer rules.
INSTANTIATE_TEST_SUITE_P(
    Years, TimeZoneYear,
    testing::Values(
        YearCase{"NewYork2027", "America/New_York", 2027, -5 * kHour,
                 {{{2027, 3, 14, 7, 0, 0}, -4 * kHour}, {{2027, 11, 7, 6, 0, 0}, -5 * kHour}}, 2},
        YearCase{"NewYork2200", "America/New_York", 2200, -5 * kHour,
                 {{{2200, 3, 9, 7, 0, 0}, -4 * kHour}, {{2200, 11, 2, 6, 0, 0}, -5 * kHour}}, 2},
        YearCase{"NewYork9999", "America/New_York", 9999, -5 * kHour,
                 {{{9999, 3, 14, 7, 0, 0}, -4 * kHour}, {{9999, 11, 7, 6, 0, 0}, -5 * kHour}}, 2},
        YearCase{"Berlin2027", "Europe/Berlin", 2027, kHour,
                 {{{2027, 3, 28, 1, 0, 0}, 2 * kHour}, {{2027, 10, 31, 1, 0, 0}, kHour}}, 2},
        YearCase{"Berlin2200", "Europe/Berlin", 2200, kHour,
                 {{{2200, 3, 30, 1, 0, 0}, 2 * kHour}, {{2200, 10, 26, 1, 0, 0}, kHour}}, 2},
        YearCase{"LordHowe2027", "Australia/Lord_Howe", 2027, 11 * kHour,
                 {{{2027, 4, 3, 15, 0, 0}, 37800}, {{2027, 10, 2, 15, 30, 0}, 11 * kHour}}, 1},
        YearCase{"LordHowe2200", "Australia/Lord_Howe", 2200, 11 * kHour,
                 {{{2200, 4, 5, 15, 0, 0}, 37800}, {{2200, 10, 4, 15, 30, 0}, 11 * kHour}}, 1},
        YearCase{"Sydney2200", "Australia/Sydney", 2200, 11 * kHour,
                 {{{2200, 4, 5, 16, 0, 0}, 10 * kHour}, {{2200, 10, 4, 16, 0, 0}, 11 * kHour}}, 2},
        YearCase{"Kolkata2027", "Asia/Kolkata", 2027, 19800, {}, 0},
        YearCase{"Kiritimati2027", "Pacific/Kiritimati", 2027, 14 * kHour, {}, 0},
        YearCase{"Utc2027", "UTC", 2027, 0, {}, 0}),
    [](const testing::TestParamInfo<YearCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Offsets at single instants: before the first transition, the first
// decades of standard time, and footer rules with unusual change times.

struct OffsetCase {
  const char* name;
  const char* zone;
  CivilTime utc;
  long long offset;
};
void PrintTo(const OffsetCase& c, std::ostream* os) { *os << c.name; }

class TimeZoneOffset : public testing::TestWithParam<OffsetCase> {};

TEST_P(TimeZoneOffset, UtcOffset_isThePublishedOffset) {
  const OffsetCase& c = GetParam();
  EXPECT_EQ(offsetAt(TimeZone::named(c.zone), at(c.utc)), c.offset);
}

INSTANTIATE_TEST_SUITE_P(
    Instants, TimeZoneOffset,
    testing::Values(
        // New York's mean solar time, 4:56:02 behind Greenwich, until 1883.
        OffsetCase{"NewYorkYear1", "America/New_York", {1, 1, 1, 12, 0, 0}, -17762},
        // Standard time from 1883, daylight saving only from 1918.
        OffsetCase{"NewYork1900Winter", "America/New_York", {1900, 1, 15, 12, 0, 0}, -5 * kHour},
        OffsetCase{"NewYork1900Summer", "America/New_York", {1900, 7, 15, 12, 0, 0}, -5 * kHour},
        OffsetCase{"NewYorkLastSecond", "America/New_York", kLastInstant, -5 * kHour},
        OffsetCase{"Berlin1900", "Europe/Berlin", {1900, 7, 15, 12, 0, 0}, kHour},
        OffsetCase{"Kolkata1960", "Asia/Kolkata", {1960, 7, 1, 0, 0, 0}, 19800},
        // The Line Islands were 10 hours behind UTC until the end of 1994.
        OffsetCase{"Kiritimati1990", "Pacific/Kiritimati", {1990, 1, 1, 0, 0, 0}, -10 * kHour},
        // Israel: the Friday before the last Sunday of March, 02:00 ("M3.4.4/26").
        OffsetCase{"JerusalemBeforeFriday", "Asia/Jerusalem", {2200, 3, 27, 23, 59, 59}, 2 * kHour},
        OffsetCase{"JerusalemFriday", "Asia/Jerusalem", {2200, 3, 28, 0, 0, 0}, 3 * kHour},
        // Greenland: the last Sunday of March at -01:00 local time, 01:00 UTC.
        OffsetCase{"NuukBeforeChange", "America/Nuuk", {2200, 3, 30, 0, 59, 59}, -2 * kHour},
        OffsetCase{"NuukAfterChange", "America/Nuuk", {2200, 3, 30, 1, 0, 0}, -kHour},
        // Ireland: standard time in summer, one hour less in winter.
        OffsetCase{"DublinWinter", "Europe/Dublin", {2200, 1, 15, 12, 0, 0}, 0},
        OffsetCase{"DublinSummer", "Europe/Dublin", {2200, 7, 15, 12, 0, 0}, kHour}),
    [](const testing::TestParamInfo<OffsetCase>& info) { return std::string(info.param.name); });

// The remembered interval must never answer for an instant outside it.
TEST(TimeZone, UtcOffset_inAnyOrderAgreesWithAFreshZone) {
  const TimeZone prototype = TimeZone::named("Australia/Lord_Howe");
  std::vector<UtcSeconds> instants;
  for (UtcSeconds utc = at({2027, 1, 1, 0, 0, 0}); utc < at({2028, 1, 1, 0, 0, 0}); utc += kHalfHour) {
    instants.push_back(utc);
  }
  for (UtcSeconds utc = at({2199, 1, 1, 0, 0, 0}); utc < at({2200, 1, 1, 0, 0, 0}); utc += kHalfHour) {
    instants.push_back(utc);
  }
  std::vector<UtcSeconds> order(instants.rbegin(), instants.rend());
  for (std::size_t i = 0; i < instants.size(); ++i) order.push_back(instants[(i * 7919) % instants.size()]);
  const TimeZone zone = prototype;
  for (const UtcSeconds utc : order) {
    const TimeZone fresh = prototype;
    ASSERT_EQ(zone.utcOffset(utc), fresh.utcOffset(utc)) << isoUtc(utc);
  }
}

// ---------------------------------------------------------------------------
// Wall-clock times to UTC.

struct LocalCase {
  const char* name;
  const char* zone;
  CivilTime local;
  CivilTime utc;
};
void PrintTo(const LocalCase& c, std::ostream* os) { *os << c.name; }

class TimeZoneToUtc : public testing::TestWithParam<LocalCase> {};

TEST_P(TimeZoneToUtc, ToUtc_isTheInstantOfTheWallClock) {
  const LocalCase& c = GetParam();
  EXPECT_EQ(isoUtc(TimeZone::named(c.zone).toUtc(wall(c.local))), isoUtc(at(c.utc)));
}

INSTANTIATE_TEST_SUITE_P(
    Times, TimeZoneToUtc,
    testing::Values(
        LocalCase{"NewYorkWinter", "America/New_York", {2027, 1, 15, 21, 0, 0}, {2027, 1, 16, 2, 0, 0}},
        LocalCase{"NewYorkSummer", "America/New_York", {2027, 7, 1, 12, 0, 0}, {2027, 7, 1, 16, 0, 0}},
        LocalCase{"NewYorkBeforeGap", "America/New_York", {2027, 3, 14, 1, 59, 59}, {2027, 3, 14, 6, 59, 59}},
        LocalCase{"NewYorkAfterGap", "America/New_York", {2027, 3, 14, 3, 0, 0}, {2027, 3, 14, 7, 0, 0}},
        LocalCase{"NewYorkBeforeRepeat", "America/New_York", {2027, 11, 7, 0, 59, 59}, {2027, 11, 7, 4, 59, 59}},
        LocalCase{"NewYorkRepeatedIsEarlier", "America/New_York", {2027, 11, 7, 1, 30, 0}, {2027, 11, 7, 5, 30, 0}},
        LocalCase{"NewYorkAfterRepeat", "America/New_York", {2027, 11, 7, 2, 0, 0}, {2027, 11, 7, 7, 0, 0}},
        LocalCase{"NewYork2200Repeated", "America/New_York", {2200, 11, 2, 1, 30, 0}, {2200, 11, 2, 5, 30, 0}},
        LocalCase{"LordHoweRepeatedIsEarlier", "Australia/Lord_Howe", {2027, 4, 4, 1, 45, 0}, {2027, 4, 3, 14, 45, 0}},
        LocalCase{"LordHoweAfterRepeat", "Australia/Lord_Howe", {2027, 4, 4, 2, 0, 0}, {2027, 4, 3, 15, 30, 0}},
        LocalCase{"BerlinRepeatedIsEarlier", "Europe/Berlin", {2027, 10, 31, 2, 30, 0}, {2027, 10, 31, 0, 30, 0}},
        LocalCase{"KiritimatiNewYear", "Pacific/Kiritimati", {2027, 1, 1, 0, 0, 0}, {2026, 12, 31, 10, 0, 0}},
        LocalCase{"KolkataEvening", "Asia/Kolkata", {2027, 1, 15, 21, 0, 0}, {2027, 1, 15, 15, 30, 0}}),
    [](const testing::TestParamInfo<LocalCase>& info) { return std::string(info.param.name); });

// At the calendar's ends the instant lies outside years 1..9999 of UTC.
TEST(TimeZone, ToUtc_atTheCalendarEndsCountsPastThem) {
  EXPECT_EQ(TimeZone::named("America/New_York").toUtc(kFirstLocal), kFirstUtc + Seconds{17762});
  EXPECT_EQ(TimeZone::named("America/New_York").toUtc(kLastLocal), kLastUtc + Seconds{5 * kHour});
  EXPECT_EQ(TimeZone::named("Pacific/Kiritimati").toUtc(kLastLocal), kLastUtc - Seconds{14 * kHour});
}

struct GapCase {
  const char* name;
  const char* zone;
  CivilTime local;
  const char* message;
};
void PrintTo(const GapCase& c, std::ostream* os) { *os << c.name; }

class TimeZoneGap : public testing::TestWithParam<GapCase> {};

TEST_P(TimeZoneGap, ToUtc_ofASkippedTimeNamesTheGap) {
  const GapCase& c = GetParam();
  const TimeZone zone = TimeZone::named(c.zone);
  try {
    zone.toUtc(wall(c.local));
    FAIL() << "no error";
  } catch (const TimeZoneError& e) {
    EXPECT_STREQ(e.what(), c.message);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Gaps, TimeZoneGap,
    testing::Values(
        GapCase{"NewYorkMiddle", "America/New_York", {2027, 3, 14, 2, 30, 0},
                "02:30 does not exist on 03-14-2027 in America/New_York: the clocks go from 02:00 to 03:00"},
        GapCase{"NewYorkFirstSecond", "America/New_York", {2027, 3, 14, 2, 0, 0},
                "02:00 does not exist on 03-14-2027 in America/New_York: the clocks go from 02:00 to 03:00"},
        GapCase{"NewYork2200LastSecond", "America/New_York", {2200, 3, 9, 2, 59, 59},
                "02:59:59 does not exist on 03-09-2200 in America/New_York: the clocks go from 02:00 to 03:00"},
        GapCase{"Berlin", "Europe/Berlin", {2027, 3, 28, 2, 30, 0},
                "02:30 does not exist on 03-28-2027 in Europe/Berlin: the clocks go from 02:00 to 03:00"},
        GapCase{"LordHoweHalfHour", "Australia/Lord_Howe", {2027, 10, 3, 2, 15, 0},
                "02:15 does not exist on 10-03-2027 in Australia/Lord_Howe: the clocks go from 02:00 to 02:30"},
        GapCase{"KiribatiSkippedADay", "Pacific/Kiritimati", {1994, 12, 31, 12, 0, 0},
                "12:00 does not exist on 12-31-1994 in Pacific/Kiritimati: the clocks go from 12-31-1994 00:00 to "
                "01-01-1995 00:00"}),
    [](const testing::TestParamInfo<GapCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Names.

TEST(TimeZone, Named_keepsTheNameItWasGiven) {
  EXPECT_EQ(TimeZone::named("Europe/Berlin").name(), "Europe/Berlin");
  EXPECT_EQ(TimeZone::named("UTC").name(), "UTC");  // a link to Etc/UTC
}

TEST(TimeZone, Named_rejectsNamesThatAreNotZonesOfTheDatabase) {
  for (const char* name : {"Mars/Olympus_Mons", "", "../../etc/passwd", "/etc/passwd", "America/../../etc",
                           "America/../Europe/Berlin", "./UTC", "America//New_York", "America/New_York/", "America",
                           "zone1970.tab", "leapseconds", "Europe/Berlin\n"}) {
    try {
      TimeZone::named(name);
      ADD_FAILURE() << "accepted \"" << name << "\"";
    } catch (const TimeZoneError& e) {
      EXPECT_THAT(e.what(), HasSubstr("unknown time zone \"" + std::string(name) + "\""));
    }
  }
}

// ---------------------------------------------------------------------------
// TZif contents made here: rule forms the system's files do not use, and
// damage.

std::string bigEndian(long long value, int bytes) {
  std::string out;
  for (int i = bytes - 1; i >= 0; --i) out += static_cast<char>((static_cast<unsigned long long>(value) >> (8 * i)) & 0xff);
  return out;
}

struct TzifParts {
  char version = '2';
  std::vector<long long> transitions;  // Unix seconds
  std::vector<int> typeOfTransition;
  std::vector<long long> offsets = {0};  // one local time type each
  int leapSeconds = 0;
  std::string footer;
  // The types' abbreviations and daylight flags; "XYZ", standard time, when
  // none are given.
  std::vector<std::string> names = {};
  std::vector<bool> daylight = {};
};

std::string tzifOf(const TzifParts& p) {
  const auto header = [&](long long times, long long types, long long leaps, std::size_t chars) {
    return "TZif" + std::string(1, p.version) + std::string(15, '\0') + bigEndian(0, 4) + bigEndian(0, 4) +
           bigEndian(leaps, 4) + bigEndian(times, 4) + bigEndian(types, 4) + bigEndian(chars, 4);
  };
  std::string names = p.names.empty() ? std::string("XYZ\0", 4) : "";
  std::vector<std::size_t> nameAt(p.offsets.size(), 0);
  for (std::size_t i = 0; i < p.names.size(); ++i) {
    nameAt[i] = names.size();
    names += p.names[i] + '\0';
  }
  // An empty version 1 block ahead of the one read.
  std::string out = header(0, 0, 0, 4) + std::string(4, '\0');
  out += header(static_cast<long long>(p.transitions.size()), static_cast<long long>(p.offsets.size()), p.leapSeconds,
                names.size());
  for (const long long t : p.transitions) out += bigEndian(t, 8);
  for (const int type : p.typeOfTransition) out += static_cast<char>(type);
  for (std::size_t i = 0; i < p.offsets.size(); ++i) {
    const bool daylight = i < p.daylight.size() && p.daylight[i];
    out += bigEndian(p.offsets[i], 4) + static_cast<char>(daylight) + static_cast<char>(nameAt[i]);
  }
  out += names + std::string(static_cast<std::size_t>(p.leapSeconds) * 12, '\0');
  return out + "\n" + p.footer + "\n";
}

struct RuleCase {
  const char* name;
  const char* footer;
  CivilTime utc;
  long long offset;
};
void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }

class TimeZoneFooter : public testing::TestWithParam<RuleCase> {};

// The local time types of the rules below, standard time first, as a
// file's types hold every offset its footer names.
// file's types hold every offset its footer names; the two transitions
// before the footer takes over are to daylight saving and back to standard
// time when the rule has both.
struct FooterTypes {
  const char* footerStart;
  std::vector<long long> offsets;
  std::vector<std::string> names;
  std::vector<int> typeOfTransition;
};
const FooterTypes kFooterTypes[] = {
    {"<-03>3<-02>", {-3 * kHour, -2 * kHour}, {"-03", "-02"}, {1, 0}},
    {"EST5EDT", {-5 * kHour, -4 * kHour}, {"EST", "EDT"}, {1, 0}},
    {"<+0530>", {19815}, {"+0530"}, {0, 0}},
};

long long unixSeconds(std::chrono::sys_days day) { return day.time_since_epoch() / Seconds{1}; }

// After two transitions in year 0, the footer holds from year 1 on.
TEST_P(TimeZoneFooter, UtcOffset_followsTheFooterRule) {
  using std::chrono::year;
  const RuleCase& c = GetParam();
  TzifParts parts;
  parts.footer = c.footer;
  parts.transitions = {unixSeconds(year{0} / 6 / 1), unixSeconds(year{0} / 12 / 1)};
  for (const FooterTypes& t : kFooterTypes) {
    if (!parts.footer.starts_with(t.footerStart)) continue;
    parts.offsets = t.offsets;
    parts.names = t.names;
    parts.daylight = {false, true};
    parts.typeOfTransition = t.typeOfTransition;
  }
  const TimeZone zone = TimeZone::fromTzif("Test/Rule", tzifOf(parts));
  EXPECT_EQ(offsetAt(zone, at(c.utc)), c.offset);
}

// "Jn" counts 1..365 without February 29, so J60 is March 1 in every year;
// "n" counts 0..365 with it, so 59 is February 29 in a leap year. Changes at
// 02:00 local time of UTC-3 (05:00 UTC) and UTC-2 (04:00 UTC).
INSTANTIATE_TEST_SUITE_P(
    Rules, TimeZoneFooter,
    testing::Values(RuleCase{"JulianLeapDay", "<-03>3<-02>,J60,J300", {2028, 2, 29, 12, 0, 0}, -3 * kHour},
                    RuleCase{"JulianMarch1Leap", "<-03>3<-02>,J60,J300", {2028, 3, 1, 5, 0, 0}, -2 * kHour},
                    RuleCase{"JulianBeforeStart", "<-03>3<-02>,J60,J300", {2028, 3, 1, 4, 59, 59}, -3 * kHour},
                    RuleCase{"JulianBeforeEnd", "<-03>3<-02>,J60,J300", {2028, 10, 27, 3, 59, 59}, -2 * kHour},
                    RuleCase{"JulianEnd", "<-03>3<-02>,J60,J300", {2028, 10, 27, 4, 0, 0}, -3 * kHour},
                    RuleCase{"ZeroBasedLeapDay", "<-03>3<-02>,59,300", {2028, 2, 29, 12, 0, 0}, -2 * kHour},
                    RuleCase{"ZeroBasedCommonFeb28", "<-03>3<-02>,59,300", {2027, 2, 28, 12, 0, 0}, -3 * kHour},
                    RuleCase{"ZeroBasedCommonMarch1", "<-03>3<-02>,59,300", {2027, 3, 1, 12, 0, 0}, -2 * kHour},
                    RuleCase{"ZeroBasedLeapEnd", "<-03>3<-02>,59,300", {2028, 10, 27, 12, 0, 0}, -3 * kHour},
                    RuleCase{"ZeroBasedCommonEnd", "<-03>3<-02>,59,300", {2027, 10, 27, 12, 0, 0}, -2 * kHour},
                    RuleCase{"Year1", "<-03>3<-02>,J60,J300", {1, 6, 1, 0, 0, 0}, -2 * kHour},
                    RuleCase{"Year1January", "<-03>3<-02>,J60,J300", {1, 1, 1, 0, 0, 0}, -3 * kHour},
                    RuleCase{"DefaultDaylightOffset", "EST5EDT,M3.2.0,M11.1.0", {2027, 7, 1, 0, 0, 0}, -4 * kHour},
                    RuleCase{"SecondsInOffset", "<+0530>-5:30:15", {2027, 7, 1, 0, 0, 0}, 19815}),
    [](const testing::TestParamInfo<RuleCase>& info) { return std::string(info.param.name); });

// Transitions from the table up to the last, then the footer; the footer's
// answer must not reach back before the last transition.
TEST(TimeZone, FromTzif_footerTakesOverAfterTheLastTransition) {
  TzifParts parts;
  parts.transitions = {0};  // 01-01-1970 00:00:00 UTC
  parts.typeOfTransition = {1};
  parts.offsets = {-3 * kHour - 1234, 7 * kHour};
  parts.names = {"LMT", "+07"};
  parts.footer = "<+07>-7";
  const TimeZone zone = TimeZone::fromTzif("Test/Table", tzifOf(parts));
  EXPECT_EQ(offsetAt(zone, at({2500, 1, 1, 0, 0, 0})), 7 * kHour);
  EXPECT_EQ(offsetAt(zone, at({1969, 12, 31, 23, 59, 59})), -3 * kHour - 1234);
  EXPECT_EQ(offsetAt(zone, at({1970, 1, 1, 0, 0, 0})), 7 * kHour);
}

struct DamageCase {
  const char* name;
  TzifParts parts;
  std::size_t dropBytes;  // cut from the end
};
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class TimeZoneDamaged : public testing::TestWithParam<DamageCase> {};

TEST_P(TimeZoneDamaged, FromTzif_rejectsTheFile) {
  const DamageCase& c = GetParam();
  std::string bytes = tzifOf(c.parts);
  bytes.resize(bytes.size() - c.dropBytes);
  try {
    TimeZone::fromTzif("Test/Damaged", bytes);
    FAIL() << "no error";
  } catch (const TimeZoneError& e) {
    EXPECT_THAT(e.what(), HasSubstr("the time zone file of Test/Damaged is damaged"));
  }
}

TzifParts withFooter(const char* footer) {
  TzifParts p;
  p.footer = footer;
  return p;
}
TzifParts twoTransitions(std::vector<long long> times, std::vector<int> types) {
  TzifParts p;
  p.transitions = std::move(times);
  p.typeOfTransition = std::move(types);
  p.offsets = {0, kHour};
  return p;
}

INSTANTIATE_TEST_SUITE_P(
    Files, TimeZoneDamaged,
    testing::Values(DamageCase{"EndsInTheData", twoTransitions({0, 100}, {1, 0}), 30},
                    DamageCase{"NoFooter", withFooter("UTC0"), 6},
                    DamageCase{"UnterminatedFooter", withFooter("UTC0"), 1},
                    DamageCase{"VersionOne", TzifParts{'\0', {}, {}, {0}, 0, "UTC0"}, 0},
                    DamageCase{"LeapSeconds", TzifParts{'2', {}, {}, {0}, 1, "UTC0"}, 0},
                    DamageCase{"NoTypes", TzifParts{'2', {}, {}, {}, 0, "UTC0"}, 0},
                    DamageCase{"MissingType", twoTransitions({0, 100}, {1, 2}), 0},
                    DamageCase{"OutOfOrder", twoTransitions({100, 0}, {1, 0}), 0},
                    DamageCase{"OffsetOverADay", TzifParts{'2', {}, {}, {26 * kHour}, 0, ""}, 0},
                    DamageCase{"DaylightWithoutDates", withFooter("EST5EDT"), 0},
                    DamageCase{"ShortName", withFooter("ES5"), 0},
                    DamageCase{"NoOffset", withFooter("EST"), 0},
                    DamageCase{"MonthZero", withFooter("EST5EDT,M0.2.0,M11.1.0"), 0},
                    DamageCase{"JulianZero", withFooter("EST5EDT,J0,J300"), 0},
                    DamageCase{"TrailingText", withFooter("EST5EDT,M3.2.0,M11.1.0x"), 0}),
    [](const testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

// Transition times at the ends of 64 bits, which CCTZ may keep or refuse: a
// zone made of them answers within the calendar without overflowing.
TEST(TimeZone, FromTzif_transitionsAtTheEndsOfTime) {
  TzifParts parts = twoTransitions({std::numeric_limits<long long>::min(), std::numeric_limits<long long>::max()}, {1, 0});
  parts.names = {"AAA", "BBB"};
  try {
    const TimeZone zone = TimeZone::fromTzif("Test/Ends", tzifOf(parts));
    for (const UtcSeconds t : {kFirstUtc, at({2027, 1, 1, 0, 0, 0}), kLastUtc}) {
      const long long offset = offsetAt(zone, t);
      EXPECT_TRUE(offset == 0 || offset == kHour) << offset;
      EXPECT_EQ(zone.toUtc(zone.toLocal(t)), t);
    }
  } catch (const TimeZoneError& e) {
    EXPECT_THAT(e.what(), HasSubstr("the time zone file of Test/Ends is damaged"));
  }
}

TEST(TimeZone, FromTzif_rejectsWhatIsNotTzif) {
  std::string bytes = tzifOf(withFooter("UTC0"));
  bytes[3] = 'F';
  EXPECT_THROW(TimeZone::fromTzif("Test/Damaged", bytes), TimeZoneError);
}

// ---------------------------------------------------------------------------
// ISO 8601.

struct IsoCase {
  const char* text;
  CivilTime local;
  std::optional<long long> offset;
};
void PrintTo(const IsoCase& c, std::ostream* os) { *os << c.text; }

class TimeZoneIsoParse : public testing::TestWithParam<IsoCase> {};

TEST_P(TimeZoneIsoParse, ParseIsoInstant_readsTheFields) {
  const IsoCase& c = GetParam();
  const IsoInstant instant = parseIsoInstant(c.text);
  EXPECT_EQ(instant.local, c.local);
  const std::optional<Seconds> expected = c.offset ? std::optional(Seconds{*c.offset}) : std::nullopt;
  EXPECT_EQ(instant.utcOffsetSeconds, expected);
}

std::string testNameOf(const std::string& text) {
  std::string name;
  for (const char c : text) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name.empty() ? "Empty" : name;
}

INSTANTIATE_TEST_SUITE_P(
    Forms, TimeZoneIsoParse,
    testing::Values(IsoCase{"2027-01-15T21:00", {2027, 1, 15, 21, 0, 0}, std::nullopt},
                    IsoCase{"2027-01-15T21:00:30", {2027, 1, 15, 21, 0, 30}, std::nullopt},
                    IsoCase{"2027-01-15 21:00", {2027, 1, 15, 21, 0, 0}, std::nullopt},
                    IsoCase{"2027-01-15T21:00+01:00", {2027, 1, 15, 21, 0, 0}, 3600},
                    IsoCase{"2027-01-15T21:00:30Z", {2027, 1, 15, 21, 0, 30}, 0},
                    IsoCase{"2027-01-15 21:00-09:30", {2027, 1, 15, 21, 0, 0}, -34200},
                    IsoCase{"2027-01-15T21:00+05:30:15", {2027, 1, 15, 21, 0, 0}, 19815},
                    IsoCase{"2028-02-29T12:00", {2028, 2, 29, 12, 0, 0}, std::nullopt},
                    IsoCase{"0001-01-01T00:00", {1, 1, 1, 0, 0, 0}, std::nullopt},
                    IsoCase{"9999-12-31T23:59:59", {9999, 12, 31, 23, 59, 59}, std::nullopt}),
    [](const testing::TestParamInfo<IsoCase>& info) { return testNameOf(info.param.text); });

class TimeZoneIsoReject : public testing::TestWithParam<const char*> {};

TEST_P(TimeZoneIsoReject, ParseIsoInstant_namesTheText) {
  const std::string text = GetParam();
  try {
    parseIsoInstant(text);
    FAIL() << "accepted";
  } catch (const TimeZoneError& e) {
    EXPECT_THAT(e.what(), HasSubstr("\"" + text + "\" is not an instant"));
  }
}

INSTANTIATE_TEST_SUITE_P(Forms, TimeZoneIsoReject,
                         testing::Values("", "2027-01-15", "2027-1-15T21:00", "2027-01-15T21", "2027-01-15T2100",
                                         "2027-01-15T21:00:30.5", "2027-02-29T00:00", "2027-01-32T00:00",
                                         "2027-13-01T00:00", "0000-01-01T00:00", "2027-01-15T24:00",
                                         "2027-01-15T21:60", "2027-01-15T21:00:60", "2027-01-15T21:00+1",
                                         "2027-01-15T21:00+01", "2027-01-15T21:00+0100", "2027-01-15T21:00+24:00",
                                         "2027-01-15T21:00Zjunk", "2027/01/15 21:00", "2027-01-15t21:00",
                                         " 2027-01-15T21:00", "2027-01-15T21:00 "),
                         [](const testing::TestParamInfo<const char*>& info) { return testNameOf(info.param); });

struct IsoOutCase {
  CivilTime local;
  long long offset;
  const char* text;
};

// Each text read back gives the instant and offset it was made of.
TEST(TimeZoneIso, IsoLocal_printsTheOffsetAndReadsBack) {
  const IsoOutCase cases[] = {
      {{2027, 1, 15, 21, 0, 0}, 3600, "2027-01-15T21:00:00+01:00"},
      {{2027, 1, 15, 21, 0, 0}, 0, "2027-01-15T21:00:00+00:00"},
      {{2027, 1, 15, 21, 0, 5}, -34200, "2027-01-15T21:00:05-09:30"},
      {{2027, 1, 15, 21, 0, 0}, 19815, "2027-01-15T21:00:00+05:30:15"},
      {{2027, 1, 15, 21, 0, 0}, -19815, "2027-01-15T21:00:00-05:30:15"},
      {{1, 1, 1, 0, 0, 0}, -12 * kHour, "0001-01-01T00:00:00-12:00"},
      {kLastInstant, 14 * kHour, "9999-12-31T23:59:59+14:00"},
  };
  for (const IsoOutCase& c : cases) {
    const std::string text = isoLocal(wall(c.local), Seconds{c.offset});
    EXPECT_EQ(text, c.text);
    const IsoInstant back = parseIsoInstant(text);
    EXPECT_EQ(back.local, c.local) << text;
    EXPECT_EQ(back.utcOffsetSeconds, Seconds{c.offset}) << text;
  }
}

TEST(TimeZoneIso, IsoUtc_endsInZ) {
  EXPECT_EQ(isoUtc(at({2027, 1, 15, 20, 0, 0})), "2027-01-15T20:00:00Z");
  EXPECT_EQ(isoUtc(kFirstUtc), "0001-01-01T00:00:00Z");
  EXPECT_EQ(isoUtc(kLastUtc), "9999-12-31T23:59:59Z");
}

}  // namespace
}  // namespace lc
