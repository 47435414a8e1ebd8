// The sky at a site: one day's eleven rises, sets, transit and twilights.

#include <benchmark/benchmark.h>

#include "ephemeris/precise_model.h"
#include "ephemeris/sky.h"

namespace {

constexpr const char* kDataDirectory = "/usr/share/libswe/ephe";
constexpr double kJanuary2027 = 2461406.5;  // UT

void BM_SkyDay(benchmark::State& bench) {
  const lc::PreciseModel model(kDataDirectory);
  const lc::Sky sky(model);
  const lc::Site site{29.0, -81.0, 0};
  double day = kJanuary2027 + 5.0 / 24;  // local midnight at UT-5
  for (auto _ : bench) {
    benchmark::DoNotOptimize(sky.skyDay(site, day, day + 1));
    day += 1;  // a new day each time, so no cache holds the answer
  }
  bench.SetItemsProcessed(bench.iterations());
}
BENCHMARK(BM_SkyDay)->Unit(benchmark::kMicrosecond);

}  // namespace
