#include "headless/key_script.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "screen/keyboard.h"

namespace lc {
namespace {

std::vector<ScriptAction> keys(std::initializer_list<int> values) {
  std::vector<ScriptAction> out;
  for (int v : values) out.emplace_back(ScriptKey{v});
  return out;
}

struct ScriptCase {
  const char* name;
  const char* script;
  std::vector<ScriptAction> expected;
};

// Parameters print as their case names: the scripts hold tabs, line ends and
// quotes that have no place in a test's name.
void PrintTo(const ScriptCase& c, std::ostream* os) { *os << c.name; }

class KeyScriptParse : public testing::TestWithParam<ScriptCase> {};

TEST_P(KeyScriptParse, ParseKeyScript_givesActionsInOrder) {
  EXPECT_EQ(parseKeyScript(GetParam().script), GetParam().expected) << "script: " << GetParam().script;
}

INSTANTIATE_TEST_SUITE_P(
    KeyNames, KeyScriptParse,
    testing::Values(ScriptCase{"FunctionKeysInAnyCase", "F1 f2 F3 f4 F5",
                               keys({kKeyF1, kKeyF2, kKeyF3, kKeyF4, kKeyF5})},
                    ScriptCase{"EscapeInAnyCase", "Esc ESC esc eSc", keys({27, 27, 27, 27})},
                    ScriptCase{"EnterAndBackspace", "Enter BACKSPACE backspace", keys({13, 8, 8})},
                    // Cursor and editing keys have no character.
                    ScriptCase{"CursorAndEditingKeysHaveNoCharacter", "Up down LEFT Right home END Ins del PgUp pgdn",
                               keys({0, 0, 0, 0, 0, 0, 0, 0, 0, 0})},
                    ScriptCase{"OtherKeysWithoutCharacter", "F6 f7 F8 F9 F10 f12 Pause PAUSE", keys({0, 0, 0, 0, 0, 0, 0, 0})},
                    ScriptCase{"EmptyScript", "", {}}, ScriptCase{"OnlyWhiteSpace", " \t\r\n\n ", {}}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Strings, KeyScriptParse,
    testing::Values(ScriptCase{"StringWithABlank", R"("ab c")", keys({'a', 'b', ' ', 'c'})},
                    ScriptCase{"EscapedQuoteAndBackslash", R"("a\"b\\c")", keys({'a', '"', 'b', '\\', 'c'})},
                    ScriptCase{"HashInsideAStringIsNoComment", R"("# not a comment" Enter)",
                               keys({'#', ' ', 'n', 'o', 't', ' ', 'a', ' ', 'c', 'o', 'm', 'm', 'e', 'n', 't', 13})},
                    ScriptCase{"EmptyStringGivesNoKeys", R"("" Esc)", keys({27})},
                    ScriptCase{"CommentRightAfterAString", R"("12:30"#comment)", keys({'1', '2', ':', '3', '0'})},
                    ScriptCase{"StringBetweenTabAndLineEnd", "Enter\t\"-4\"\nEnter", keys({13, '-', '4', 13})}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Comments, KeyScriptParse,
    testing::Values(ScriptCase{"CommentRunsToTheLineEnd", "F1 # F2 F3\nEnter", keys({kKeyF1, 13})},
                    ScriptCase{"CommentRightAfterAKeyName", "F1#F2\nEsc", keys({kKeyF1, 27})},
                    ScriptCase{"OnlyAComment", "# only a comment", {}},
                    ScriptCase{"LastLineWithoutLineEnd", "#\n#\nEnter # last line without a line end", keys({13})}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    PassesAndShots, KeyScriptParse,
    testing::Values(ScriptCase{"PassAloneIsOne", "pass", {ScriptPause{1}}},
                    ScriptCase{"PassCountsInAnyCase", "PASS pass:3 Pass:0",
                               {ScriptPause{1}, ScriptPause{3}, ScriptPause{0}}},
                    ScriptCase{"PassCountBeyondThirtyTwoBits", "pass:1000000000000", {ScriptPause{1000000000000}}},
                    ScriptCase{"ShotNamesKeepTheirCase", "shot:Main-Screen_2 SHOT:title",
                               {ScriptShot{"Main-Screen_2"}, ScriptShot{"title"}}},
                    ScriptCase{"ShotNamedLikeAKey", "shot:f1", {ScriptShot{"f1"}}},
                    ScriptCase{"KeysPausesAndShotsMixed", "Enter pass:2 shot:main \"x\" Esc",
                               {ScriptKey{13}, ScriptPause{2}, ScriptShot{"main"}, ScriptKey{'x'}, ScriptKey{27}}}),
    [](const auto& info) { return std::string(info.param.name); });

struct BadToken {
  const char* name;
  const char* script;
  int line;
  int column;
  const char* problem;  // a part of the report
};

void PrintTo(const BadToken& c, std::ostream* os) { *os << c.name; }

class KeyScriptBadToken : public testing::TestWithParam<BadToken> {};

TEST_P(KeyScriptBadToken, ParseKeyScript_reportsTheTokenAndWhereItStarts) {
  const BadToken& bad = GetParam();
  try {
    parseKeyScript(bad.script);
    FAIL() << "no error for: " << bad.script;
  } catch (const KeyScriptError& e) {
    EXPECT_EQ(e.line(), bad.line) << bad.script;
    EXPECT_EQ(e.column(), bad.column) << bad.script;
    EXPECT_NE(e.problem().find(bad.problem), std::string::npos) << "report: " << e.problem();
    const std::string where = std::to_string(bad.line) + ":" + std::to_string(bad.column) + ": ";
    EXPECT_EQ(std::string(e.what()), where + e.problem());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Tokens, KeyScriptBadToken,
    testing::Values(// F11 switches the window to full screen and is no key of the program
                    BadToken{"UnknownFunctionKey", "F11", 1, 1, "unknown key name \"F11\""},
                    BadToken{"UnknownWordAfterKeys", "F1 F2 bogus # x\n", 1, 7, "\"bogus\""},
                    BadToken{"UnknownWordOnTheSecondLine", "Enter\n  Foo", 2, 3, "\"Foo\""},
                    BadToken{"UnknownWordAfterCommentAndTabs", "# comment\n\tEsc\tzz", 2, 6, "\"zz\""},
                    BadToken{"BareCharacter", "a", 1, 1, "\"a\""},
                    BadToken{"StringTouchingAKeyName", "F1\"x\"", 1, 1, "unknown key name"},
                    BadToken{"PassWithoutCount", "pass:", 1, 1, "\"pass:\""},
                    BadToken{"PassCountNotANumber", "Esc pass:x", 1, 5, "pass count"},
                    BadToken{"NegativePassCount", "pass:-2", 1, 1, "pass count"},
                    BadToken{"PassCountWithTrailingLetter", "pass:3x", 1, 1, "\"pass:3x\""},
                    BadToken{"PassCountTooLarge", "pass:99999999999999999999", 1, 1, "pass count"},
                    BadToken{"PassWithoutColon", "pass3", 1, 1, "unknown key name"},
                    BadToken{"ShotWithoutName", "shot:", 1, 1, "shot needs a name"},
                    BadToken{"MisspeltShot", "shots:a", 1, 1, "unknown key name"},
                    // Binary junk is named byte by byte, not copied raw into the report.
                    BadToken{"BinaryJunkNamedByteByByte", "F1 \x01\xFF" "junk", 1, 4,
                              "unknown key name \"\\x01\\xFFjunk\""}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Strings, KeyScriptBadToken,
    testing::Values(BadToken{"StringNotClosedAtTheEnd", "Enter \"abc", 1, 7, "not closed"},
                    // A string ends on its line, so a lost quote cannot swallow the rest of the script.
                    BadToken{"StringEndsAtItsLine", "\"ab\ncd\"", 1, 1, "not closed"},
                    BadToken{"UnknownEscape", "Esc\n \"a\\nb\"", 2, 4, "unknown escape \"\\n\""},
                    BadToken{"NoWhiteSpaceAfterAString", "\"ab\"cd", 1, 5, "white space expected"},
                    BadToken{"TabInsideAString", "\"a\tb\"", 1, 3, "byte 0x09"},
                    BadToken{"NonAsciiByteInsideAString", "\"caf\xC3\xA9\"", 1, 5, "byte 0xC3"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lc
