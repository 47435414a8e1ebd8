// The main panel, read back from the screen it leaves: texts through the
// text dump, colours from the pixels of the cells.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ui/app_state.h"
#include "ui/panel.h"
#include "screen/screen.h"
#include "screen/text_grid.h"

namespace lc {
namespace {

// The cells of one row of the text dump, each one character of UTF-8.
std::vector<std::string> splitCells(const std::string& line) {
  std::vector<std::string> cells;
  for (std::size_t i = 0; i < line.size();) {
    const auto lead = static_cast<unsigned char>(line[i]);
    // The lead byte alone gives the length: "°" starts with 0xC2 and takes two bytes, "─" starts
    // with 0xE2 and takes three. This works only while i stands on a lead byte, so the line must
    // be whole, valid UTF-8.
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    cells.push_back(line.substr(i, length));
    i += length;
  }
  return cells;
}

// GoogleTest builds a new fixture for each test, so screen and state never carry over between
// tests, only between the cases looped over inside one test.
class Panel : public ::testing::Test {
 protected:
  void SetUp() override {
    screen.setScreenMode();
    screen.painter.setWorldWindow(0, 0, 639, 479);
    initialiseTables(state);
    // These values are set by hand and not worked out from one another, so a test can change one
    // alone. The expected rows below depend on them.
    state.julianDay = 2448725.380941358;
    state.year = 1992;
    state.month = 4;
    state.day = 12;
    state.dateText = "04-12-1992";
    state.timeText = "21:00:00";
    state.placeName = "Greenwich";
    state.colongitude = 28.5f;
    state.illuminatedFraction = 0.72f;
  }

  void printAll() {
    printPanel(state, screen.text);
    printIlluminatedFraction(state, screen.text);
  }

  // `length` cells of row `row` from column `column` on, as UTF-8.
  std::string textAt(int row, int column, int length) const {
    const std::string dump = screenText(screen.bitmap);
    std::size_t begin = 0;
    // Rows count from 1, so row - 1 line ends are skipped and row 1 starts at offset 0. The row
    // must exist in the dump, because npos + 1 is 0 and the search would start again at the top.
    for (int r = 1; r < row; ++r) begin = dump.find('\n', begin) + 1;
    // If the row has no line end after it, the count becomes huge and substr stops at the end of
    // the dump.
    const std::vector<std::string> cells = splitCells(dump.substr(begin, dump.find('\n', begin) - begin));
    std::string text;
    // Columns count from 1 too. at() throws when the range leaves the row, so a short row fails
    // the test instead of giving a shorter text.
    for (int c = column; c < column + length; ++c) text += cells.at(static_cast<std::size_t>(c - 1));
    return text;
  }
  std::string rowText(int row) const { return textAt(row, 1, kTextColumns); }

  // The colours other than the background inside one character cell.
  std::set<int> inkColours(int row, int column) const {
    std::set<int> colours;
    // Cells are 8 by 16 pixels: row 30, column 80 covers y 464 to 479 and x 632 to 639.
    for (int y = 16 * (row - 1); y < 16 * row; ++y) {
      for (int x = 8 * (column - 1); x < 8 * column; ++x) {
        // Colour 0 counts as background, so a blank cell gives an empty set. Comparing with a set
        // of one colour therefore also proves that something was drawn there.
        if (screen.bitmap.at(x, y) != 0) colours.insert(screen.bitmap.at(x, y));
      }
    }
    return colours;
  }

  // The text followed by blanks up to `width` cells.
  static std::string padded(const std::string& text, std::size_t width = kTextColumns) {
    // The width is counted in cells, not bytes, so a "°" does not cost a blank. The text must not
    // be wider than width, since the unsigned subtraction would wrap.
    return text + std::string(width - splitCells(text).size(), ' ');
  }

