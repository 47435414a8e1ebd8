// The clock advance: calendar carries in both directions, the clock as a
// starting point, the fixed text forms and the ends of the calendar.

#include "classic/clock_advance.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "core/clock.h"

namespace lc {
namespace {

struct AdvanceCase {
  const char* name;
  const char* dateEntry;
  const char* timeEntry;
  float days, hours, minutes, seconds;
  const char* date;  // entries afterwards
  const char* time;
};

// Parameters print as their case names.
void PrintTo(const AdvanceCase& c, std::ostream* os) { *os << c.name; }

// The clock of every case that starts from it.
const CivilTime kClock{1999, 12, 31, 23, 59, 59};

// The entries and the four steps of a case.
struct Advance : InstantEntries, ClockStep {};

Advance stateWith(const char* date, const char* time, float days, float hours, float minutes, float seconds) {
  Advance s;
  s.dateEntry = date;
  s.timeEntry = time;
  s.dayStep = days;
  s.hourStep = hours;
  s.minuteStep = minutes;
  s.secondStep = seconds;
  return s;
}

const AdvanceCase kAdvanceCases[] = {
    {"ClockOneSecondIntoTheNewYear", "", "", 0, 0, 0, 1, "01-01-2000", "00:00:00"},
    {"CapitalCLikeEmpty", "C", "C", 0, 0, 0, 1, "01-01-2000", "00:00:00"},
    {"ClockWithNoStepBecomesExplicit", "", "", 0, 0, 0, 0, "12-31-1999", "23:59:59"},
    {"ClockTimeWithEnteredDate", "06-15-2024", "", 0, 0, 0, 1, "06-16-2024", "00:00:00"},
    {"ClockDateWithEnteredTime", "C", "08:00:00", 1, 0, 0, 0, "01-01-2000", "08:00:00"},
    {"HourIntoLeapDay", "02-28-2000", "23:30:00", 0, 1, 0, 0, "02-29-2000", "00:30:00"},
    {"CenturyWithoutLeapDay", "02-28-1900", "12:00:00", 1, 0, 0, 0, "03-01-1900", "12:00:00"},
    {"LeapDayToMarch", "02-29-2000", "12:00:00", 1, 0, 0, 0, "03-01-2000", "12:00:00"},
    {"HourBackIntoOldYear", "01-01-2000", "00:30:00", 0, -1, 0, 0, "12-31-1999", "23:30:00"},
    {"DayBackToLeapDay", "03-01-2000", "12:00:00", -1, 0, 0, 0, "02-29-2000", "12:00:00"},
    {"DayBackInCommonYear", "03-01-2001", "12:00:00", -1, 0, 0, 0, "02-28-2001", "12:00:00"},
    {"TenDaysIntoFebruary", "01-25-2024", "12:00:00", 10, 0, 0, 0, "02-04-2024", "12:00:00"},
    {"TenDaysIntoNewYear", "12-25-2024", "12:00:00", 10, 0, 0, 0, "01-04-2025", "12:00:00"},
    {"SlashesBecomeDashes", "04/12/1992", "12:00:00", 0, 0, 0, 0, "04-12-1992", "12:00:00"},
    {"ThreeDigitYearPadded", "12-31-0999", "12:00:00", 1, 0, 0, 0, "01-01-1000", "12:00:00"},
    {"OneDigitYearPadded", "01-01-0010", "12:00:00", -1, 0, 0, 0, "12-31-0009", "12:00:00"},
    {"LargestSimulationStep", "10-05-2024", "12:00:00", 0, 23, 59, 59, "10-06-2024", "11:59:59"},
    {"SecondBorrowRunsToTheDay", "03-10-2024", "00:00:05", 0, 0, 0, -10, "03-09-2024", "23:59:55"},
    {"TenMinutesOverTheHour", "07-04-2024", "09:55:00", 0, 0, 10, 0, "07-04-2024", "10:05:00"},
    {"LastSecondOfTheCalendar", "12-31-9999", "23:59:58", 0, 0, 0, 1, "12-31-9999", "23:59:59"},
    {"FirstInstantOfYearOne", "01-02-0001", "00:00:00", -1, 0, 0, 0, "01-01-0001", "00:00:00"},
    // Year 0 is a date the entry accepts, a leap year of the Gregorian rule.
    {"BackIntoYearZero", "01-01-0001", "00:00:00", -1, 0, 0, 0, "12-31-0000", "00:00:00"},
    {"LeapDayOfYearZero", "02-28-0000", "18:00:00", 0, 6, 0, 0, "02-29-0000", "00:00:00"},
    {"FirstInstantOfTheCalendar", "01-02-0000", "00:00:00", -1, 0, 0, 0, "01-01-0000", "00:00:00"},
};

class AdvanceClock : public ::testing::TestWithParam<AdvanceCase> {};

TEST_P(AdvanceClock, AdvanceClock_carriesIntoTheCalendar) {
  const AdvanceCase& c = GetParam();
  Advance s = stateWith(c.dateEntry, c.timeEntry, c.days, c.hours, c.minutes, c.seconds);
  ManualClock clock(kClock);

  ASSERT_TRUE(advanceClock(s, s, clock));
  EXPECT_EQ(s.dateEntry, c.date);
  EXPECT_EQ(s.timeEntry, c.time);
  // The steps are the caller's and stay for the next call.
  EXPECT_EQ(s.dayStep, c.days);
  EXPECT_EQ(s.secondStep, c.seconds);
}

INSTANTIATE_TEST_SUITE_P(Cases, AdvanceClock, ::testing::ValuesIn(kAdvanceCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct RangeEndCase {
  const char* name;
  const char* dateEntry;
  const char* timeEntry;
  float days, hours, minutes, seconds;
};

void PrintTo(const RangeEndCase& c, std::ostream* os) { *os << c.name; }

const RangeEndCase kRangeEndCases[] = {
    {"OneSecondPastTheLast", "12-31-9999", "23:59:59", 0, 0, 0, 1},
    {"TenDaysPastTheLast", "12-25-9999", "12:00:00", 10, 0, 0, 0},
    {"OneDayBeforeTheFirst", "01-01-0000", "00:00:00", -1, 0, 0, 0},
    {"OneHourBeforeTheFirst", "01-01-0000", "00:30:00", 0, -1, 0, 0},
    {"OneSecondBeforeTheFirst", "01-01-0000", "00:00:00", 0, 0, 0, -1},
};

class AdvanceClockRangeEnd : public ::testing::TestWithParam<RangeEndCase> {};

TEST_P(AdvanceClockRangeEnd, AdvanceClock_outsideTheCalendarKeepsTheEntries) {
  const RangeEndCase& c = GetParam();
  Advance s = stateWith(c.dateEntry, c.timeEntry, c.days, c.hours, c.minutes, c.seconds);
  ManualClock clock(kClock);

  EXPECT_FALSE(advanceClock(s, s, clock));
  EXPECT_EQ(s.dateEntry, c.dateEntry);
  EXPECT_EQ(s.timeEntry, c.timeEntry);
}

INSTANTIATE_TEST_SUITE_P(Cases, AdvanceClockRangeEnd, ::testing::ValuesIn(kRangeEndCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AdvanceClock, AdvanceClock_clockEntriesAtTheEndStayOnTheClock) {
  Advance s;
  ManualClock clock(CivilTime{9999, 12, 31, 23, 59, 59});
  s.secondStep = 1;
  EXPECT_FALSE(advanceClock(s, s, clock));
  EXPECT_EQ(s.dateEntry, "");
  EXPECT_EQ(s.timeEntry, "");
}

}  // namespace
}  // namespace lc
