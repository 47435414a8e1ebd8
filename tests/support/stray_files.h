#pragma once
// Temporaries a killed save left beside a file, planted before a save and
// checked after it.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <span>
#include <string>

#include "support/temp_dir.h"

namespace lc::test {

// A pid that belonged to a process that has ended.
inline pid_t endedPid() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

struct StrayFile {
  std::string name;
  bool old;      // written an hour ago
  bool removed;  // what the save must do with it
};

// Writes each stray in `dir`, runs `save`, and checks which are gone.
inline void expectSaveRemoves(const std::filesystem::path& dir, std::span<const StrayFile> strays,
                              const std::function<void()>& save) {
  const auto hourAgo = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
  for (const StrayFile& s : strays) {
    writeBytes(dir / s.name, "part");
    if (s.old) std::filesystem::last_write_time(dir / s.name, hourAgo);
  }
  save();
  for (const StrayFile& s : strays) EXPECT_EQ(!std::filesystem::exists(dir / s.name), s.removed) << s.name;
}

}  // namespace lc::test
