// The raster primitives the pictures lean on: the full-screen fill of the
// title's bands, the Moon's outline and terminator, and a ray reaching far
// beyond the screen.

#include <benchmark/benchmark.h>

#include <numbers>

#include "screen/bitmap.h"
#include "screen/painter.h"

namespace {

void BM_FloodFillFullScreen(benchmark::State& bench) {
  lc::Bitmap bitmap;
  lc::Painter painter(bitmap);
  int colour = 1;
  for (auto _ : bench) {
    colour = 3 - colour;  // alternate 1 and 2 so every pass repaints
    painter.floodFill(320, 240, colour, 15);
    benchmark::DoNotOptimize(bitmap.revision());
  }
  bench.SetItemsProcessed(bench.iterations() * lc::kScreenWidth * lc::kScreenHeight);
}
BENCHMARK(BM_FloodFillFullScreen);

void BM_DrawCircleRadius100(benchmark::State& bench) {
  lc::Bitmap bitmap;
  lc::Painter painter(bitmap);
  for (auto _ : bench) {
    painter.drawCircle(539, 100, 100, 8);
    benchmark::DoNotOptimize(bitmap.revision());
  }
}
BENCHMARK(BM_DrawCircleRadius100);

// One step of the Moon's sweep: a right half-ellipse of the terminator.
void BM_DrawTerminatorHalfEllipse(benchmark::State& bench) {
  lc::Bitmap bitmap;
  lc::Painter painter(bitmap);
  const double right = 1.5 * std::numbers::pi, left = 0.5 * std::numbers::pi;
  for (auto _ : bench) {
    painter.drawCircle(539, 100, 100, 15, right, left, 1.41);
    benchmark::DoNotOptimize(bitmap.revision());
  }
}
BENCHMARK(BM_DrawTerminatorHalfEllipse);

// Costs the visible stretch only, however far the end lies.
void BM_DrawLineEndingFarOff(benchmark::State& bench) {
  lc::Bitmap bitmap;
  lc::Painter painter(bitmap);
  const double far = static_cast<double>(bench.range(0));
  for (auto _ : bench) {
    painter.drawLine(390, 120, -far, far, 5);
    benchmark::DoNotOptimize(bitmap.revision());
  }
}
BENCHMARK(BM_DrawLineEndingFarOff)->Arg(1000)->Arg(1000000)->Arg(1000000000);

}  // namespace
