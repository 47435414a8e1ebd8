// Saves killed at any moment: the settings file always holds one complete
// line, old or new, and the next save leaves no temporary of the killed
// ones behind.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "settings/settings_file.h"
#include "support/temp_dir.h"

namespace lc {
namespace {

namespace fs = std::filesystem;

TEST(SettingsKill, WriteSettings_killedAtRandomLeavesOneCompleteLine) {
  const test::TempDir dir;
  const fs::path file = dir.path() / "MARELO.DAT";
  const Settings lines[] = {{8, "Manila"}, {-4.5f, "A place with a longer name"}};
  const std::string bytes[] = {"8,\"Manila\"\r\n", "-4.5,\"A place with a longer name\"\r\n"};
  writeSettings(lines[0], file);

  constexpr int kKills = 300;
  std::mt19937 random(2026);
  std::uniform_int_distribution<int> delayUs(0, 3000);  // a save takes about a millisecond
  int damaged = 0;
  int leftTemporaries = 0;  // kills that came between creating and renaming
  for (int kill = 0; kill < kKills; ++kill) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // A failed save ends the child by itself, which the parent reports.
      try {
        for (int i = 0;; ++i) writeSettings(lines[i % 2], file);
      } catch (...) {
        ::_exit(1);
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child ended by itself";
    const std::string held = test::readBytes(file);
    if (held != bytes[0] && held != bytes[1]) {
      ++damaged;
      ADD_FAILURE() << "after kill " << kill << ": " << testing::PrintToString(held);
    }
    for (const auto& entry : fs::directory_iterator(dir.path()))
      if (entry.path().filename() != "MARELO.DAT") {
        ++leftTemporaries;
        break;
      }
  }
  std::printf("%d kills, %d damaged files, %d left a temporary before the next save\n", kKills, damaged,
              leftTemporaries);

  writeSettings(lines[1], file);
  EXPECT_EQ(test::readBytes(file), bytes[1]);
  for (const auto& entry : fs::directory_iterator(dir.path()))
    EXPECT_EQ(entry.path().filename(), "MARELO.DAT") << "left behind";
}

}  // namespace
}  // namespace lc
