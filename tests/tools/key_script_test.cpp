#include "headless/key_script.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/keyboard.h"

namespace lc {
namespace {

std::vector<ScriptAction> keys(std::initializer_list<int> values) {
  std::vector<ScriptAction> out;
  for (int v : values) out.emplace_back(std::in_place_type<ScriptKey>, v);
  return out;
}

struct ScriptCase {
  const char* script;
  std::vector<ScriptAction> expected;
};

class KeyScriptParse : public testing::TestWithParam<ScriptCase> {};

TEST_P(KeyScriptParse, ParseKeyScript_givesActionsInOrder) {
  EXPECT_EQ(parseKeyScript(GetParam().script), GetParam().expected) << "script: " << GetParam().script;
}

INSTANTIATE_TEST_SUITE_P(
    KeyNames, KeyScriptParse,
    testing::Values(ScriptCase{"F1 f2 F3 f4 F5", keys({kKeyF1, kKeyF2, kKeyF3, kKeyF4, kKeyF5})},
                    ScriptCase{"Esc ESC esc eSc", keys({27, 27, 27, 27})},
                    ScriptCase{"Enter BACKSPACE backspace", keys({13, 8, 8})},
                    // Cursor and editing keys have no character.
                    ScriptCase{"Up down LEFT Right home END Ins del PgUp pgdn", keys({0, 0, 0, 0, 0, 0, 0, 0, 0, 0})},
                    ScriptCase{"", {}}, ScriptCase{" \t\r\n\n ", {}}));

INSTANTIATE_TEST_SUITE_P(
    Strings, KeyScriptParse,
    testing::Values(ScriptCase{R"("ab c")", keys({'a', 'b', ' ', 'c'})},
                    ScriptCase{R"("a\"b\\c")", keys({'a', '"', 'b', '\\', 'c'})},
                    ScriptCase{R"("# not a comment" Enter)", keys({'#', ' ', 'n', 'o', 't', ' ', 'a', ' ', 'c', 'o', 'm',
                                                               'm', 'e', 'n', 't', 13})},
                    ScriptCase{R"("" Esc)", keys({27})},
                    ScriptCase{R"("12:30"#comment)", keys({'1', '2', ':', '3', '0'})},
                    ScriptCase{"Enter\t\"-4\"\nEnter", keys({13, '-', '4', 13})}));

INSTANTIATE_TEST_SUITE_P(
    Comments, KeyScriptParse,
    testing::Values(ScriptCase{"F1 # F2 F3\nEnter", keys({kKeyF1, 13})},
                    ScriptCase{"F1#F2\nEsc", keys({kKeyF1, 27})},
                    ScriptCase{"# only a comment", {}},
                    ScriptCase{"#\n#\nEnter # last line without a line end", keys({13})}));

INSTANTIATE_TEST_SUITE_P(
    PassesAndShots, KeyScriptParse,
    testing::Values(ScriptCase{"pass", {ScriptPause{1}}},
                    ScriptCase{"PASS pass:3 Pass:0", {ScriptPause{1}, ScriptPause{3}, ScriptPause{0}}},
                    ScriptCase{"pass:1000000000000", {ScriptPause{1000000000000}}},
                    ScriptCase{"shot:Main-Screen_2 SHOT:title", {ScriptShot{"Main-Screen_2"}, ScriptShot{"title"}}},
                    ScriptCase{"shot:f1", {ScriptShot{"f1"}}},
                    ScriptCase{"Enter pass:2 shot:main \"x\" Esc",
                               {ScriptKey{13}, ScriptPause{2}, ScriptShot{"main"}, ScriptKey{'x'}, ScriptKey{27}}}));

struct BadToken {
  const char* script;
  int line;
  int column;
  const char* problem;  // a part of the report
};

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
    testing::Values(BadToken{"F6", 1, 1, "unknown key name \"F6\""},
                    BadToken{"F1 F2 bogus # x\n", 1, 7, "\"bogus\""},
                    BadToken{"Enter\n  Foo", 2, 3, "\"Foo\""},
                    BadToken{"# comment\n\tEsc\tzz", 2, 6, "\"zz\""},
                    BadToken{"a", 1, 1, "\"a\""},
                    BadToken{"F1\"x\"", 1, 1, "unknown key name"},
                    BadToken{"pass:", 1, 1, "\"pass:\""},
                    BadToken{"Esc pass:x", 1, 5, "pass count"},
                    BadToken{"pass:-2", 1, 1, "pass count"},
                    BadToken{"pass:3x", 1, 1, "\"pass:3x\""},
                    BadToken{"pass:99999999999999999999", 1, 1, "pass count"},
                    BadToken{"pass3", 1, 1, "unknown key name"},
                    BadToken{"shot:", 1, 1, "shot needs a name"},
                    BadToken{"shots:a", 1, 1, "unknown key name"},
                    // Binary junk is named byte by byte, not copied raw into the report.
                    BadToken{"F1 \x01\xFF" "junk", 1, 4, "unknown key name \"\\x01\\xFFjunk\""}));

INSTANTIATE_TEST_SUITE_P(
    Strings, KeyScriptBadToken,
    testing::Values(BadToken{"Enter \"abc", 1, 7, "not closed"},
                    // A string ends on its line, so a lost quote cannot swallow the rest of the script.
                    BadToken{"\"ab\ncd\"", 1, 1, "not closed"},
                    BadToken{"Esc\n \"a\\nb\"", 2, 4, "unknown escape \"\\n\""},
                    BadToken{"\"ab\"cd", 1, 5, "white space expected"},
                    BadToken{"\"a\tb\"", 1, 3, "byte 0x09"},
                    BadToken{"\"caf\xC3\xA9\"", 1, 5, "byte 0xC3"}));

}  // namespace
}  // namespace lc
