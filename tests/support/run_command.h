#pragma once
// Runs one of the project's programs through the shell in a directory, with
// standard input from a text, and collects its exit status and output.

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/temp_dir.h"

namespace lc::test {

struct CommandResult {
  int status = -1;  // exit status, -1 when the program did not exit normally
  std::string out;
  std::string err;
};

// `command` is a shell command line run in `dir`.
inline CommandResult runCommand(const std::filesystem::path& dir, const std::string& command,
                                const std::string& input = "") {
  writeBytes(dir / "stdin.txt", input);
  const std::string line =
      "cd '" + dir.string() + "' && " + command + " <stdin.txt >stdout.txt 2>stderr.txt";
  const int raw = std::system(line.c_str());
  CommandResult r;
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.out = readBytes(dir / "stdout.txt");
  r.err = readBytes(dir / "stderr.txt");
  return r;
}

}  // namespace lc::test
