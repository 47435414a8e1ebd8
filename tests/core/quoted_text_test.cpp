// Arguments echoed in messages: escaped so they stay on one line, and cut so
// a long one does not fill the terminal.

#include <gtest/gtest.h>

#include <string>

#include "core/quoted_text.h"

namespace lc {
namespace {

TEST(QuotedText, Escaping_keepsEveryMessageOnOneLine) {
  struct Case {
    const char* name;
    std::string text;
    std::string shown;
  };
  const Case cases[] = {
      {"Plain", "12-01-2026", "\"12-01-2026\""},
      {"Newline", "a\nb", "\"a\\nb\""},
      {"TabAndReturn", "a\tb\rc", "\"a\\tb\\rc\""},
      {"Escape", "a\x1b[2Jb", "\"a\\x1B[2Jb\""},
      {"NulAndDelete", std::string("a\0b\x7f", 4), "\"a\\x00b\\x7F\""},
      {"Backslash", "a\\nb", "\"a\\nb\""},
      {"Utf8", "Ångström", "\"Ångström\""},
      {"Empty", "", "\"\""},
  };
  for (const Case& c : cases) EXPECT_EQ(quotedArgument(c.text), c.shown) << c.name;
}

TEST(QuotedText, LongText_isCutWithAnEllipsis) {
  EXPECT_EQ(quotedArgument(std::string(kQuotedLength, 'a')), "\"" + std::string(kQuotedLength, 'a') + "\"");
  EXPECT_EQ(quotedArgument(std::string(kQuotedLength + 1, 'a')), "\"" + std::string(kQuotedLength, 'a') + "…\"");
  EXPECT_EQ(oneLine(std::string(100000, 'a')), std::string(kMessageLength, 'a') + "…");
  // An escape is kept whole or left out: "\\n" takes two characters, "\\x01" four.
  EXPECT_EQ(escapedText("ab\n", 3), "ab…");
  EXPECT_EQ(escapedText("ab\x01", 4), "ab…");
}

TEST(QuotedText, CutInsideAUtf8Character_dropsTheWholeCharacter) {
  // "é" is two bytes; at 4 bytes it would be cut between them.
  EXPECT_EQ(escapedText("abcé", 4), "abc…");
  EXPECT_EQ(escapedText("abcé", 5), "abcé");
  EXPECT_EQ(escapedText("abc€x", 5), "abc…");  // "€" is three bytes
}

}  // namespace
}  // namespace lc
