// The one-line editor: what it returns for a key script, what it leaves on
// the screen and where it leaves the cursor; charAt; the dialog area.

#include "ui/input_field.h"

#include <gtest/gtest.h>

#include <string>

#include "core/text_format.h"
#include "support/queued_keys.h"
#include "support/dialog_rig.h"

namespace lc {
namespace {

const std::string kMark = "\u25A0";  // code 254 as the screen dump shows it

class InputField : public ::testing::Test {
 protected:
  // Fills row 14 with X so that every cell the field touches shows.
  void SetUp() override {
    rig.screen.text.moveCursor(14, 1);
    rig.screen.text.printText(std::string(80, 'X'), true);
  }

  std::string run(const std::string& initial, int width = 8) { return inputField(rig.io, 14, 9, width, initial); }

  // Runs until the keys are used up and the field waits: the screen as the
  // user sees it while editing.
  void runUntilWaiting(const std::string& initial, int width = 8) { EXPECT_THROW(run(initial, width), KeysUsedUp); }

  test::DialogRig rig;
};

TEST_F(InputField, InputField_enterOnAnUntouchedFieldReturnsTheInitialText) {
  for (const std::string initial : {"", "abc", "12345678"}) {
    SetUp();
    rig.keys.push(13);
    EXPECT_EQ(run(initial), initial);
    // The text stays, the cursor mark is wiped; the cells after the field are untouched.
    EXPECT_EQ(rig.cells(14, 9, 10), initial + std::string(10 - initial.size(), ' '));
    EXPECT_EQ(rig.cells(14, 19, 1), "X");
  }
}

TEST_F(InputField, InputField_openingShowsTheTextAndTheMarkOverAClearedField) {
  runUntilWaiting("ab");
  EXPECT_EQ(rig.cells(14, 1, 20), "XXXXXXXXab" + kMark + "       XX");
}

TEST_F(InputField, InputField_redrawShowsTheMarkAfterTheEditedText) {
  rig.keys.type("abc");
  rig.keys.push(8);
  runUntilWaiting("");
  EXPECT_EQ(rig.cells(14, 9, 4), "ab" + kMark + " ");
}

TEST_F(InputField, InputField_escReturnsTheEscResultAndBlanksTheField) {
  rig.keys.type("12:30");
  rig.keys.push(27);
  EXPECT_EQ(run("", 8), kEscResult);
  EXPECT_EQ(rig.cells(14, 1, 20), "XXXXXXXX" + std::string(10, ' ') + "XX");
}

struct KeyScript {
  const char* what;
  std::vector<int> keys;
  std::string initial;
  std::string result;
};

TEST_F(InputField, InputField_keysEditTheText) {
  const KeyScript scripts[] = {
      {"backspace on an empty text", {8, 8, 13}, "", ""},
      {"backspace takes the last character", {8, 'x', 13}, "abc", "abx"},
      {"a ninth character is refused", {'1', '2', '3', '4', '5', '6', '7', '8', '9', 8, 13}, "", "1234567"},
      {"typing resumes below the width", {'a', 8, 'b', 13}, "1234567", "1234567b"},
      {"127 is taken", {127, 13}, "", "\x7f"},
      {"blank and tilde are taken", {' ', '~', 13}, "", " ~"},
      {"lower case is kept", {'m', 'a', 'n', 'i', 'l', 'a', 13}, "", "manila"},
      {"cursor keys and other controls do nothing", {'a', 0, 9, 10, 26, 31, 'b', 13}, "", "ab"},
      {"codes above 127 do nothing", {'a', 128, 200, 201, 205, 248, 254, 255, 13}, "", "a"},
      {"function keys do nothing", {'a', kKeyF1, kKeyF2, kKeyF3, kKeyF4, kKeyF5, 13}, "", "a"},
  };
  for (const KeyScript& script : scripts) {
    for (int key : script.keys) rig.keys.push(key);
    EXPECT_EQ(run(script.initial), script.result) << script.what;
    EXPECT_TRUE(rig.keys.empty()) << script.what;
  }
}

TEST_F(InputField, InputField_cursorEndsAtColumnOneOfTheNextRow) {
  for (int key : {13, 27}) {
    rig.screen.text.moveCursor(3, 40);
    rig.keys.push('a');
    rig.keys.push(key);
    run("");
    EXPECT_EQ(rig.screen.text.row(), 15);
    EXPECT_EQ(rig.screen.text.column(), 1);
  }
}

TEST_F(InputField, InputField_geometryIsRoundedToTheNearest) {
  // 13.6 -> row 14, 8.5 -> column 8 and 2.5 -> width 2: the nearest whole
  // number, halves going to the even one.
  rig.keys.type("abc\r");
  EXPECT_EQ(inputField(rig.io, 13.6, 8.5, 2.5, ""), "ab");
  EXPECT_EQ(rig.cells(14, 7, 4), "Xab ");
}

TEST_F(InputField, InputField_longInitialTextIsKeptWhole) {
  const std::string zone = "12345.678";
  rig.keys.push(13);
  EXPECT_EQ(inputField(rig.io, 14, 14, 3, zone), zone);
  EXPECT_EQ(rig.cells(14, 14, 10), zone + " ");

  rig.keys.type("x\r");
  EXPECT_EQ(inputField(rig.io, 14, 14, 3, zone), zone) << "no typing at or beyond the width";

  rig.keys.push(8);
  rig.keys.push(13);
  EXPECT_EQ(inputField(rig.io, 14, 14, 3, zone), "12345.67");
}

TEST_F(InputField, InputField_initialTextBeyondTheRowIsShownToTheRowEndAndKeptWhole) {
  const std::string place = std::string(60, 'p') + std::string(40, 'q');
  struct Case {
    const char* what;
    std::vector<int> keys;
    std::string result;
  };
  const Case cases[] = {
      {"Enter", {13}, place},
      {"Backspace takes the hidden last character", {8, 13}, place.substr(0, 99)},
      {"no typing beyond the width", {'x', 13}, place},
  };
  for (const Case& c : cases) {
    rig.screen.text.moveCursor(15, 1);
    rig.screen.text.printText(std::string(80, 'Y'), true);
    for (int key : c.keys) rig.keys.push(key);
    EXPECT_EQ(inputField(rig.io, 14, 14, 15, place), c.result) << c.what;
    // Columns 14..78 show the text's start, 79..80 held the cursor mark while editing.
    EXPECT_EQ(rig.cells(14, 14, 67), place.substr(0, 65) + "  ") << c.what;
    EXPECT_EQ(rig.screen.text.row(), 15) << c.what;
    EXPECT_EQ(rig.screen.text.column(), 1) << c.what;
    EXPECT_EQ(rig.row(15), std::string(80, 'Y')) << c.what << ": something wrapped onto the next row";
  }
}

TEST_F(InputField, InputField_escAfterALongInitialTextBlanksAllOfIt) {
  rig.keys.push(27);
  EXPECT_EQ(inputField(rig.io, 14, 14, 3, "A place far longer than fifteen"), kEscResult);
  EXPECT_EQ(rig.row(14), std::string(13, 'X') + std::string(33, ' ') + std::string(34, 'X'));
}

TEST(CharAt, CharAt_picksTheCharacterAtTheRoundedPosition) {
  struct Case {
    std::string_view text;
    double position;
    std::string expected;
  };
  const Case cases[] = {
      {"12:30", 3, ":"},   {"12:30", 1, "1"},   {"12:30", 5, "0"},   {"12:30", 6, ""}, {"12:30", 99, ""},
      {"12:30", 2.5, "2"}, {"12:30", 3.5, "3"}, {"12:30", 2.6, ":"}, {"", 1, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(charAt(c.text, c.position), c.expected) << c.text << " at " << c.position;
}

TEST(ClearDialogArea, ClearDialogArea_blanksBothRectanglesOnly) {
  test::DialogRig rig;
  rig.screen.bitmap.fill(5);
  clearDialogArea(rig.screen.painter);
  int cleared = 0;
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x) cleared += rig.screen.bitmap.at(x, y) == 0;
  EXPECT_EQ(cleared, 430 * 96 + 640 * 193);
  // Corners, in world coordinates (y upward).
  EXPECT_EQ(rig.worldPixel(0, 304), 0);
  EXPECT_EQ(rig.worldPixel(429, 209), 0);
  EXPECT_EQ(rig.worldPixel(0, 305), 5);
  EXPECT_EQ(rig.worldPixel(430, 209), 5);
  EXPECT_EQ(rig.worldPixel(639, 208), 0);
  EXPECT_EQ(rig.worldPixel(639, 16), 0);
  EXPECT_EQ(rig.worldPixel(639, 15), 5);
}

}  // namespace
}  // namespace lc
