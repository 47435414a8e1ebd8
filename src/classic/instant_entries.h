#pragma once
// The instant the user asked for: what the date and time dialog stores, and
// what the clock advance moves on.

#include <string>

namespace lc {

struct InstantEntries {
  std::string dateEntry;  // "" or "C": the clock; else "mm-dd-yyyy" (separators "-" or "/")
  std::string timeEntry;  // "" or "C": the clock; else "hh:mm:ss"
};

// The entries select the clock when they are "" or "C".
inline bool selectsClock(const std::string& entry) { return entry.empty() || entry == "C"; }

}  // namespace lc
