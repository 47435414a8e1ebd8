// The table's integer clock against the calculator's clock advance on texts:
// the same instants step after step, and the same stop at the calendar's end;
// and a clock started partway agrees with one advanced there.

#include <gtest/gtest.h>

#include <string>

#include "core/calendar.h"
#include "planning/table_clock.h"
#include "core/clock.h"
#include "classic/clock_advance.h"

namespace lc {
namespace {

struct ClockCase {
  const char* name;
  const char* date;  // "mm-dd-yyyy"
  const char* time;  // "hh:mm:ss"
  int hours, minutes, seconds;
  bool wholeDay;  // 24:00:00
  int steps;
};
void PrintTo(const ClockCase& c, std::ostream* os) { *os << c.name; }

class TableClockTest : public testing::TestWithParam<ClockCase> {};

TEST_P(TableClockTest, Advance_matchesTheClockAdvanceOnTexts) {
  const ClockCase& c = GetParam();
  CivilTime from;
  ASSERT_TRUE(parseCivilTime(c.date, c.time, from));
  const Seconds stepSeconds{c.wholeDay ? 86400 : c.hours * 3600 + c.minutes * 60 + c.seconds};
  TableClock table(from, stepSeconds);
  InstantEntries texts{c.date, c.time};
  const ClockStep step{c.wholeDay ? 1.0f : 0.0f, static_cast<float>(c.hours), static_cast<float>(c.minutes),
                       static_cast<float>(c.seconds)};
  ManualClock clock(from);  // never read: the entries hold explicit texts
  for (int i = 0; i < c.steps; ++i) {
    ASSERT_EQ(table.dateText(), texts.dateEntry) << "step " << i;
    ASSERT_EQ(table.timeText(), texts.timeEntry) << "step " << i;
    const bool moved = advanceClock(texts, step, clock);
    ASSERT_EQ(table.advance(), moved) << "step " << i << " from " << texts.dateEntry << " " << texts.timeEntry;
    if (!moved) return;
  }
}

// A chunk of a table starts its own clock at --from + i steps: the texts
// must be written there, not kept from an earlier day, and its next step
// must be the one the clock advanced from --from takes.
TEST_P(TableClockTest, StartedAtAnyStep_showsTheInstantTheAdvancedClockReaches) {
  const ClockCase& c = GetParam();
  CivilTime from;
  ASSERT_TRUE(parseCivilTime(c.date, c.time, from));
  const Seconds stepSeconds{c.wholeDay ? 86400 : c.hours * 3600 + c.minutes * 60 + c.seconds};
  TableClock advanced(from, stepSeconds);
  for (long long i = 0; i < c.steps; ++i) {
    TableClock started(civilOf(localOf(from) + i * stepSeconds), stepSeconds);
    ASSERT_EQ(started.seconds(), advanced.seconds()) << "step " << i;
    ASSERT_EQ(started.dateText(), advanced.dateText()) << "step " << i;
    ASSERT_EQ(started.timeText(), advanced.timeText()) << "step " << i;
    const bool moved = advanced.advance();
    ASSERT_EQ(started.advance(), moved) << "step " << i;
    ASSERT_EQ(started.dateText(), advanced.dateText()) << "step " << i << " on";
    ASSERT_EQ(started.timeText(), advanced.timeText()) << "step " << i << " on";
    if (!moved) return;
  }
}

// Leap days of ordinary, century and 400-year leap years, month and year
// ends, steps that drift through every time of day, and the calendar's end.
INSTANTIATE_TEST_SUITE_P(
    Steps, TableClockTest,
    testing::Values(ClockCase{"MinutesOverALeapDay", "02-28-2024", "23:00:00", 0, 1, 0, false, 3000},
                    ClockCase{"SecondsOverAYearEnd", "12-31-1999", "23:58:30", 0, 0, 1, false, 200},
                    ClockCase{"OddStepFrom1600", "02-27-1600", "13:07:11", 7, 13, 29, false, 20000},
                    ClockCase{"AlmostADayOverCenturies", "02-27-1899", "00:00:00", 23, 59, 59, false, 80000},
                    ClockCase{"WholeDaysFromTheFirstYear", "01-01-0001", "21:00:00", 0, 0, 0, true, 4000},
                    ClockCase{"WholeDaysOver1900And2000", "02-27-1900", "12:00:00", 0, 0, 0, true, 40000},
                    ClockCase{"WholeDaysToTheCalendarEnd", "12-20-9999", "03:00:00", 0, 0, 0, true, 20},
                    ClockCase{"SecondsToTheCalendarEnd", "12-31-9999", "23:59:00", 0, 0, 1, false, 100},
                    ClockCase{"HoursToTheCalendarEnd", "12-30-9999", "01:30:00", 5, 0, 0, false, 100}),
    [](const testing::TestParamInfo<ClockCase>& info) { return std::string(info.param.name); });

TEST(TableClock, Advance_pastTheLastInstantKeepsTheInstant) {
  TableClock table(kLastInstant, Seconds{1});
  EXPECT_FALSE(table.advance());
  EXPECT_EQ(table.dateText(), "12-31-9999");
  EXPECT_EQ(table.timeText(), "23:59:59");
  EXPECT_EQ(table.seconds(), kLastLocal);
}

}  // namespace
}  // namespace lc
