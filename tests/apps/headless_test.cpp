// The headless runner run as a program, in a directory of its own with a
// settings file, as tests and automation use it.

#include <sys/stat.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "core/clock.h"
#include "support/png_reader.h"
#include "support/run_command.h"
#include "support/temp_dir.h"

namespace lc {
namespace {

const std::string kKeyLine = "F1-Altitude  F2-Date/Time  F3-Time Zone  F4-Simulation  F5-Moon Phases  Esc-Quit";
const std::string kSettings = "-5,\"Boston\"\r\n";
const std::string kClockArgs = "--clock \"04-12-1992 21:00:00\"";

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string withoutTrailingBlanks(std::string s) {
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

struct RunResult {
  int status = -1;
  std::string out;
  std::string err;
};

class HeadlessRunner : public testing::Test {
 protected:
  HeadlessRunner() { test::writeBytes(path("MARELO.DAT"), kSettings); }

  std::filesystem::path path(const std::string& name) const { return dir.path() / name; }
  std::string file(const std::string& name) const { return test::readBytes(path(name)); }
  bool exists(const std::string& name) const { return std::filesystem::exists(path(name)); }

  // Runs the runner in the directory with the arguments as a shell would
  // split them; standard input is `input`.
  // `environment` is put before the command, as "NAME=value".
  RunResult run(const std::string& args, const std::string& input = "", const std::string& environment = "") {
    test::writeBytes(path("stdin.txt"), input);
    const std::string command = "cd '" + dir.path().string() + "' && " + environment + " '" LUNARCALC_HEADLESS "' " + args +
                                " <stdin.txt >stdout.txt 2>stderr.txt";
    const int raw = std::system(command.c_str());
    RunResult r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = file("stdout.txt");
    r.err = file("stderr.txt");
    return r;
  }
  // The script goes to keys.txt, read with --keys.
  RunResult runScript(const std::string& script, const std::string& args, const std::string& environment = "") {
    test::writeBytes(path("keys.txt"), script);
    return run("--keys keys.txt " + args, "", environment);
  }
  // Row r (1..30) of a text dump the runner wrote.
  std::string row(const std::string& textFile, int r) const {
    const auto lines = linesOf(file(textFile));
    return r <= static_cast<int>(lines.size()) ? lines[static_cast<std::size_t>(r - 1)] : std::string();
  }

  test::TempDir dir;
};

TEST_F(HeadlessRunner, EscOnTheMainScreen_endsWithTheAboutScreenOnScreenAndStandardOutput) {
  const RunResult r = runScript("Enter pass:2 shot:main Esc", kClockArgs + " --png end.png --text end.txt");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");

  EXPECT_EQ(row("main.txt", 30), kKeyLine);
  EXPECT_EQ(row("main.txt", 5).substr(0, 30), "Gregorian Date: April 12, 1992");
  EXPECT_EQ(row("main.txt", 6).substr(0, 33), "    Local Time: 21:00:00 (Boston)");

  const auto endLines = linesOf(file("end.txt"));
  ASSERT_EQ(endLines.size(), 30u);
  std::string separator;
  for (int i = 0; i < 80; ++i) separator += "\u2500";
  EXPECT_EQ(endLines[1], separator);
  // The about text on standard output is what the screen shows, line by line
  // (the separator under the name apart).
  const auto about = linesOf(r.out);
  ASSERT_GE(about.size(), 3u);
  EXPECT_EQ(about[0], withoutTrailingBlanks(endLines[0]));
  for (std::size_t i = 2; i < about.size(); ++i) EXPECT_EQ(about[i], withoutTrailingBlanks(endLines[i])) << "line " << i;
}

TEST_F(HeadlessRunner, PngFiles_holdTheScreenWithItsPaletteAtEightBits) {
  const RunResult r = runScript("Enter shot:main Esc", kClockArgs + " --png end.png");
  ASSERT_EQ(r.status, 0) << r.err;
  const auto main = readPng(path("main.png"));
  const auto end = readPng(path("end.png"));
  ASSERT_TRUE(main && end);
  EXPECT_EQ(main->width, 640);
  EXPECT_EQ(main->height, 480);
  EXPECT_FALSE(*main == *end);
  // The key line on row 30 is in yellow, (63, 63, 21) at 6 bits.
  int yellow = 0;
  for (int y = 464; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      const std::size_t at = main->offset(x, y);
      if (main->rgb[at] == 255 && main->rgb[at + 1] == 255 && main->rgb[at + 2] == 85) ++yellow;
    }
  }
  EXPECT_GT(yellow, 500);
}

TEST_F(HeadlessRunner, EscOnTheTitle_onlyEndsTheTitle) {
  const RunResult r = runScript("Esc pass:1", kClockArgs + " --text end.txt");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(row("end.txt", 30), kKeyLine);
}

// F6 has no character: as key value 0 it ends the title like any key, and
// the main loop then ignores it.
TEST_F(HeadlessRunner, KeyWithoutCharacterOnTheTitle_endsTheTitleAndIsIgnoredAfter) {
  const RunResult r = runScript("F6 F6 pass:1", kClockArgs + " --text end.txt");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(row("end.txt", 30), kKeyLine);
}

// F6 abandons the F5 search at its first poll: the list stops at its first
// line, and the Esc after it reaches the main loop instead of being
// swallowed by the search, so the program ends with the about text.
TEST_F(HeadlessRunner, KeyWithoutCharacterDuringThePhaseSearch_abandonsTheSearch) {
  const RunResult r = runScript("Enter F5 F6 pass:2 shot:after Esc", kClockArgs);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(row("after.txt", 14).substr(0, 34), "      Full Moon:  (calculating...)");
  EXPECT_EQ(withoutTrailingBlanks(row("after.txt", 15)), "");
  EXPECT_NE(r.out.find("Lunar Observing Calculator"), std::string::npos) << r.out;
}

TEST_F(HeadlessRunner, Shots_keepTheTitleAndTheMainScreenApart) {
  const RunResult r = runScript("shot:title Enter shot:main", kClockArgs);
  ASSERT_EQ(r.status, 0) << r.err;
  for (const char* name : {"title.png", "title.txt", "main.png", "main.txt"}) EXPECT_TRUE(exists(name)) << name;
  EXPECT_NE(file("title.txt"), file("main.txt"));
  EXPECT_NE(row("title.txt", 30), kKeyLine);
  EXPECT_EQ(row("main.txt", 30), kKeyLine);
}

TEST_F(HeadlessRunner, ScriptFromStandardInput_drivesTheProgram) {
  const RunResult r = run("--keys - " + kClockArgs + " --text end.txt", "Enter # ends the title\nEsc\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out, "");
  EXPECT_EQ(withoutTrailingBlanks(row("end.txt", 1)), linesOf(r.out).at(0));
}

TEST_F(HeadlessRunner, TimeZoneDialog_rewritesTheSettingsFileInTheCurrentDirectory) {
  const RunResult r = runScript(
      "Enter F3 Backspace Backspace \"8\" Enter  # time zone\n"
      "Backspace Backspace Backspace Backspace Backspace Backspace \"Manila\" Enter\n"
      "shot:after Esc",
      kClockArgs);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(file("MARELO.DAT"), "8,\"Manila\"\r\n");
  EXPECT_EQ(row("after.txt", 6).substr(0, 33), "    Local Time: 21:00:00 (Manila)");
}

struct ClockCase {
  const char* name;
  const char* args;
  const char* script;
  const char* shownTime;  // on the final screen
};

// Parameters print as their case names, not their command lines.
void PrintTo(const ClockCase& c, std::ostream* os) { *os << c.name; }

class HeadlessRunnerClock : public HeadlessRunner, public testing::WithParamInterface<ClockCase> {};

TEST_P(HeadlessRunnerClock, FinalScreen_showsTheClockOfTheLastPass) {
  const RunResult r = runScript(GetParam().script, kClockArgs + " --text end.txt " + GetParam().args);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");  // the program did not end
  EXPECT_EQ(row("end.txt", 6).substr(0, 24), std::string("    Local Time: ") + GetParam().shownTime);
}

INSTANTIATE_TEST_SUITE_P(
    TickAndStops, HeadlessRunnerClock,
    testing::Values(
        // The script is used up at the third pass's poll.
        ClockCase{"NoTick", "", "Enter pass:2", "21:00:00"},
        ClockCase{"TickOfAMinute", "--tick 60", "Enter pass:2", "21:02:00"},
        ClockCase{"TickOfASecondThroughALongPause", "--tick 1", "Enter pass:1000", "21:16:40"},
        // Five passes run, the fifth showing the clock after four ticks.
        ClockCase{"StopAfterFivePasses", "--tick 1 --max-passes 5", "Enter pass:1000", "21:00:04"},
        ClockCase{"StopAfterOnePass", "--tick 1 --max-passes 1", "Enter pass:1000", "21:00:00"},
        // A tick too long for the calendar stops the clock at its last second.
        ClockCase{"TickPastTheEndOfTheCalendar", "--tick 9223372036854775807 --max-passes 3", "Enter pass:1000",
                  "23:59:59"}),
    [](const auto& info) { return std::string(info.param.name); });

// The title waits for a key; a pause longer than the run may last must not
// hold it up for ever.
TEST_F(HeadlessRunner, PauseLongerThanTheRunOnTheTitle_endsAtThePassLimit) {
  const RunResult r = runScript("pass:1000000000000000000 Enter", kClockArgs + " --max-passes 50 --text end.txt");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  ASSERT_TRUE(exists("end.txt"));
  EXPECT_NE(row("end.txt", 30), kKeyLine);  // still the title
}

// The time without --clock is the system's UTC plus the settings' zone, here
// Boston's -5, whatever zone the system is set to (Tokyo, +9).
TEST_F(HeadlessRunner, WithoutClockOption_showsUtcPlusTheSettingsZone) {
  const auto bostonAt = [](std::time_t t) {
    const std::time_t local = t - 5 * 3600;
    std::tm fields{};
    gmtime_r(&local, &fields);
    return CivilTime{fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday,
                     fields.tm_hour,        fields.tm_min,     fields.tm_sec};
  };
  const CivilTime before = bostonAt(std::time(nullptr));
  const RunResult r = runScript("Enter pass:3", "--tick 0 --text end.txt", "TZ=Asia/Tokyo");
  const CivilTime after = bostonAt(std::time(nullptr));
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string shown = row("end.txt", 6).substr(16, 8);
  std::vector<std::string> possible;
  for (ManualClock t(before); possible.size() < 100; t.advanceSeconds(1)) {
    possible.push_back(timeTextOf(t.now()));
    if (t.now() == after) break;
  }
  EXPECT_NE(std::find(possible.begin(), possible.end(), shown), possible.end()) << shown;
}

// With the settings on Greenwich and the system five hours west of it, the
// panel's UT Julian date is the one of the system's UTC.
TEST_F(HeadlessRunner, WithoutClockOptionOnGreenwich_showsTheJulianDateOfUtcNow) {
  test::writeBytes(path("MARELO.DAT"), "0,\"Greenwich\"\r\n");
  const std::time_t before = std::time(nullptr);
  const RunResult r = runScript("Enter pass:3", "--text end.txt", "TZ=America/New_York");
  const std::time_t after = std::time(nullptr);
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string line = row("end.txt", 4);
  ASSERT_EQ(line.rfind("UT Julian Date: ", 0), 0U) << line;
  const double shown = std::stod(line.substr(16));
  constexpr double kJulianDateOf1970 = 2440587.5;
  constexpr double kProgramsEpochExcess = 0.005941358;  // days (about 513 s) every Julian date of the program carries
  const double expected = kJulianDateOf1970 + kProgramsEpochExcess + (static_cast<double>(before) + static_cast<double>(after)) / 2 / 86400;
  // A minute, and half the last of the three decimals shown.
  EXPECT_NEAR(shown, expected, 1.0 / 1440 + 0.0005) << line;
}

struct SettingsCase {
  const char* name;
  const char* contents;  // nullptr: no settings file
  const char* condition;
};

void PrintTo(const SettingsCase& c, std::ostream* os) { *os << c.name; }

class HeadlessRunnerSettings : public HeadlessRunner, public testing::WithParamInterface<SettingsCase> {};

TEST_P(HeadlessRunnerSettings, UnreadableSettings_reportOnStandardErrorAndEndAtOnce) {
  std::filesystem::remove(path("MARELO.DAT"));
  if (GetParam().contents) test::writeBytes(path("MARELO.DAT"), GetParam().contents);
  const RunResult r = runScript("Enter Esc", kClockArgs + " --png end.png --text end.txt");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find(GetParam().condition), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("MARELO.DAT"), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_FALSE(exists("end.png"));
  EXPECT_FALSE(exists("end.txt"));
}

INSTANTIATE_TEST_SUITE_P(Files, HeadlessRunnerSettings,
                         testing::Values(SettingsCase{"NoFile", nullptr, "File not found"},
                                         SettingsCase{"EmptyFile", "", "Input past end of file"},
                                         SettingsCase{"OffsetWithoutCity", "8\r\n", "Input past end of file"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct UsageCase {
  const char* name;
  const char* args;
  const char* script;  // nullptr: no --keys from the test
  const char* named;   // in the report
};

void PrintTo(const UsageCase& c, std::ostream* os) { *os << c.name; }

class HeadlessRunnerUsage : public HeadlessRunner, public testing::WithParamInterface<UsageCase> {};

TEST_P(HeadlessRunnerUsage, BadOptionOrToken_isNamedAndNothingRuns) {
  const std::string args = "--png end.png " + std::string(GetParam().args);
  const RunResult r = GetParam().script ? runScript(GetParam().script, args) : run(args);
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find(GetParam().named), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_FALSE(exists("end.png"));
  EXPECT_EQ(file("MARELO.DAT"), kSettings);
}

INSTANTIATE_TEST_SUITE_P(
    Options, HeadlessRunnerUsage,
    testing::Values(UsageCase{"UnknownOption", "--bogus", nullptr, "--bogus"},
                    UsageCase{"StrayArgument", "extra", nullptr, "extra"},
                    UsageCase{"ClockMonthOutOfRange", "--clock \"13-01-2000 00:00:00\"", nullptr, "--clock"},
                    UsageCase{"ClockWithoutTime", "--clock 04-12-1992", nullptr, "--clock"},
                    UsageCase{"NegativeTick", "--tick -1", nullptr, "--tick"},
                    UsageCase{"FractionalTick", "--tick 1.5", nullptr, "--tick"},
                    UsageCase{"NoPassesAllowed", "--max-passes 0", nullptr, "--max-passes"},
                    UsageCase{"KeysWithoutFile", "--keys", nullptr, "--keys"},
                    UsageCase{"MissingKeyFile", "--keys nothere.txt", nullptr, "nothere.txt"},
                    // A directory opens and reads as nothing: no script without keys.
                    UsageCase{"KeysFromADirectory", "--keys .", nullptr, "key script ."}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Tokens, HeadlessRunnerUsage,
    testing::Values(UsageCase{"UnknownKeyName", "", "Enter F11", "keys.txt:1:7: unknown key name \"F11\""},
                    UsageCase{"StringNotClosed", "", "Enter\n\"abc", "keys.txt:2:1:"},
                    UsageCase{"BadPassCount", "", "pass:x", "keys.txt:1:1:"},
                    // The F3 dialog would rewrite the settings file if anything ran.
                    UsageCase{"BadTokenAfterTheTimeZoneDialog", "",
                              "Enter F3 Backspace Backspace \"9\" Enter Enter Esc bogus", "\"bogus\""}),
    [](const auto& info) { return std::string(info.param.name); });

// Key scripts that are not regular files, or are too long, are refused at once
// with one line: a device or a FIFO might never end.
TEST_F(HeadlessRunner, ScriptThatCannotEndOrIsTooLong_isRefusedWithOneLine) {
  struct Case {
    const char* name;
    std::string args;  // shell words after the runner's name
    const char* named;
  };
  ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
  std::filesystem::create_directory(path("folder"));
  constexpr std::size_t kCap = 16 * 1024 * 1024;
  // Blanks only: were it read whole it would be a valid script without keys.
  test::writeBytes(path("long.txt"), std::string(kCap + 1, ' '));
  const Case cases[] = {
      {"EndlessDevice", "--keys /dev/zero", "is not a regular file"},
      {"Fifo", "--keys fifo", "is not a regular file"},
      {"Directory", "--keys folder", "is not a regular file"},
      {"OverTheCap", "--keys long.txt", "longer than 16 MiB"},
      {"EndlessStandardInput", "--keys - </dev/zero", "longer than 16 MiB"},
  };
  for (const Case& c : cases) {
    // A runner that blocks is ended by the timeout, and fails on its status.
    const test::CommandResult r = test::runCommand(
        dir.path(), "( timeout 60 '" LUNARCALC_HEADLESS "' --png end.png " + c.args + " )");
    EXPECT_EQ(r.status, 2) << c.name << ": " << r.err;
    EXPECT_NE(r.err.find(c.named), std::string::npos) << c.name << ": " << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.name << ": " << r.err;
    EXPECT_EQ(r.out, "") << c.name;
    EXPECT_FALSE(exists("end.png")) << c.name;
  }
  // At the cap the script is read and runs.
  test::writeBytes(path("long.txt"), std::string(kCap, ' '));
  EXPECT_EQ(run(kClockArgs + " --keys long.txt --max-passes 2").status, 0);
}

TEST_F(HeadlessRunner, ArgumentsEchoedInErrors_stayOneShortLine) {
  struct Case {
    const char* name;
    std::string args;
  };
  const std::string huge(100000, 'a');
  const Case cases[] = {
      {"NewlineInClock", "--clock \"$(printf '01-01-2000\\n00:00:00')\""},
      {"HugeClock", "--clock " + huge},
      {"HugeTick", "--tick x" + huge},
      {"HugeUnknownOption", "--" + huge},
      {"NewlineInUnknownOption", "\"$(printf -- '--a\\nb')\""},
      {"HugeStrayArgument", huge},
      {"HugeMissingKeyFile", "--keys " + huge},
      {"NewlineInMissingKeyFile", "--keys \"$(printf 'a\\nb')\""},
  };
  for (const Case& c : cases) {
    const RunResult r = run(c.args);
    EXPECT_EQ(r.status, 2) << c.name;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.name << ": " << r.err.substr(0, 300);
    EXPECT_LE(r.err.size(), 260u) << c.name << ": " << r.err.substr(0, 300);
  }
}

// Zones far outside what the F3 dialog takes, as another program might write
// them: the screens show what the arithmetic gives, and no conversion of
// theirs is undefined (the sanitizer build ends the run at the first).
TEST_F(HeadlessRunner, HugeSettingsZone_runsEveryScreenToTheEnd) {
  struct Case {
    const char* name;
    std::string zone;
  };
  const Case cases[] = {
      {"BeyondAnInt", "12345678901"},
      {"BeyondAnIntWest", "-12345678901"},
      {"InfiniteAsFloat", std::string(400, '9')},
      {"Exponent", "1e39"},
  };
  const char* scripts[] = {
      "pass:3 \" \" pass:50",
      "pass:3 \" \" F5 pass:200 Esc pass:3",
      "pass:3 \" \" F4 pass:3 Enter pass:30 Esc pass:3",
      "pass:3 \" \" F2 \"12/22/2026\" Enter \"21:00\" Enter pass:50 F5 pass:100",
  };
  for (const Case& c : cases) {
    test::writeBytes(path("MARELO.DAT"), c.zone + ",\"X\"\r\n");
    for (const char* script : scripts) {
      for (const std::string& clock : {kClockArgs, std::string()}) {
        const RunResult r = runScript(script, clock + " --max-passes 600 --text end.txt");
        EXPECT_EQ(r.status, 0) << c.name << ": " << script << ": " << r.err.substr(0, 2000);
        EXPECT_EQ(linesOf(file("end.txt")).size(), 30u) << c.name << ": " << script;
      }
    }
  }
}

TEST_F(HeadlessRunner, Help_listsTheOptions) {
  const RunResult r = run("--help");
  EXPECT_EQ(r.status, 0);
  for (const char* option : {"--clock", "--tick", "--keys", "--png", "--text", "--max-passes"}) {
    EXPECT_NE(r.out.find(option), std::string::npos) << option;
  }
}

TEST_F(HeadlessRunner, ShotThatCannotBeWritten_endsTheRunWithAReport) {
  const RunResult r = runScript("Enter shot:nodir/main Esc", kClockArgs);
  EXPECT_EQ(r.status, 3);
  EXPECT_NE(r.err.find("nodir/main.png"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace lc
