// The F5 search against the Naval Observatory's phase times: how far the
// calculator's list can be off. The search settles on the first ten-minute
// step after the phase of its low-precision series, which itself can be an
// hour and more away from the true instant.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "core/calendar.h"
#include "classic/engine.h"
#include "core/clock.h"
#include "classic/phase_search.h"
#include "support/reference_table.h"

namespace lc {
namespace {

long long secondsOf(const std::string& date, const std::string& time) {
  return secondsSinceEpoch(CivilTime{std::stoi(date.substr(0, 4)), std::stoi(date.substr(5, 2)),
                                     std::stoi(date.substr(8, 2)), std::stoi(time.substr(0, 2)),
                                     std::stoi(time.substr(3, 2)), 0});
}

// The earliest and latest of a set of differences, with where they fell.
struct Spread {
  double earliest = 1e9, latest = -1e9;
  std::string earliestAt, latestAt;
  int count = 0;
  void add(double minutes, const std::string& what) {
    ++count;
    if (minutes < earliest) {
      earliest = minutes;
      earliestAt = what;
    }
    if (minutes > latest) {
      latest = minutes;
      latestAt = what;
    }
  }
  void print(const char* span) const {
    std::printf("  %s, %d phases: from %+.0f min (%s UT) to %+.0f min (%s UT)\n", span, count, earliest,
                earliestAt.c_str(), latest, latestAt.c_str());
  }
};

// The README's bounds, as measured on the whole table (1900-2100); the
// tables of 2000-2050 alone give -50 to +80 min.
constexpr double kMinutesEarly = 70, kMinutesLate = 90;

TEST(ClassicPhaseReference, FindNextPhases_withinTheStatedMinutesOfTheNavalObservatory) {
  const PhaseMeasureOf atGreenwich = [](const std::string& date, const std::string& time) {
    return phaseMeasureAt(CivilInstant{date, time, 0});
  };
  ManualClock clock(CivilTime{});
  Spread all, from1960;
  for (const test::Row& row : test::readReferenceTable("phase_times.csv")) {
    if (row.size() < 5 || row[3] != "UT" || row[4].rfind("USNO", 0) != 0) continue;
    const long long published = secondsOf(row[1], row[2]);
    // From three days before: the first phase the search lists is this one.
    const CivilTime start = civilTimeAt(published - 3 * 86400);
    const InstantEntries entries{dateTextOf(start), timeTextOf(start)};
    PhaseSearchHooks hooks;
    hooks.found = [&](int, const FoundPhase& p) {
      CivilTime at;
      ASSERT_TRUE(parseCivilTime(p.dateText, p.timeText, at));
      const double minutes = static_cast<double>(secondsSinceEpoch(at) - published) / 60;
      const std::string what = row[0] + " " + row[1] + " " + row[2];
      all.add(minutes, what);
      const int year = std::stoi(row[1].substr(0, 4));
      if (year >= 1960 && year <= 2050) from1960.add(minutes, what);
      EXPECT_GE(minutes, -kMinutesEarly) << what;
      EXPECT_LE(minutes, kMinutesLate) << what;
    };
    findNextPhases(atGreenwich, entries, atGreenwich(entries.dateEntry, entries.timeEntry), clock, 1, hooks);
  }
  all.print("1900-2100");
  from1960.print("1960-2050");
  std::printf("  bounds -%.0f/+%.0f min\n", kMinutesEarly, kMinutesLate);
  EXPECT_GE(all.count, 300);
}

}  // namespace
}  // namespace lc
