// The engine's work for one instant, as the main loop does it on every
// pass: parse the texts, Julian date, Sun and Moon, colongitude, phase.

#include <benchmark/benchmark.h>

#include <array>

#include "classic/engine.h"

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

// The next instant of the table, in the zone given.
lc::CivilInstant nextInstant(std::size_t& next, float zone) {
  const Texts& t = kInstants[next];
  next = (next + 1) % kInstants.size();
  return lc::CivilInstant{t.date, t.time, zone};
}

void BM_EngineChain(benchmark::State& bench) {
  std::size_t next = 0;
  for (auto _ : bench) {
    const lc::Evaluation e = lc::evaluate(nextInstant(next, 1));
    benchmark::DoNotOptimize(e);
  }
  bench.SetItemsProcessed(bench.iterations());
}
BENCHMARK(BM_EngineChain);

// The phase search's share of the chain: no colongitude.
void BM_PhaseSearchTrial(benchmark::State& bench) {
  std::size_t next = 0;
  for (auto _ : bench) benchmark::DoNotOptimize(lc::phaseMeasureAt(nextInstant(next, 0)));
  bench.SetItemsProcessed(bench.iterations());
}
BENCHMARK(BM_PhaseSearchTrial);

}  // namespace
