// The gazetteer of lunar names: loading the shipped file, looking a name up
// (found, and unknown with its closest names ranked over every feature), and
// the terminator listing over every feature for one instant.

#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "planning/gazetteer.h"

namespace {

const lc::Gazetteer& gazetteer() {
  static const lc::Gazetteer loaded = lc::Gazetteer::load(LUNARCALC_GAZETTEER);
  return loaded;
}

void BM_GazetteerLoad(benchmark::State& bench) {
  for (auto _ : bench) {
    const lc::Gazetteer loaded = lc::Gazetteer::load(LUNARCALC_GAZETTEER);
    benchmark::DoNotOptimize(loaded.features().data());
  }
}
BENCHMARK(BM_GazetteerLoad)->Unit(benchmark::kMillisecond);

// Names as typed: plain, accented, capitals, at both ends of the alphabet.
constexpr std::array<const char*, 6> kTyped = {"Copernicus", "abul wafa", "ŠAFAŘÍK",
                                               "mare imbrium", "Zöllner", "rima schroter"};

void BM_GazetteerLookup(benchmark::State& bench) {
  const lc::Gazetteer& g = gazetteer();
  std::size_t i = 0;
  for (auto _ : bench) {
    const lc::Lookup found = g.lookup(kTyped[i++ % kTyped.size()]);
    benchmark::DoNotOptimize(found.found);
  }
}
BENCHMARK(BM_GazetteerLookup);

void BM_GazetteerLookupUnknown(benchmark::State& bench) {
  const lc::Gazetteer& g = gazetteer();
  for (auto _ : bench) {
    const lc::Lookup found = g.lookup("Copernicsu");
    benchmark::DoNotOptimize(found.candidates.data());
  }
}
BENCHMARK(BM_GazetteerLookupUnknown)->Unit(benchmark::kMillisecond);

// A typed name as long as the longest name the gazetteer takes (64 bytes):
// the costliest comparisons an unknown name makes.
void BM_GazetteerLookupUnknownLong(benchmark::State& bench) {
  const lc::Gazetteer& g = gazetteer();
  const std::string typed = "Copernicus Tycho Plato Aristarchus Kepler Grimaldi Clavius Stofl";
  for (auto _ : bench) {
    const lc::Lookup found = g.lookup(typed);
    benchmark::DoNotOptimize(found.candidates.data());
  }
}
BENCHMARK(BM_GazetteerLookupUnknownLong)->Unit(benchmark::kMillisecond);

// Colongitude 20 with the Sun 1.2 degrees north, features of any size within
// 10 degrees of longitude of either terminator.
void BM_GazetteerTerminatorListing(benchmark::State& bench) {
  const lc::Gazetteer& g = gazetteer();
  lc::TerminatorQuery query;
  query.subsolarLongitudeDeg = 70;
  query.subsolarLatitudeDeg = 1.2;
  query.limit = 10;
  query.limitKind = lc::TerminatorLimit::LongitudeDeg;
  for (auto _ : bench) {
    const std::vector<lc::TerminatorFeature> near = lc::featuresNearTerminator(g.features(), query);
    benchmark::DoNotOptimize(near.data());
  }
  bench.counters["listed"] = static_cast<double>(lc::featuresNearTerminator(g.features(), query).size());
}
BENCHMARK(BM_GazetteerTerminatorListing)->Unit(benchmark::kMillisecond);

}  // namespace
