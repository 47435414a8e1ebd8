// Time zone lookups as the planner makes them: the offset at every minute of
// a year in order, as a table steps (the remembered interval answers all but
// the rows where the clocks change); the same instants taken from winter
// and summer by turns, so that each asks CCTZ for a new interval; and every
// wall-clock half hour of a year to UTC, each a lookup in CCTZ.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <vector>

#include "core/instant.h"
#include "planning/time_zone.h"

namespace {

std::vector<lc::UtcSeconds> minutesOf2027(bool byTurns) {
  std::vector<lc::UtcSeconds> instants;
  for (lc::UtcSeconds t = lc::utcOf({2027, 1, 1, 0, 0, 0}); t < lc::utcOf({2028, 1, 1, 0, 0, 0});
       t += lc::Seconds{60}) {
    instants.push_back(t);
  }
  if (byTurns) {
    // Each instant half a year from the one before, so that every lookup
    // leaves the remembered interval.
    std::vector<lc::UtcSeconds> order;
    const std::size_t half = instants.size() / 2;
    for (std::size_t i = 0; i < half; ++i) {
      order.push_back(instants[i]);
      order.push_back(instants[i + half]);
    }
    instants = order;
  }
  return instants;
}

void BM_ZoneOffset(benchmark::State& state) {
  const lc::TimeZone zone = lc::TimeZone::named("Europe/Berlin");
  const std::vector<lc::UtcSeconds> instants = minutesOf2027(state.range(0) == 1);
  for (auto _ : state) {
    long long sum = 0;
    for (const lc::UtcSeconds t : instants) sum += zone.utcOffset(t).count();
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long long>(instants.size()));
}
BENCHMARK(BM_ZoneOffset)->ArgName("winterAndSummer")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ZoneToUtc(benchmark::State& state) {
  const lc::TimeZone zone = lc::TimeZone::named("Europe/Berlin");
  std::vector<lc::LocalSeconds> times;
  for (lc::LocalSeconds t = lc::localOf({2027, 1, 1, 0, 0, 0}); t < lc::localOf({2028, 1, 1, 0, 0, 0});
       t += lc::Seconds{1800}) {
    if (t < lc::localOf({2027, 3, 28, 2, 0, 0}) || t >= lc::localOf({2027, 3, 28, 3, 0, 0})) times.push_back(t);
  }
  for (auto _ : state) {
    long long sum = 0;
    for (const lc::LocalSeconds t : times) sum += zone.toUtc(t).time_since_epoch().count();
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long long>(times.size()));
}
BENCHMARK(BM_ZoneToUtc)->Unit(benchmark::kMillisecond);

}  // namespace
