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

TEST(ClassicPhaseReference, FindNextPhases_withinTwoHoursOfTheNavalObservatory) {
  const PhaseMeasureOf atGreenwich = [](const std::string& date, const std::string& time) {
    return phaseMeasureAt(CivilInstant{date, time, 0});
  };
  ManualClock clock(CivilTime{});
  double earliest = 1e9, latest = -1e9;
  int compared = 0;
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
      earliest = std::min(earliest, minutes);
      latest = std::max(latest, minutes);
      EXPECT_LE(std::fabs(minutes), 120) << row[0] << " " << row[1] << " " << row[2];
    };
    findNextPhases(atGreenwich, entries, atGreenwich(entries.dateEntry, entries.timeEntry), clock, 1, hooks);
    ++compared;
  }
  std::printf("  %d phases: from %+.0f to %+.0f min of the published times\n", compared, earliest, latest);
  EXPECT_GE(compared, 300);
}

}  // namespace
}  // namespace lc
