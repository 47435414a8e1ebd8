#pragma once
// The report of a fatal error, shown where the user can see it.

#include <string>

namespace lc {

// Writes the report on standard error, then waits for the key it asks for:
// in a message box when a display can be reached, else on the terminal when
// standard input is one. With neither it returns at once, since no key
// could come.
void showFatalReport(const std::string& report);

// Writes the one line on standard error, and shows it in a message box when
// a display can be reached; waits for nothing else.
void showWindowFailure(const std::string& line);

}  // namespace lc
