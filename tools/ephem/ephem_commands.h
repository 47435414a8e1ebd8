#pragma once
// The planning tool's three commands, validated and written to a stream.

#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>

namespace lc {

// A bad argument: one line on standard error, exit status 2.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The options every command shares, as typed.
struct Common {
  std::string from;                 // "MM-DD-YYYY hh:mm:ss", local time
  std::optional<std::string> zone;  // hours east of Greenwich; default: MARELO.DAT here, else 0
  std::string format = "csv";       // csv or json
  int count = 0;
};

// Every argument is checked before anything is written.
void runTable(std::ostream& out, const Common& c, const std::optional<std::string>& to, const std::string& step,
              const std::optional<std::string>& feature);
void runPhases(std::ostream& out, const Common& c);
void runEvents(std::ostream& out, const Common& c, const std::optional<std::string>& colongitude,
               const std::optional<std::string>& feature, const std::optional<std::string>& altitude);

}  // namespace lc
