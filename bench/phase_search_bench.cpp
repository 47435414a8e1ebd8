// The F5 search: the next twelve principal phases from a fixed instant, with
// the trial instants each phase took.

#include <benchmark/benchmark.h>

#include "app/app_state.h"
#include "astro/julian_date.h"
#include "astro/phase.h"
#include "astro/sun_moon.h"
#include "platform/clock.h"
#include "stepping/phase_search.h"

namespace {

// The entries and the measure the main loop would have shown for them.
lc::AppState startingState(const char* date, const char* time) {
  lc::AppState s;
  lc::initialiseTables(s);
  s.timeZone = 0;
  s.dateEntry = s.dateText = date;
  s.timeEntry = s.timeText = time;
  lc::parseWorkingInstant(s);
  lc::computeJulianDate(s);
  lc::computeSunMoon(s);
  s.phaseMeasure = lc::computePhase(s).phaseMeasure;
  return s;
}

void BM_TwelvePhases(benchmark::State& bench) {
  lc::AppState s = startingState("03-20-2024", "00:00:00");
  lc::ManualClock clock(lc::CivilTime{});
  long trials = 0;
  long phases = 0;
  lc::PhaseSearchHooks hooks;
  hooks.found = [&](int, const lc::FoundPhase& phase) {
    trials += phase.trials;
    ++phases;
  };
  for (auto _ : bench) benchmark::DoNotOptimize(lc::findNextPhases(s, clock, 12, hooks));
  bench.counters["trials_per_phase"] = phases ? static_cast<double>(trials) / static_cast<double>(phases) : 0.0;
}
BENCHMARK(BM_TwelvePhases);

}  // namespace
