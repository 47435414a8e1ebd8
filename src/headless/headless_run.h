#pragma once
// One run of the program on the off-screen framebuffer, driven by a key
// script, in the current directory (the settings file is read and written
// there).

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "headless/key_script.h"
#include "core/clock.h"

namespace lc {

// Exit statuses of the runner.
inline constexpr int kRunDone = 0;          // the program ended, the script was used up or the passes ran out
inline constexpr int kRunSettingsFailed = 1;  // the program's fatal settings report
inline constexpr int kRunBadUsage = 2;      // a bad option or script token; nothing was run
inline constexpr int kRunOutputFailed = 3;  // a shot or a final screen file could not be written

struct HeadlessOptions {
  CivilTime clockStart;
  long long tickSeconds = 0;  // the clock moves on by this at the end of each main-loop pass
  long long maxPasses = 100000;
  std::optional<std::filesystem::path> pngFile;  // the screen at the end
  std::optional<std::filesystem::path> textFile;
};

// "MM-DD-YYYY hh:mm:ss", one blank between date and time.
bool parseClockReading(const std::string& text, CivilTime& out);

// Runs the program until it ends, the script is used up or the passes run
// out, then writes the final screen files. The about screen's text goes to
// `out`, reports to `err`. Returns one of the statuses above.
int runHeadless(const HeadlessOptions& options, std::vector<ScriptAction> script, std::ostream& out,
                std::ostream& err);

}  // namespace lc
