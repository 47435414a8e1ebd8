// lunarcalc-headless: the program on an off-screen framebuffer, without a
// window, driven by a key script (tests and automation).

#include <CLI/CLI.hpp>

#include <unistd.h>

#include <charconv>
#include <cstring>
#include <iostream>
#include <string>

#include "settings/settings_file.h"
#include "headless/headless_run.h"
#include "headless/key_script.h"
#include "core/fatal_error.h"
#include "core/guarded_read.h"
#include "core/quoted_text.h"
#include "ui/services.h"

namespace {

constexpr const char* kRunner = "lunarcalc-headless: ";

struct CommandLine {
  std::string clock;
  std::string keysFile;
  lc::HeadlessOptions options;
  std::string pngFile;
  std::string textFile;
};

// A whole number of at least `least`, as the option's text.
CLI::Validator wholeNumberFrom(long long least) {
  return CLI::Validator(
      [least](std::string& text) {
        long long value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < least) {
          return "expected a whole number from " + std::to_string(least) + " up, got " + lc::quotedArgument(text);
        }
        return std::string();
      },
      "");
}

void addOptions(CLI::App& app, CommandLine& line) {
  app.add_option("--clock", line.clock,
                 "Clock reading at start (default: the system's UTC, read once, plus the zone of MARELO.DAT, or "
                 "UTC itself when the file cannot be read); the clock then moves only by --tick")
      ->type_name("\"MM-DD-YYYY hh:mm:ss\"")
      ->check(CLI::Validator(
          [](std::string& text) {
            lc::CivilTime t;
            return lc::parseClockReading(text, t) ? std::string()
                                                  : "expected \"MM-DD-YYYY hh:mm:ss\", got " + lc::quotedArgument(text);
          },
          ""));
  app.add_option("--tick", line.options.tickSeconds,
                 "Seconds the clock moves on at the end of each main-loop pass (default 0: it stands still)")
      ->type_name("SECONDS")
      ->check(wholeNumberFrom(0));
  app.add_option("--keys", line.keysFile, "Key script, - for standard input (default: no keys)")->type_name("FILE");
  app.add_option("--png", line.pngFile, "Write the final screen to this PNG file")->type_name("FILE");
  app.add_option("--text", line.textFile, "Write the final screen's text (30 lines of 80, UTF-8) to this file")
      ->type_name("FILE");
  app.add_option("--max-passes", line.options.maxPasses,
                 "Stop after this many main-loop passes, or as many steps of the title (default 100000)")
      ->type_name("N")
      ->check(wholeNumberFrom(1));
}

// The zone the program will read from its settings file; when the file
// cannot be read the run reports that itself, and the clock shows UTC.
float settingsZone() {
  lc::Settings settings;
  try {
    lc::readSettings(settings, lc::kSettingsFile);
  } catch (const lc::FatalError&) {
    return 0;
  }
  return settings.timeZone;
}

// The most of a key script read, in bytes: far beyond any script written by
// hand or by a test, and short of what would exhaust memory.
constexpr std::size_t kScriptCap = 16 * 1024 * 1024;

// The script's text; false with a report when it cannot be read. Only a
// regular file serves as a named script: a directory reads as empty, a FIFO
// or a device may never end. Standard input may be a pipe or a terminal.
bool readScript(const std::string& file, std::string& text) {
  const bool standardInput = file == "-";
  const std::string name = standardInput ? "<stdin>" : lc::escapedText(file, lc::kQuotedLength);
  try {
    text = standardInput ? lc::readCapped(STDIN_FILENO, kScriptCap) : lc::readRegularFile(file, kScriptCap);
    return true;
  } catch (const lc::ReadError& e) {
    switch (e.fault()) {
      case lc::ReadFault::NotRegularFile: std::cerr << kRunner << "key script " << name << " is not a regular file\n"; break;
      case lc::ReadFault::TooLong:
        std::cerr << kRunner << "key script " << name << " is longer than " << kScriptCap / (1024 * 1024) << " MiB\n";
        break;
      case lc::ReadFault::CannotOpen:
      case lc::ReadFault::CannotRead:
        std::cerr << kRunner << "cannot read key script " << name << ": " << std::strerror(e.error()) << '\n';
        break;
    }
    return false;
  }
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{
      "Runs lunarcalc in the current directory on an off-screen 640x480 framebuffer, answering its key reads from a "
      "key script, and saves the screen when the program ends, the script is used up or the passes run out.\n"
      "Script tokens: F1..F5 Esc Enter Backspace Up Down Left Right Home End Ins Del PgUp PgDn F6..F10 F12 "
      "Pause (any case), "
      "\"text\" (\\\" and \\\\ escape), pass, pass:N, shot:NAME; # starts a comment.",
      "lunarcalc-headless"};
  app.footer(
      "PNG files are indexed, 4 bits a pixel, with the screen's palette; a 6-bit level v is written as v*255/63 "
      "rounded. Text files hold the 30 rows of 80 characters in UTF-8.\n"
      "Exit status: 0 done, 1 the settings file could not be read or written (report on standard error), 2 a bad "
      "option or script token (nothing was run), 3 a screen file could not be written.");
  app.set_version_flag("--version", "lunarcalc-headless " LUNARCALC_VERSION, "Print the version and exit");
  CommandLine line;
  addOptions(app, line);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    if (e.get_exit_code() == 0) return app.exit(e);  // --help or --version
    // One line, as the other programs report a bad option.
    std::cerr << kRunner << lc::oneLine(e.what()) << '\n';
    return lc::kRunBadUsage;
  }

  std::vector<lc::ScriptAction> script;
  if (!line.keysFile.empty()) {
    std::string text;
    if (!readScript(line.keysFile, text)) return lc::kRunBadUsage;
    try {
      script = lc::parseKeyScript(text);
    } catch (const lc::KeyScriptError& e) {
      std::cerr << kRunner << (line.keysFile == "-" ? "<stdin>" : lc::escapedText(line.keysFile, lc::kQuotedLength)) << ':' << e.what() << '\n';
      return lc::kRunBadUsage;
    }
  }

  if (line.clock.empty()) {
    line.options.clockStart = lc::civilTimeAtZone(lc::systemUtcSeconds(), settingsZone());
  } else {
    lc::parseClockReading(line.clock, line.options.clockStart);
  }
  if (!line.pngFile.empty()) line.options.pngFile = line.pngFile;
  if (!line.textFile.empty()) line.options.textFile = line.textFile;
  return lc::runHeadless(line.options, std::move(script), std::cout, std::cerr);
}
