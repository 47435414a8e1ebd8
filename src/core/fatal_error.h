#pragma once
// The one failure the program reports: a settings file that cannot be read
// or written. It unwinds to the program's entry, which shows the report.

#include <stdexcept>
#include <string>

namespace lc {

class FatalError : public std::runtime_error {
 public:
  FatalError(std::string condition, std::string file)
      : std::runtime_error(condition + " (" + file + ")"), condition_(std::move(condition)), file_(std::move(file)) {}
  const std::string& condition() const { return condition_; }
  const std::string& file() const { return file_; }
  // The report's text, lines separated by '\n', ending with the prompt
  // "Hit any key to return to system".
  std::string report() const;

 private:
  std::string condition_;
  std::string file_;
};

// Thrown by a front end when the user closes the window or the process gets
// SIGINT/SIGTERM: the program ends at once, from wherever it waits.
struct QuitRequest {};

}  // namespace lc
