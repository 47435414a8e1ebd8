// One clock-mode pass of the main loop on the framebuffer: the engine chain,
// the panel reprinted over itself and the picture's sweep, with no key.

#include <benchmark/benchmark.h>

#include "ui/app_state.h"
#include "ui/main_loop.h"
#include "ui/services.h"
#include "support/null_display.h"
#include "support/queued_keys.h"

namespace {

void BM_ClockModePass(benchmark::State& bench) {
  lc::AppState state;
  lc::initialiseTables(state);
  state.placeName = "Greenwich";
  lc::Screen screen;
  lc::QueuedKeys keys;
  lc::Keyboard keyboard(keys);
  lc::ManualClock clock(lc::CivilTime{2024, 4, 12, 21, 0, 0});
  lc::NullDisplay display;
  lc::Services io{screen, keyboard, clock, display};
  screen.setScreenMode();
  lc::setUpMainScreen(io);
  lc::runPass(state, io);  // the first pass redraws the picture in full
  for (auto _ : bench) {
    clock.advanceSeconds(1);  // the panel follows the clock's seconds
    lc::runPass(state, io);
    benchmark::DoNotOptimize(screen.bitmap.revision());
  }
}
BENCHMARK(BM_ClockModePass);

}  // namespace
