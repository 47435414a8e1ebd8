// The command lines of the three programs: --help and --version answer on
// standard output and exit 0 without running anything (the window program
// opens no window, so it needs no display); an unknown option is one line on
// standard error and exit status 2.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "support/temp_dir.h"
#include "support/run_command.h"

namespace lc {
namespace {

struct ProgramCase {
  const char* name;
  const char* binary;
  const char* program;  // as it names itself
  const char* helpWords[4];
};

// No display for any of them: the window program must not need one here.
test::CommandResult runWithoutDisplay(const test::TempDir& dir, const ProgramCase& c, const std::string& args) {
  return test::runCommand(dir.path(), std::string("env -u DISPLAY -u WAYLAND_DISPLAY '") + c.binary + "' " + args);
}

const ProgramCase kPrograms[] = {
    {"window program", LUNARCALC_PROGRAM, "lunarcalc", {"MARELO.DAT", "--window", "F3", "Esc"}},
    {"headless runner", LUNARCALC_HEADLESS, "lunarcalc-headless", {"--keys", "--clock", "UTC", "MARELO.DAT"}},
    {"planning tool", LUNARCALC_EPHEM, "lunarcalc-ephem", {"table", "phases", "events", "--help-all"}},
};

TEST(CommandLine, Help_describesTheProgramAndExitsAtOnce) {
  for (const ProgramCase& c : kPrograms) {
    test::TempDir dir;
    const test::CommandResult r = runWithoutDisplay(dir, c, "--help");
    EXPECT_EQ(r.status, 0) << c.name << ": " << r.err;
    EXPECT_EQ(r.err, "") << c.name;
    for (const char* word : {"--help", "--version"})
      EXPECT_NE(r.out.find(word), std::string::npos) << c.name << ": " << word;
    for (const char* word : c.helpWords)
      EXPECT_NE(r.out.find(word), std::string::npos) << c.name << ": " << word;
    // Nothing ran: no settings file was written.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "MARELO.DAT")) << c.name;
  }
}

TEST(CommandLine, Version_isTheProgramsNameAndTheBuildsVersion) {
  for (const ProgramCase& c : kPrograms) {
    test::TempDir dir;
    const test::CommandResult r = runWithoutDisplay(dir, c, "--version");
    EXPECT_EQ(r.status, 0) << c.name << ": " << r.err;
    EXPECT_EQ(r.err, "") << c.name;
    const std::string first = r.out.substr(0, r.out.find('\n'));
    EXPECT_EQ(first, std::string(c.program) + " " LUNARCALC_VERSION) << c.name;
  }
}

TEST(CommandLine, UnknownOption_isOneLineOnStandardErrorAndStatusTwo) {
  for (const ProgramCase& c : kPrograms) {
    test::TempDir dir;
    const test::CommandResult r = runWithoutDisplay(dir, c, "--no-such-option");
    EXPECT_EQ(r.status, 2) << c.name << ": " << r.err;
    EXPECT_EQ(r.out, "") << c.name;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.name << ": " << r.err;
    EXPECT_EQ(r.err.rfind(std::string(c.program) + ": ", 0), 0U) << c.name << ": " << r.err;
    EXPECT_NE(r.err.find("--no-such-option"), std::string::npos) << c.name << ": " << r.err;
  }
}

}  // namespace
}  // namespace lc
