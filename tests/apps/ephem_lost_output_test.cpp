// The planner's texts that are no records (the saved site, the answer to
// site --set, --version, --help) when the standard output refuses them: a
// full device, or a pipe whose reader has gone (with SIGPIPE ignored, as a
// supervisor may leave it, so the write itself fails). Each must exit 1
// with one line, as the data commands do.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "support/run_command.h"

namespace lc {
namespace {

class EphemLostOutput : public testing::Test {
 protected:
  EphemLostOutput() {
    std::filesystem::create_directories(dir.path() / "config" / "lunarcalc");
    test::writeBytes(dir.path() / "config" / "lunarcalc" / "site", "50.85,4.35,60\n");
  }

  // The program with standard output redirected by `redirect`.
  test::CommandResult ephem(const std::string& args, const std::string& redirect) {
    return test::runCommand(dir.path(), "( XDG_CONFIG_HOME='" + (dir.path() / "config").string() + "' '" LUNARCALC_EPHEM
                                        "' " + args + " " + redirect + " )");
  }

  test::TempDir dir;
};

// The pipe's write end, with its reader closed before anything is written.
class ClosedPipe {
 public:
  ClosedPipe() {
    previous_ = std::signal(SIGPIPE, SIG_IGN);
    if (pipe(fds_) != 0) throw std::runtime_error("no pipe");
    close(fds_[0]);
  }
  ~ClosedPipe() {
    close(fds_[1]);
    std::signal(SIGPIPE, previous_);
  }
  std::string redirect() const { return ">&" + std::to_string(fds_[1]); }

 private:
  int fds_[2] = {-1, -1};
  void (*previous_)(int) = nullptr;
};

const char* const kTexts[] = {"site", "site --set 10.5,-20.25,100", "--version", "--help", "table --help-all"};

TEST_F(EphemLostOutput, FullDevice_exitsOneWithOneLine) {
  for (const char* args : kTexts) {
    const test::CommandResult r = ephem(args, ">/dev/full");
    EXPECT_EQ(r.status, 1) << args;
    EXPECT_EQ(r.err, "lunarcalc-ephem: cannot write the output\n") << args;
  }
}

TEST_F(EphemLostOutput, ClosedPipe_exitsOneWithOneLine) {
  for (const char* args : kTexts) {
    const ClosedPipe pipe;
    const test::CommandResult r = ephem(args, pipe.redirect());
    EXPECT_EQ(r.status, 1) << args;
    EXPECT_EQ(r.err, "lunarcalc-ephem: cannot write the output\n") << args;
  }
}

TEST_F(EphemLostOutput, WritableOutput_stillExitsZero) {
  for (const char* args : kTexts) {
    const test::CommandResult r = ephem(args, "");
    EXPECT_EQ(r.status, 0) << args << ": " << r.err;
    EXPECT_FALSE(r.out.empty()) << args;
    EXPECT_EQ(r.err, "") << args;
  }
}

}  // namespace
}  // namespace lc
