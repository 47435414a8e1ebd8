#include "headless/headless_display.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "headless/headless_run.h"
#include "headless/stop_run.h"

namespace lc {
namespace {

TEST(HeadlessDisplay, EndOfPass_movesTheClockOnByTheTickWithCarries) {
  ManualClock clock(CivilTime{1999, 12, 31, 23, 59, 30});
  HeadlessDisplay display(clock, 20, 100);
  display.endOfPass();
  EXPECT_EQ(clock.now(), (CivilTime{1999, 12, 31, 23, 59, 50}));
  display.endOfPass();
  EXPECT_EQ(clock.now(), (CivilTime{2000, 1, 1, 0, 0, 10}));
  EXPECT_EQ(display.passes(), 2);
}

TEST(HeadlessDisplay, EndOfPass_withoutTick_leavesTheClockStanding) {
  const CivilTime start{2024, 4, 12, 21, 0, 0};
  ManualClock clock(start);
  HeadlessDisplay display(clock, 0, 100);
  for (int i = 0; i < 10; ++i) display.endOfPass();
  EXPECT_EQ(clock.now(), start);
}

TEST(HeadlessDisplay, EndOfPass_stopsAtTheEndOfTheLastPassAllowed) {
  for (const long long maxPasses : {1LL, 3LL}) {
    ManualClock clock(CivilTime{});
    HeadlessDisplay display(clock, 1, maxPasses);
    for (long long pass = 1; pass < maxPasses; ++pass) ASSERT_NO_THROW(display.endOfPass()) << "pass " << pass;
    try {
      display.endOfPass();
      FAIL() << "no stop after " << maxPasses << " passes";
    } catch (const StopRun& stop) {
      EXPECT_EQ(stop.reason, StopRun::Reason::MaxPasses);
    }
    EXPECT_EQ(display.passes(), maxPasses);
  }
}

TEST(HeadlessDisplay, TitleStepsAndAboutScreen_neitherCountAsPassesNorTick) {
  const CivilTime start{2024, 4, 12, 21, 0, 0};
  ManualClock clock(start);
  HeadlessDisplay display(clock, 5, 1001);
  for (int i = 0; i < 1000; ++i) display.endOfTitleStep();
  display.holdAboutScreen();
  EXPECT_EQ(display.passes(), 0);
  EXPECT_EQ(clock.now(), start);
}

// A script that pauses on the title for longer than the limit must not keep
// the run going for ever; the passes of the main loop keep their own count.
TEST(HeadlessDisplay, EndOfTitleStep_stopsAtTheLimitApartFromThePasses) {
  ManualClock clock(CivilTime{});
  HeadlessDisplay display(clock, 0, 3);
  display.endOfPass();
  display.endOfPass();
  ASSERT_NO_THROW(display.endOfTitleStep());
  ASSERT_NO_THROW(display.endOfTitleStep());
  try {
    display.endOfTitleStep();
    FAIL() << "no stop after 3 title steps";
  } catch (const StopRun& stop) {
    EXPECT_EQ(stop.reason, StopRun::Reason::MaxPasses);
  }
  EXPECT_EQ(display.passes(), 2);
}

struct ClockReadingCase {
  const char* name;
  const char* text;
  bool valid;
};

void PrintTo(const ClockReadingCase& c, std::ostream* os) { *os << c.name; }

class ClockReading : public testing::TestWithParam<ClockReadingCase> {};

TEST_P(ClockReading, ParseClockReading_takesDateBlankTime) {
  CivilTime t{1, 1, 1, 1, 1, 1};
  EXPECT_EQ(parseClockReading(GetParam().text, t), GetParam().valid) << GetParam().text;
  const CivilTime expected = GetParam().valid ? CivilTime{1992, 4, 12, 21, 5, 9} : CivilTime{1, 1, 1, 1, 1, 1};
  EXPECT_EQ(t, expected) << "a rejected reading leaves the time as it was";
}

INSTANTIATE_TEST_SUITE_P(Texts, ClockReading,
                         testing::Values(ClockReadingCase{"DateBlankTime", "04-12-1992 21:05:09", true},
                                         ClockReadingCase{"TwoBlanks", "04-12-1992  21:05:09", false},
                                         ClockReadingCase{"LetterBetween", "04-12-1992T21:05:09", false},
                                         ClockReadingCase{"DateOnly", "04-12-1992", false},
                                         ClockReadingCase{"TrailingBlank", "04-12-1992 21:05:09 ", false},
                                         ClockReadingCase{"YearFirst", "1992-04-12 21:05:09", false},
                                         ClockReadingCase{"NoSuchDay", "04-31-1992 21:05:09", false},
                                         ClockReadingCase{"NoSuchHour", "04-12-1992 24:05:09", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lc
