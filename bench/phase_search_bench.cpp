// The F5 search: the next twelve principal phases from a fixed instant, with
// the trial instants each phase took.

#include <benchmark/benchmark.h>

#include <string>

#include "classic/engine.h"
#include "core/clock.h"
#include "classic/phase_search.h"

namespace {

float measureAtGreenwich(const std::string& date, const std::string& time) {
  return lc::phaseMeasureAt(lc::CivilInstant{date, time, 0});
}

void BM_TwelvePhases(benchmark::State& bench) {
  const lc::InstantEntries start{"03-20-2024", "00:00:00"};
  const float startMeasure = measureAtGreenwich(start.dateEntry, start.timeEntry);
  lc::ManualClock clock(lc::CivilTime{});
  long trials = 0;
  long phases = 0;
  lc::PhaseSearchHooks hooks;
  hooks.found = [&](int, const lc::FoundPhase& phase) {
    trials += phase.trials;
    ++phases;
  };
  for (auto _ : bench)
    benchmark::DoNotOptimize(lc::findNextPhases(measureAtGreenwich, start, startMeasure, clock, 12, hooks));
  bench.counters["trials_per_phase"] = phases ? static_cast<double>(trials) / static_cast<double>(phases) : 0.0;
}
BENCHMARK(BM_TwelvePhases);

}  // namespace
