// The text display's share of a main-loop pass: value lines formatted through
// templates and printed over themselves, and reading the screen back.

#include <benchmark/benchmark.h>

#include <string>

#include "screen/bitmap.h"
#include "core/text_format.h"
#include "screen/text_grid.h"

namespace {

// Ten rows of 60 characters, each a label and two template fields, about what
// the panel prints on every pass.
void BM_PrintTemplateRows(benchmark::State& state) {
  lc::Bitmap bitmap;
  lc::TextGrid grid(bitmap);
  double julianDay = 2448724.923;
  for (auto _ : state) {
    for (int row = 0; row < 10; ++row) {
      grid.moveCursor(row + 4, 1);
      grid.setTextColour(7);
      grid.printText("   Pass values:     ", false);  // 20 characters, then 40 of values
      grid.setTextColour(15);
      grid.printText(lc::formatTemplate(" #######.### ####.####\xF8 ###.### percent", {julianDay, 359.99996, 100.0 * row / 9.0}), true);
    }
    julianDay += 0.001;
    benchmark::DoNotOptimize(bitmap.revision());
  }
  state.SetItemsProcessed(state.iterations() * 10);
}
BENCHMARK(BM_PrintTemplateRows);

void BM_FormatTemplate(benchmark::State& state) {
  double value = 12.3456;
  for (auto _ : state) {
    benchmark::DoNotOptimize(lc::formatTemplate("####.####\xF8", {value}));
    value += 0.0001;
  }
}
BENCHMARK(BM_FormatTemplate);

void BM_ScreenText(benchmark::State& state) {
  lc::Bitmap bitmap;
  lc::TextGrid grid(bitmap);
  for (int row = 1; row <= 30; ++row) grid.printText(std::string(80, static_cast<char>('A' + row % 26)), true);
  for (auto _ : state) benchmark::DoNotOptimize(lc::screenText(bitmap));
}
BENCHMARK(BM_ScreenText);

}  // namespace
