#pragma once
// Arguments and messages echoed on one line of standard error: control
// characters escaped, long text cut short, so a report stays one short line
// whatever was typed.

#include <cstddef>
#include <string>
#include <string_view>

namespace lc {

// Characters of an argument kept in a message before it is cut with "…".
inline constexpr std::size_t kQuotedLength = 60;

// Characters of a whole message line before it is cut with "…".
inline constexpr std::size_t kMessageLength = 200;

// `text` with \n, \t, \r kept readable and other control bytes as \xHH,
// cut to `length` characters of the escaped form followed by "…".
std::string escapedText(std::string_view text, std::size_t length);

// `text` in double quotes, escaped and cut to kQuotedLength: for messages
// that echo an argument.
std::string quotedArgument(std::string_view text);

// A whole message as one line: escaped and cut to kMessageLength, for
// messages whose wording comes from elsewhere (the option parser's).
std::string oneLine(std::string_view message);

}  // namespace lc
