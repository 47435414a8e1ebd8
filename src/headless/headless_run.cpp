#include "headless/headless_run.h"

#include <ostream>
#include <utility>

#include "ui/app_state.h"
#include "ui/main_loop.h"
#include "headless/headless_display.h"
#include "headless/screen_files.h"
#include "headless/script_keys.h"
#include "headless/stop_run.h"
#include "core/fatal_error.h"
#include "ui/services.h"

namespace lc {

namespace {

constexpr const char* kRunner = "lunarcalc-headless: ";

void writeFinalScreen(const HeadlessOptions& options, const Bitmap& bitmap) {
  if (options.pngFile) writeScreenPng(bitmap, *options.pngFile);
  if (options.textFile) writeScreenText(bitmap, *options.textFile);
}

}  // namespace

bool parseClockReading(const std::string& text, CivilTime& out) {
  if (text.size() != 19 || text[10] != ' ') return false;
  return parseCivilTime(text.substr(0, 10), text.substr(11), out);
}

int runHeadless(const HeadlessOptions& options, std::vector<ScriptAction> script, std::ostream& out,
                std::ostream& err) {
  Screen screen;
  ScriptKeys keys(std::move(script), screen.bitmap);
  Keyboard keyboard(keys);
  ManualClock clock(options.clockStart);
  HeadlessDisplay display(clock, options.tickSeconds, options.maxPasses);
  Services io{screen, keyboard, clock, display};
  AppState state;
  try {
    try {
      runProgram(state, io, out);
    } catch (const StopRun&) {
      // The script or the passes ran out: the screen stays as the program left it.
    }
    writeFinalScreen(options, screen.bitmap);
  } catch (const FatalError& e) {
    // No key can come to answer the report's prompt, so the run ends at once.
    err << e.report() << '\n';
    return kRunSettingsFailed;
  } catch (const ScreenFileError& e) {
    err << kRunner << e.what() << '\n';
    return kRunOutputFailed;
  }
  out.flush();
  return kRunDone;
}

}  // namespace lc
