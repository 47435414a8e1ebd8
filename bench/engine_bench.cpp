// The engine's work for one instant, as the main loop does it on every
// pass: parse the texts, Julian date, Sun and Moon, colongitude, phase.

#include <benchmark/benchmark.h>

#include <array>

#include "app/app_state.h"
#include "astro/colongitude.h"
#include "astro/julian_date.h"
#include "astro/phase.h"
#include "astro/sun_moon.h"

namespace {

struct Texts {
  const char* date;
  const char* time;
};

// A spread of eras, so no single branch or argument range dominates.
constexpr std::array<Texts, 8> kInstants = {{
    {"01-01-2000", "12:00:00"},
    {"04-12-1992", "21:00:00"},
    {"10-15-1995", "20:00:00"},
    {"02-29-2024", "06:30:15"},
    {"07-04-1776", "09:30:00"},
    {"01-01-0001", "00:00:00"},
    {"12-31-9999", "23:59:59"},
    {"03-01-2100", "18:45:59"},
}};

// Puts the next instant of the table into the state and parses it.
void loadNextInstant(lc::AppState& s, std::size_t& next) {
  const Texts& t = kInstants[next];
  next = (next + 1) % kInstants.size();
  s.dateText = t.date;
  s.timeText = t.time;
  lc::parseWorkingInstant(s);
}

void BM_EngineChain(benchmark::State& bench) {
  lc::AppState s;
  lc::initialiseTables(s);
  s.timeZone = 1;
  std::size_t next = 0;
  for (auto _ : bench) {
    loadNextInstant(s, next);
    lc::computeJulianDate(s);
    lc::computeSunMoon(s);
    lc::computeColongitude(s);
    const lc::PhaseResult phase = lc::computePhase(s);
    benchmark::DoNotOptimize(phase);
    benchmark::DoNotOptimize(s.colongitude);
  }
  bench.SetItemsProcessed(bench.iterations());
}
BENCHMARK(BM_EngineChain);

// The phase search's share of the chain: no colongitude.
void BM_PhaseSearchTrial(benchmark::State& bench) {
  lc::AppState s;
  lc::initialiseTables(s);
  std::size_t next = 0;
  for (auto _ : bench) {
    loadNextInstant(s, next);
    lc::computeJulianDate(s);
    lc::computeSunMoon(s);
    benchmark::DoNotOptimize(lc::computePhase(s).phaseMeasure);
  }
  bench.SetItemsProcessed(bench.iterations());
}
BENCHMARK(BM_PhaseSearchTrial);

}  // namespace