  Screen screen;
  AppState state;
};

TEST_F(Panel, PrintPanelFrame_keyLineTitleAndSeparatorWithoutScrolling) {
  printPanelFrame(screen.text);
  // This text is exactly 80 characters and fills the bottom row to its last cell, where moving on
  // to a next line would scroll the screen.
  EXPECT_EQ(rowText(30), "F1-Altitude  F2-Date/Time  F3-Time Zone  F4-Simulation  F5-Moon Phases  Esc-Quit");
  EXPECT_EQ(rowText(29), padded(""));  // the key line did not move up
  EXPECT_EQ(std::string(kProgramTitle).size(), 26u);
  EXPECT_EQ(rowText(1), padded(kProgramTitle));
  std::string separator;
  for (int i = 0; i < 53; ++i) separator += "─";
  // The 54th cell is read as well, to show that the line stops after 53.
  EXPECT_EQ(textAt(2, 1, 54), separator + " ");
  EXPECT_EQ(rowText(3), padded(""));
  EXPECT_EQ(inkColours(30, 1), std::set<int>{14});
  EXPECT_EQ(inkColours(30, 80), std::set<int>{14});
  EXPECT_EQ(inkColours(1, 1), std::set<int>{12});
  EXPECT_EQ(inkColours(2, 53), std::set<int>{12});
}

TEST_F(Panel, PrintPanel_linesOfATypicalInstant) {
  state.dateEntry = "04/12/1992";
  state.timeEntry = "21:00:00";
  printAll();
  EXPECT_EQ(rowText(4), padded("UT Julian Date: 2448725.381"));
  // The inner padding to 43 cells puts the indicator at column 44.
  EXPECT_EQ(rowText(5), padded(padded("Gregorian Date: April 12, 1992", 43) + "* Inputted"));
  EXPECT_EQ(rowText(6), padded(padded("    Local Time: 21:00:00 (Greenwich)", 43) + "* Inputted"));
  EXPECT_EQ(rowText(7), padded(""));
  EXPECT_EQ(rowText(8), padded("      Selenographic colongtitude:   28.5000°"));
  EXPECT_EQ(rowText(9), padded("Illuminated fraction of the Moon:   72.000 percent"));
  EXPECT_EQ(rowText(15), padded(""));
}

TEST_F(Panel, PrintPanel_labelsValuesAndIndicatorsInTheirColours) {
  state.simulationOn = 1;
  printAll();
  struct Cell {
    int row, column, colour;
  };
  // Each position must hold a visible character. In row 15 that is column 62, because the notice
  // starts with a blank at 61; in rows 8 and 9, column 37 is the first digit and column 44 the "°"
  // or the "p" of "percent".
  const Cell cells[] = {
      {4, 1, 7},  {4, 18, 15}, {5, 1, 7},  {5, 17, 15}, {5, 44, 11}, {6, 5, 7},   {6, 17, 15},
      {6, 44, 11}, {8, 7, 7},  {8, 37, 15}, {8, 44, 15}, {9, 1, 7},  {9, 37, 15}, {9, 44, 15}, {15, 62, 13},
  };
  for (const Cell& c : cells) {
    EXPECT_EQ(inkColours(c.row, c.column), std::set<int>{c.colour}) << "row " << c.row << ", column " << c.column;
  }
  // Colour and cursor belong to the shared text screen, so this pins what both prints leave behind
  // for the next writer.
  EXPECT_EQ(screen.text.textColour(), 15);
  EXPECT_EQ(screen.text.row(), 11);
}

TEST_F(Panel, PrintPanel_rowSevenKeepsWhatItHas) {
  screen.text.moveCursor(7, 1);
  screen.text.printText("dialog text", false);
  printAll();
  EXPECT_EQ(textAt(7, 1, 11), "dialog text");
}

TEST_F(Panel, PrintPanel_julianDateFieldStartsWithABlank) {
  const struct {
    double julianDay;
    const char* shown;
  } cases[] = {
      {2448724.923, " 2448724.923"},
      {2448724.9996, " 2448725.000"},  // the rounding carries into the whole days
      {1721425.505941358, " 1721425.506"},
      {5373484.50593, " 5373484.506"},
  };
  for (const auto& c : cases) {
    state.julianDay = c.julianDay;
    printPanel(state, screen.text);
    EXPECT_EQ(textAt(4, 16, 13), std::string(c.shown) + " ") << c.julianDay;
  }
}

TEST_F(Panel, PrintPanel_dateLineCoversTheWidthOfTheLongestDate) {
  const struct {
    float month, day, year;
    const char* shown;
  } dates[] = {
      {9, 30, 2024, "September 30, 2024"},
      {5, 1, 2024, "May 1, 2024"},
      {4, 5, 2024, "April 5, 2024"},
      {12, 31, 9999, "December 31, 9999"},
      {1, 1, 1, "January 1,    1"},
      {8.6f, 9, 1992, "September 9, 1992"},  // the month is rounded, not cut
  };
  // Each date after the longest one: nothing of the previous text may remain
  // up to the indicator.
  for (const auto& d : dates) {
    // The longest date is printed first, as 18 characters. "May 1, 2024" has 11, so seven old
    // characters must be blanked.
    state.month = 9;
    state.day = 30;
    state.year = 2024;
    printPanel(state, screen.text);
    state.month = d.month;
    state.day = d.day;
    state.year = d.year;
    printPanel(state, screen.text);
    EXPECT_EQ(textAt(5, 1, 43), padded(std::string("Gregorian Date: ") + d.shown, 43)) << d.shown;
    EXPECT_EQ(textAt(5, 44, 10), "* Current ");
  }
}

TEST_F(Panel, PrintPanel_placeNameFillsFifteenCharactersOverALongerOne) {
  const struct {
    const char* place;
    const char* shown;
  } places[] = {
      {"", "21:00:00 ()               "},
      {"Rome", "21:00:00 (Rome)           "},
      {"Ciudad de Mexic", "21:00:00 (Ciudad de Mexic)"},
      {"Rio de Janeiro, Brazil", "21:00:00 (Rio de Janeiro,)"},  // a hand-edited file
  };
  for (const auto& p : places) {
    state.placeName = "Ciudad de Mexic";
    printPanel(state, screen.text);
    state.placeName = p.place;
    printPanel(state, screen.text);
    // The closing bracket follows the name directly and the blanks come after it. With 15
    // characters of name the text ends at column 42, one short of the indicator.
    EXPECT_EQ(textAt(6, 1, 43), padded(std::string("    Local Time: ") + p.shown, 43)) << '"' << p.place << '"';
  }
}

TEST_F(Panel, PrintPanel_colongitudeRoundsToFourDecimalsWithoutWrapping) {
  const struct {
    float colongitude;
    const char* shown;
  } cases[] = {
      {0.0f, "   0.0000°"},
      {359.99996f, " 360.0000°"},
      {123.45678f, " 123.4568°"},
      {5.5f, "   5.5000°"},
  };
  for (const auto& c : cases) {
    state.colongitude = c.colongitude;
    printPanel(state, screen.text);
    // 359.99996 rounds up to 360.0000 and must stay so, not turn into 0.0000.
    EXPECT_EQ(textAt(8, 35, 11), std::string(c.shown) + " ") << c.colongitude;
  }
}

TEST_F(Panel, PrintIlluminatedFraction_percentWithThreeDecimals) {
  const struct {
    float fraction;
    const char* shown;
  } cases[] = {
      {0.0f, "   0.000 percent"},
      {1.0f, " 100.000 percent"},
      {0.5f, "  50.000 percent"},
      {0.0123456f, "   1.235 percent"},
  };
  for (const auto& c : cases) {
    state.illuminatedFraction = c.fraction;
    printIlluminatedFraction(state, screen.text);
    // The fraction is shown times 100: 0.0123456 becomes 1.23456 and prints as 1.235.
    EXPECT_EQ(textAt(9, 35, 17), std::string(c.shown) + " ") << c.fraction;
  }
}

TEST_F(Panel, PrintPanel_indicatorsFollowTheEntries) {
  const struct {
    const char* dateEntry;
    const char* timeEntry;
    const char* dateIndicator;
    const char* timeIndicator;
  } cases[] = {
      {"", "", "* Current ", "* Current "},
      {"C", "14:30:00", "* Current ", "* Inputted"},
      {"04/12/1992", "C", "* Inputted", "* Current "},
      {"04-12-1992", "21:00:00", "* Inputted", "* Inputted"},
  };
  for (const auto& c : cases) {
    // An empty entry and "C" both give "Current", any other entry here "Inputted", and date and
    // time are judged separately. The time goes from "Inputted" back to "Current" between the
    // second and third case, so the shorter word must cover the longer.
    state.dateEntry = c.dateEntry;
    state.timeEntry = c.timeEntry;
    printPanel(state, screen.text);
    EXPECT_EQ(textAt(5, 44, 11), std::string(c.dateIndicator) + " ") << '"' << c.dateEntry << '"';
    EXPECT_EQ(textAt(6, 44, 11), std::string(c.timeIndicator) + " ") << '"' << c.timeEntry << '"';
  }
}

TEST_F(Panel, PrintPanel_simulationNoticeAndItsBlanking) {
  state.simulationOn = 1;
  printPanel(state, screen.text);
  EXPECT_EQ(textAt(15, 61, 15), " Simulation On ");
  state.simulationOn = 0;
  // The second print goes over the first without clearing the screen, so the panel itself has to
  // blank the notice.
  printPanel(state, screen.text);
  EXPECT_EQ(rowText(15), padded(""));
}

}  // namespace
}  // namespace lc
