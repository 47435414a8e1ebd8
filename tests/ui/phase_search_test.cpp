// The search for the next principal phases: the printed date and hour, the
// list against published phase times and against a plain 10-minute scan,
// the first phase after starts just short of 360 and 270, and the dialog on
// the screen, abandoned by a key or cut short by the end of the calendar.

#include "classic/phase_search.h"
#include "ui/phase_search_dialog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "classic/engine.h"
#include "core/clock.h"
#include "support/dialog_rig.h"

namespace lc {
namespace {

constexpr int kEsc = 27;
constexpr int kEnter = 13;

// The phase measure of an instant, as the main loop leaves it for the search.
float measureAt(const AppState& base, const std::string& date, const std::string& time) {
  return evaluate(CivilInstant{date, time, base.timeZone}).phaseMeasure;
}

// The engine as the search asks it, in the zone of the state.
PhaseMeasureOf engineOf(const AppState& s) {
  return [zone = s.timeZone](const std::string& date, const std::string& time) {
    return phaseMeasureAt(CivilInstant{date, time, zone});
  };
}

CivilTime civil(const std::string& date, const std::string& time) {
  CivilTime t;
  if (!parseCivilTime(date, time, t)) ADD_FAILURE() << "not an instant: " << date << " " << time;
  return t;
}

// Minutes since 0001-01-01 00:00 of the proleptic Gregorian calendar.
long long minutesOf(const CivilTime& t) {
  const long long y = t.year - (t.month <= 2 ? 1 : 0);
  const long long era = y / 400;
  const long long yearOfEra = y - era * 400;
  const long long dayOfYear = (153 * (t.month + (t.month > 2 ? -3 : 9)) + 2) / 5 + t.day - 1;
  const long long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  const long long days = era * 146097 + dayOfEra;
  return (days * 24 + t.hour) * 60 + t.minute;
}

long long minutesOf(const FoundPhase& p) { return minutesOf(civil(p.dateText, p.timeText)); }

// The search from the instant of the entries, with the phase measure that the
// main loop would have shown there.
struct PhaseList {
  std::vector<FoundPhase> phases;
  PhaseListEnd end = PhaseListEnd::Complete;
};

PhaseList listFrom(AppState& s, Clock& clock, const std::string& date, const std::string& time) {
  s.dateEntry = date;
  s.timeEntry = time;
  s.phaseMeasure = measureAt(s, date, time);
  PhaseList list;
  PhaseSearchHooks hooks;
  hooks.found = [&](int line, const FoundPhase& p) {
    EXPECT_EQ(line, static_cast<int>(list.phases.size()) + 1);
    list.phases.push_back(p);
  };
  list.end = findNextPhases(engineOf(s), s, s.phaseMeasure, clock, 12, hooks);
  return list;
}

AppState tablesAtGreenwich() {
  AppState s;
  initialiseTables(s);
  s.timeZone = 0;
  return s;
}

// --- The printed date and hour ---------------------------------------------

struct PrintedCase {
  const char* date;
  const char* time;
  float target;
  const char* dateText;
  const char* hourText;
};

TEST(PhaseAt, PhaseAt_roundsTheHourAndCarriesIntoTheCalendar) {
  const PrintedCase cases[] = {
      {"03-25-2024", "14:37:00", 90, "    Full Moon:  March 25, 2024", "at 14h"},
      {"03-25-2024", "15:34:00", 180, " Last Quarter:  March 25, 2024", "at 16h"},
      {"03-25-2024", "22:41:00", 270, "     New Moon:  March 25, 2024", "at 23h"},
      {"03-25-2024", "23:45:00", 360, "First Quarter:  March 26, 2024", "at 0h"},
      {"03-25-2024", "14:30:00", 90, "    Full Moon:  March 25, 2024", "at 14h"},  // a half goes to the even hour
      {"03-25-2024", "13:39:59", 90, "    Full Moon:  March 25, 2024", "at 14h"},
      {"03-25-2024", "13:29:59", 90, "    Full Moon:  March 25, 2024", "at 13h"},
      {"03-25-2024", "00:05:00", 90, "    Full Moon:  March 25, 2024", "at 0h"},
      {"02-28-2024", "23:50:00", 90, "    Full Moon:  February 29, 2024", "at 0h"},
      {"02-28-2023", "23:50:00", 90, "    Full Moon:  March 1, 2023", "at 0h"},
      {"02-28-1900", "23:40:00", 90, "    Full Moon:  March 1, 1900", "at 0h"},
      {"01-31-2024", "23:40:00", 270, "     New Moon:  February 1, 2024", "at 0h"},
      {"12-31-2024", "23:55:00", 270, "     New Moon:  January 1, 2025", "at 0h"},
      {"09-30-2024", "23:30:00", 360, "First Quarter:  October 1, 2024", "at 0h"},  // 23.5 goes to 24
      {"09-30-2024", "12:00:00", 360, "First Quarter:  September 30, 2024", "at 12h"},  // the longest line
      {"07-04-0076", "08:10:00", 180, " Last Quarter:  July 4,   76", "at 8h"},
  };
  for (const PrintedCase& c : cases) {
    const FoundPhase p = phaseAt(c.target, c.date, c.time);
    EXPECT_EQ(phaseDateText(p), c.dateText) << c.date << " " << c.time;
    EXPECT_EQ(phaseHourText(p), c.hourText) << c.date << " " << c.time;
    // The result text always ends before the hour's column.
    EXPECT_LE(phaseDateText(p).size(), 36u);
  }
}

// --- The list against published phase times --------------------------------

struct PublishedPhase {
  const char* startDate;  // a day or two before the phase, 00:00 or 12:00 UT
  const char* startTime;
  float target;
  CivilTime ut;  // the published time of the phase
};

// Eclipses give the best-known times; the new moons are approached from
// starting measures above 238, where a 10-day step crosses 270 and 360.
const PublishedPhase kPublished[] = {
    {"05-26-1900", "12:00:00", 270, {1900, 5, 28, 14, 53, 0}},
    {"07-09-1991", "12:00:00", 270, {1991, 7, 11, 19, 6, 0}},
    {"08-09-1999", "12:00:00", 270, {1999, 8, 11, 11, 8, 0}},
    {"01-19-2000", "00:00:00", 90, {2000, 1, 21, 4, 40, 0}},
    {"08-19-2017", "12:00:00", 270, {2017, 8, 21, 18, 30, 0}},
    {"07-25-2018", "00:00:00", 90, {2018, 7, 27, 20, 20, 0}},
    {"11-06-2022", "00:00:00", 90, {2022, 11, 8, 11, 2, 0}},
    {"03-23-2024", "00:00:00", 90, {2024, 3, 25, 7, 0, 0}},
    {"03-31-2024", "00:00:00", 180, {2024, 4, 2, 3, 15, 0}},
    {"04-06-2024", "18:00:00", 270, {2024, 4, 8, 18, 21, 0}},
    {"04-14-2024", "12:00:00", 360, {2024, 4, 15, 19, 13, 0}},
    {"08-10-2045", "12:00:00", 270, {2045, 8, 12, 17, 42, 0}},
};

// The search settles a phase at most 10 minutes after the engine's moment of
// it; the low-precision series and the whole-degree test for waxing put that
// moment up to about an hour and a quarter off the published time.
constexpr long long kPublishedToleranceMinutes = 120;

TEST(FindNextPhases, FindNextPhases_firstPhaseMatchesPublishedTimes) {
  AppState s = tablesAtGreenwich();
  ManualClock clock(CivilTime{});
  long long worst = 0;
  std::string worstCase;
  for (const PublishedPhase& c : kPublished) {
    const PhaseList list = listFrom(s, clock, c.startDate, c.startTime);
    ASSERT_FALSE(list.phases.empty());
    const FoundPhase& first = list.phases.front();
    EXPECT_EQ(first.target, c.target) << c.startDate;
    const long long error = minutesOf(first) - minutesOf(c.ut);
    EXPECT_LE(std::llabs(error), kPublishedToleranceMinutes)
        << c.startDate << ": found " << first.dateText << " " << first.timeText << ", off by " << error << " min";
    if (std::llabs(error) > std::llabs(worst)) {
      worst = error;
      worstCase = first.dateText + " " + first.timeText;
    }
  }
  std::printf("worst difference from the published phase times: %+lld min (%s), tolerance %lld min\n", worst,
              worstCase.c_str(), kPublishedToleranceMinutes);
}

// --- Order, spacing and a plain scan ---------------------------------------

struct ListCase {
  const char* name;
  const char* date;
  const char* time;
  float firstTarget;            // the phase the list must begin with
  float measureFrom, measureTo;  // the starting measure lies in this window
};

// Parameters print as their case names.
void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }

// The windows above 328 (target 360) and above 238 (target 270) are those
// where the first 10-day step carries the measure past 360.
const ListCase kListCases[] = {
    {"NewYear1900", "01-01-1900", "00:00:00", 270, 238, 270},
    {"NearFirstQuarter1900", "01-07-1900", "12:00:00", 360, 328, 360},
    {"Summer1950", "07-04-1950", "12:00:00", 180, 90, 180},
    {"BeforeTheEclipse2024", "04-06-2024", "18:00:00", 270, 238, 270},
    {"HoursBeforeNewMoon2024", "04-08-2024", "12:00:00", 270, 260, 270},
    {"DayBeforeFirstQuarter2024", "04-14-2024", "12:00:00", 360, 328, 360},
    {"HoursBeforeFirstQuarter2024", "04-15-2024", "12:00:00", 360, 350, 360},
    {"Waxing2024", "03-20-2024", "00:00:00", 90, 0, 90},
    {"Christmas2099", "12-25-2099", "06:00:00", 90, 0, 90},
    {"NearFirstQuarter2100", "03-18-2100", "12:00:00", 360, 328, 360},
    {"Summer2100", "06-30-2100", "00:00:00", 270, 180, 270},
};

float nextTarget(float target) { return target == 360 ? 90 : target + 90; }

// How far the measure lies past the target, within half a circle.
float pastTarget(float measure, float target) {
  float d = measure - target;
  if (d <= -180) d += 360;
  if (d > 180) d -= 360;
  return d;
}

// The phases as a scan in 10-minute steps from the start finds them: the
// first instant of the search's own grid at which the measure has reached
// each target in turn.
std::vector<std::string> scannedPhases(const AppState& s, const std::string& date, const std::string& time,
                                       float target, int count) {
  ManualClock scan(civil(date, time));
  std::vector<std::string> found;
  while (static_cast<int>(found.size()) < count) {
    scan.advanceSeconds(600);
    const CivilTime t = scan.now();
    if (pastTarget(measureAt(s, dateTextOf(t), timeTextOf(t)), target) >= 0) {
      found.push_back(dateTextOf(t) + " " + timeTextOf(t));
      target = nextTarget(target);
    }
  }
  return found;
}

class PhaseList12 : public ::testing::TestWithParam<ListCase> {};

TEST_P(PhaseList12, FindNextPhases_beginsWithTheNextPhaseAndKeepsOrder) {
  const ListCase& c = GetParam();
  AppState s = tablesAtGreenwich();
  ManualClock clock(CivilTime{});
  const float start = measureAt(s, c.date, c.time);
  ASSERT_GT(start, c.measureFrom);
  ASSERT_LT(start, c.measureTo);

  const PhaseList list = listFrom(s, clock, c.date, c.time);
  ASSERT_EQ(list.end, PhaseListEnd::Complete);
  ASSERT_EQ(list.phases.size(), 12u);
  EXPECT_EQ(s.dateEntry, c.date);
  EXPECT_EQ(s.timeEntry, c.time);

  // The first phase is the one the measure reaches next: within a quarter
  // of the measure's circle, so at most about 8.5 days away.
  const long long startMinute = minutesOf(civil(c.date, c.time));
  const double firstDays = (minutesOf(list.phases[0]) - startMinute) / 1440.0;
  EXPECT_GT(firstDays, 0);
  EXPECT_LT(firstDays, 8.5);

  float target = c.firstTarget;
  for (std::size_t i = 0; i < list.phases.size(); ++i) {
    EXPECT_EQ(list.phases[i].target, target) << "line " << i + 1;
    target = nextTarget(target);
    if (i == 0) continue;
    const double days = (minutesOf(list.phases[i]) - minutesOf(list.phases[i - 1])) / 1440.0;
    EXPECT_GT(days, 6.5) << "line " << i + 1 << " " << list.phases[i].dateText;
    EXPECT_LT(days, 8.5) << "line " << i + 1 << " " << list.phases[i].dateText;
  }

  const std::vector<std::string> scanned = scannedPhases(s, c.date, c.time, c.firstTarget, 12);
  for (std::size_t i = 0; i < scanned.size(); ++i)
    EXPECT_EQ(list.phases[i].dateText + " " + list.phases[i].timeText, scanned[i]) << "line " << i + 1;
}

INSTANTIATE_TEST_SUITE_P(Starts, PhaseList12, ::testing::ValuesIn(kListCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FindNextPhases, FindNextPhases_localZoneMovesTheListByItsHours) {
  AppState s = tablesAtGreenwich();
  ManualClock clock(CivilTime{});
  const PhaseList utc = listFrom(s, clock, "03-20-2024", "00:00:00");
  s.timeZone = 10;  // the same instants, ten hours ahead on the wall clock
  const PhaseList local = listFrom(s, clock, "03-20-2024", "10:00:00");
  ASSERT_EQ(utc.phases.size(), local.phases.size());
  for (std::size_t i = 0; i < utc.phases.size(); ++i)
    EXPECT_NEAR(minutesOf(local.phases[i]) - minutesOf(utc.phases[i]), 600, 10) << "line " << i + 1;
}

TEST(FindNextPhases, FindNextPhases_endOfTheCalendarEndsTheList) {
  AppState s = tablesAtGreenwich();
  ManualClock clock(CivilTime{});
  const PhaseList list = listFrom(s, clock, "12-01-9999", "00:00:00");
  EXPECT_EQ(list.end, PhaseListEnd::RangeEnd);
  ASSERT_FALSE(list.phases.empty());
  EXPECT_LT(list.phases.size(), 12u);
  for (const FoundPhase& p : list.phases) EXPECT_EQ(p.year, 9999) << p.dateText;
  EXPECT_EQ(s.dateEntry, "12-01-9999");
  EXPECT_EQ(s.timeEntry, "00:00:00");
}

TEST(FindNextPhases, FindNextPhases_yearZeroIsInTheCalendar) {
  // The date entry accepts year 0; the list from its first days is complete
  // and stays in that year.
  AppState s = tablesAtGreenwich();
  ManualClock clock(CivilTime{});
  s.dateEntry = "01-01-0000";
  s.timeEntry = "00:00:00";
  s.phaseMeasure = measureAt(s, s.dateEntry, s.timeEntry);
  std::vector<FoundPhase> phases;
  PhaseSearchHooks hooks;
  hooks.found = [&](int, const FoundPhase& p) { phases.push_back(p); };
  EXPECT_EQ(findNextPhases(engineOf(s), s, s.phaseMeasure, clock, 12, hooks), PhaseListEnd::Complete);
  ASSERT_EQ(phases.size(), 12u);
  for (const FoundPhase& p : phases) EXPECT_EQ(p.year, 0) << p.dateText;
  EXPECT_EQ(s.dateEntry, "01-01-0000");
}

// The trial instants of every phase, as the steps between them in minutes:
// 10 days forward, then a day back at a time, 10 hours forward, an hour back,
// 10 minutes forward, each stage at least once and for no longer than the
// stage before it leaves room for. A quarter lunation is shorter than 10
// days, so the first 10-day step of every phase passes it.
TEST(FindNextPhases, FindNextPhases_stepsThroughTheFiveStagesInOrder) {
  struct Stage {
    long long minutes;
    int most;
  };
  const Stage kStages[] = {{14400, 1}, {-1440, 10}, {600, 3}, {-60, 10}, {10, 6}};
  const struct {
    const char* date;
    const char* time;
  } kStarts[] = {{"03-20-2024", "00:00:00"}, {"04-06-2024", "18:00:00"}, {"01-07-1900", "12:00:00"}};

  for (const auto& start : kStarts) {
    AppState s = tablesAtGreenwich();
    ManualClock clock(CivilTime{});
    s.dateEntry = start.date;
    s.timeEntry = start.time;
    s.phaseMeasure = measureAt(s, start.date, start.time);
    std::vector<std::vector<long long>> steps(1);
    long long previous = minutesOf(civil(start.date, start.time));
    // Every trial asks the engine once, before the hooks hear of it.
    std::string trialDate, trialTime;
    const PhaseMeasureOf engine = [&](const std::string& date, const std::string& time) {
      trialDate = date;
      trialTime = time;
      return measureAt(s, date, time);
    };
    auto record = [&] {
      const long long now = minutesOf(civil(trialDate, trialTime));
      steps.back().push_back(now - previous);
      previous = now;
    };
    PhaseSearchHooks hooks;
    // Asked after every trial that settles nothing; the settling one is found.
    hooks.abandon = [&] {
      record();
      return false;
    };
    hooks.found = [&](int, const FoundPhase&) {
      record();
      steps.emplace_back();
    };
    ASSERT_EQ(findNextPhases(engine, s, s.phaseMeasure, clock, 12, hooks), PhaseListEnd::Complete) << start.date;
    steps.pop_back();
    ASSERT_EQ(steps.size(), 12u) << start.date;

    for (std::size_t line = 0; line < steps.size(); ++line) {
      const std::vector<long long>& phase = steps[line];
      std::size_t at = 0;
      for (const Stage& stage : kStages) {
        int run = 0;
        while (at < phase.size() && phase[at] == stage.minutes) {
          ++run;
          ++at;
        }
        EXPECT_GE(run, 1) << start.date << " line " << line + 1 << ", stage of " << stage.minutes << " min";
        EXPECT_LE(run, stage.most) << start.date << " line " << line + 1 << ", stage of " << stage.minutes << " min";
      }
      EXPECT_EQ(at, phase.size()) << start.date << " line " << line + 1 << ": trials after the 10-minute stage";
    }
  }
}

// --- The dialog --------------------------------------------------------------

class PhaseSearch : public ::testing::Test {
 protected:
  void startAt(const std::string& date, const std::string& time) {
    rig.state.dateEntry = date;
    rig.state.timeEntry = time;
    rig.state.phaseMeasure = measureAt(rig.state, date, time);
  }
  // Entries that follow the clock, which reads the given instant.
  void followClockAt(const std::string& date, const std::string& time, const std::string& entry) {
    rig.state.dateEntry = entry;
    rig.state.timeEntry = entry;
    rig.state.phaseMeasure = measureAt(rig.state, date, time);
  }
  // Text from column `from` (1-based) of row r.
  std::string rowFrom(int r, int from) const { return rig.row(r).substr(static_cast<std::size_t>(from - 1)); }
  bool blank(const std::string& text) const { return text.find_first_not_of(' ') == std::string::npos; }

  test::DialogRig rig;
};

TEST_F(PhaseSearch, PhaseSearch_printsTwelveLinesAndGivesTheInstantBack) {
  startAt("03-20-2024", "00:00:00");
  rig.state.fullRedraw = 0;
  rig.state.lastKey = std::string(1, static_cast<char>(205));
  phaseSearch(rig.state, rig.state.timeZone, rig.state.phaseMeasure, rig.state, rig.io);

  EXPECT_EQ(rig.row(12).substr(0, 43), "Next phases of the moon (approximate time) ");
  EXPECT_EQ(rig.row(14).substr(0, 32), "      Full Moon:  March 25, 2024");
  EXPECT_EQ(rig.row(15).substr(0, 31), "   Last Quarter:  April 2, 2024");
  EXPECT_EQ(rig.row(16).substr(0, 31), "       New Moon:  April 8, 2024");
  EXPECT_EQ(rig.row(17).substr(0, 32), "  First Quarter:  April 15, 2024");

  AppState fresh = rig.state;
  ManualClock clock(CivilTime{});
  const PhaseList list = listFrom(fresh, clock, "03-20-2024", "00:00:00");
  ASSERT_EQ(list.phases.size(), 12u);
  for (int line = 1; line <= 12; ++line) {
    const FoundPhase& p = list.phases[static_cast<std::size_t>(line) - 1];
    const std::string row = rig.row(13 + line);
    const std::string dateText = phaseDateText(p);
    EXPECT_EQ(row.substr(2, dateText.size()), dateText);
    // The placeholder is gone: blanks from the date's end to column 39.
    EXPECT_TRUE(blank(row.substr(2 + dateText.size(), 36 - dateText.size()))) << row;
    const std::string hourText = phaseHourText(p);
    EXPECT_EQ(row.substr(38, hourText.size()), hourText) << row;
    EXPECT_TRUE(blank(row.substr(38 + hourText.size(), 53 - 38 - hourText.size()))) << row;
  }
  EXPECT_TRUE(blank(rig.row(26).substr(0, 53)));

  EXPECT_EQ(rig.state.dateEntry, "03-20-2024");
  EXPECT_EQ(rig.state.timeEntry, "00:00:00");
  EXPECT_EQ(rig.state.fullRedraw, 1);
  EXPECT_EQ(rig.state.lastKey, "");
}

TEST_F(PhaseSearch, PhaseSearch_fromTheClockStartsAtItsReading) {
  for (const char* entry : {"", "C"}) {
    rig.clock.set(CivilTime{2024, 3, 20, 0, 0, 0});
    followClockAt("03-20-2024", "00:00:00", entry);
    phaseSearch(rig.state, rig.state.timeZone, rig.state.phaseMeasure, rig.state, rig.io);
    EXPECT_EQ(rig.row(14).substr(0, 32), "      Full Moon:  March 25, 2024") << entry;
    EXPECT_EQ(rig.state.dateEntry, entry);
    EXPECT_EQ(rig.state.timeEntry, entry);
  }
}

struct AbandonCase {
  const char* name;
  int key;
};

void PrintTo(const AbandonCase& c, std::ostream* os) { *os << c.name; }

const AbandonCase kAbandonCases[] = {
    {"Letter", 'x'}, {"Esc", kEsc}, {"Enter", kEnter}, {"FunctionKey", kKeyF1}, {"CursorKey", 0},
};

class PhaseSearchAbandon : public PhaseSearch, public ::testing::WithParamInterface<AbandonCase> {};

TEST_P(PhaseSearchAbandon, PhaseSearch_anyKeyAbandonsAndIsSwallowed) {
  rig.clock.set(CivilTime{2024, 3, 20, 0, 0, 0});
  followClockAt("03-20-2024", "00:00:00", "");
  rig.state.fullRedraw = 0;
  rig.keys.push(GetParam().key);
  phaseSearch(rig.state, rig.state.timeZone, rig.state.phaseMeasure, rig.state, rig.io);

  EXPECT_TRUE(rig.keys.empty());
  EXPECT_EQ(rig.state.lastKey, "");
  EXPECT_EQ(rig.state.fullRedraw, 1);
  EXPECT_EQ(rig.state.dateEntry, "");
  EXPECT_EQ(rig.state.timeEntry, "");
  // The first line keeps its placeholder and nothing follows it.
  EXPECT_EQ(rig.row(14).substr(0, 34), "      Full Moon:  (calculating...)");
  EXPECT_TRUE(blank(rig.row(15).substr(0, 53)));
}

INSTANTIATE_TEST_SUITE_P(Keys, PhaseSearchAbandon, ::testing::ValuesIn(kAbandonCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhaseSearch, PhaseSearch_endOfTheCalendarLeavesTheFoundLines) {
  startAt("12-01-9999", "00:00:00");
  phaseSearch(rig.state, rig.state.timeZone, rig.state.phaseMeasure, rig.state, rig.io);

  AppState fresh = rig.state;
  ManualClock clock(CivilTime{});
  const PhaseList list = listFrom(fresh, clock, "12-01-9999", "00:00:00");
  ASSERT_EQ(list.end, PhaseListEnd::RangeEnd);
  const int found = static_cast<int>(list.phases.size());
  for (int line = 1; line <= found; ++line)
    EXPECT_NE(rig.row(13 + line).find(", 9999"), std::string::npos) << rig.row(13 + line);
  // The phase the calendar cut off is not left "calculating".
  EXPECT_TRUE(blank(rig.row(14 + found).substr(0, 53))) << rig.row(14 + found);
  EXPECT_EQ(rig.state.dateEntry, "12-01-9999");
  EXPECT_EQ(rig.state.fullRedraw, 1);
  EXPECT_EQ(rig.state.lastKey, "");
}

}  // namespace
}  // namespace lc
