// F2: the validators, and the dialog driven by key scripts.

#include "classic/entry_texts.h"
#include "ui/date_time_dialog.h"

#include <gtest/gtest.h>

#include <string>

#include "support/queued_keys.h"
#include "support/dialog_rig.h"

namespace lc {
namespace {

TEST(ValidTimeText, ValidTimeText_acceptsOnlyWellFormedTimes) {
  struct Case {
    const char* text;
    int valid;
  };
  const Case cases[] = {
      {"07:30", 1},  {"00:00", 1},     {"23:59:59", 1}, {"00:00:00", 1}, {"19:05:09", 1}, {"7:30", 0},
      {"24:00", 0},  {"12:60", 0},     {"12:30:60", 0}, {"09:30:5", 0},  {"", 0},         {"12", 0},
      {"12-30", 0},  {"12:30-00", 0},  {"1a:30", 0},    {"12:3x", 0},    {"12:30:0x", 0}, {"+2:30", 0},
      {"12:30 ", 0}, {"12:30:00 ", 0}, {"29:00", 0},    {"12:30:99", 0}, {"C", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(validTimeText(c.text), c.valid) << c.text;
}

TEST(ValidDateText, ValidDateText_checksFieldsMonthLengthsAndLeapYears) {
  struct Case {
    const char* text;
    int valid;
  };
  const Case cases[] = {
      {"02/29/2000", 1}, {"02/29/2024", 1},  {"02/29/1900", 0},  {"02/29/2023", 0}, {"02/28/2023", 1},
      {"02/29/0000", 1}, {"02/30/2000", 0},  {"12-25/2024", 1},  {"12/25-2024", 1}, {"12-25-2024", 1},
      {"1-5-2024", 0},   {"12-25-2024 ", 0}, {"13-01-2024", 0},  {"04-31-2024", 0}, {"04-30-2024", 1},
      {"00-10-2024", 0}, {"10-00-2024", 0},  {"12-31-9999", 1},  {"01-01-0000", 1}, {"12-25-2+24", 0},
      {"12.25.2024", 0}, {"1a-01-2024", 0},  {"12-25-20240", 0}, {"", 0},           {"01-32-2024", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(validDateText(c.text), c.valid) << c.text;
}

class DateTimeDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    rig.state.dateEntry = "04/12/1992";
    rig.state.timeEntry = "21:00:00";
    rig.state.fullRedraw = 0;
  }

  test::DialogRig rig;
};

struct Script {
  const char* what;
  std::string keys;
  const char* dateEntry;
  const char* timeEntry;
  float fullRedraw;
};

TEST_F(DateTimeDialog, DateTimeDialog_storesWhatTheScriptEnters) {
  const std::string esc(1, '\x1b');
  const Script scripts[] = {
      {"Enter twice keeps both, still redraws", "\r\r", "04/12/1992", "21:00:00", 1},
      {"c in both fields follows the clock", "c\rc\r", "C", "C", 1},
      {"a date alone", "12-25/2024\r\r", "12-25/2024", "21:00:00", 1},
      {"a time alone gets its seconds", "\r09:30\r", "04/12/1992", "09:30:00", 1},
      {"two-digit year takes the clock's century", "02/29/00\r23:59:59\r", "02/29/2000", "23:59:59", 1},
      {"wrong dates are asked again",
       "1-5-2024\r13-01-2024\r04-31-2024\r00-10-2024\r10-00-2024\r12-25-2+24\r12-25-+5\r02/29/1900\r02/29/2023\r"
       "01-01-0000\r\r",
       "01-01-0000", "21:00:00", 1},
      {"wrong times are asked again", "\r9:30\r24:00\r12:60\r12:30:60\r09:30:5\r07:30\r", "04/12/1992", "07:30:00", 1},
      {"Esc at the date changes nothing", esc, "04/12/1992", "21:00:00", 0},
      {"Esc at the time drops the new date", "01-01-2000\r" + esc, "04/12/1992", "21:00:00", 0},
      {"Esc after re-asks", "13-13-2000\r\r99:99\r" + esc, "04/12/1992", "21:00:00", 0},
  };
  for (const Script& script : scripts) {
    SetUp();
    rig.keys.type(script.keys);
    dateTimeDialog(rig.state, rig.state, rig.io);
    EXPECT_TRUE(rig.keys.empty()) << script.what << ": the dialog ended early";
    EXPECT_EQ(rig.state.dateEntry, script.dateEntry) << script.what;
    EXPECT_EQ(rig.state.timeEntry, script.timeEntry) << script.what;
    EXPECT_EQ(rig.state.fullRedraw, script.fullRedraw) << script.what;
  }
}

TEST_F(DateTimeDialog, DateTimeDialog_twoDigitYearFollowsTheClock) {
  rig.clock.set(CivilTime{1999, 6, 1, 12, 0, 0});
  rig.keys.type("12/25/99\r\r");
  dateTimeDialog(rig.state, rig.state, rig.io);
  EXPECT_EQ(rig.state.dateEntry, "12/25/1999");

  // 1900 is no leap year: the completed date is asked again.
  rig.keys.type("02/29/00\r");
  EXPECT_THROW(dateTimeDialog(rig.state, rig.state, rig.io), KeysUsedUp);
  EXPECT_EQ(rig.cells(14, 1, 10), "  Date: \u25A0 ");
}

TEST_F(DateTimeDialog, DateTimeDialog_showsTitleFieldsAndHelp) {
  rig.keys.type("02/29/2024\r");
  EXPECT_THROW(dateTimeDialog(rig.state, rig.state, rig.io), KeysUsedUp);  // waiting at the time field
  const char* const help[] = {
      "     To use the actual current time or date enter C for the time or date. To",
      "  use the most recently used time or date, enter nothing.",
      "     You can enter the date in one of these forms: mm/dd/yyyy, mm-dd-yyyy,",
      "  mm/dd/yy, or mm-dd-yy. If you type two digits for the year, the computer",
      "  will assume the century for the current one. Range possible for date:",
      "  January 1, 1 A.D. to December 31, 9999 A.D.",
      "     Time can be entered using one of these two formats: hh:mm:ss or hh:mm.",
      "  Seconds is assumed to be zero for the last format. Time must be entered in",
      "  24-hour mode.",
  };
  auto padded = [](std::string t) { return t + std::string(80 - t.size(), ' '); };
  EXPECT_EQ(rig.row(12), padded("Time and date"));
  EXPECT_EQ(rig.row(14), padded("  Date: 02/29/2024"));
  EXPECT_EQ(rig.cells(15, 1, 10), "  Time: \u25A0 ");
  for (int i = 0; i < 9; ++i) EXPECT_EQ(rig.row(18 + i), padded(help[i])) << "help line " << i + 1;
  // Title in colour 9, the rest in colour 7.
  auto cellHas = [&](int row, int column, int colour) {
    for (int y = 16 * (row - 1); y < 16 * row; ++y)
      for (int x = 8 * (column - 1); x < 8 * column; ++x)
        if (rig.screen.bitmap.at(x, y) == colour) return true;
    return false;
  };
  EXPECT_TRUE(cellHas(12, 1, 9));
  EXPECT_TRUE(cellHas(14, 3, 7));
  EXPECT_TRUE(cellHas(18, 6, 7));
}

TEST_F(DateTimeDialog, DateTimeDialog_leavesTheDialogAreaBlank) {
  for (const char* keys : {"\r\r", "\x1b", "01-01-2000\r\x1b"}) {
    rig.keys.type(keys);
    dateTimeDialog(rig.state, rig.state, rig.io);
    for (int row = 12; row <= 29; ++row) EXPECT_EQ(rig.row(row), std::string(80, ' ')) << keys << " row " << row;
  }
}

}  // namespace
}  // namespace lc
