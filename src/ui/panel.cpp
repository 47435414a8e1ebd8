#include "ui/panel.h"

#include <string>
#include <string_view>

#include "core/text_format.h"

namespace lc {

const char* const kProgramTitle = "Lunar Observing Calculator";

namespace {

constexpr int kLabelColour = 7;
constexpr int kIndicatorColour = 11;
constexpr int kHeadingColour = 12;
constexpr int kNoticeColour = 13;
constexpr int kKeyLineColour = 14;
constexpr int kValueColour = 15;

constexpr std::string_view kKeyLine =
    "F1-Altitude  F2-Date/Time  F3-Time Zone  F4-Simulation  F5-Moon Phases  Esc-Quit";
constexpr std::size_t kSeparatorLength = 53;
constexpr char kLineCharacter = '\xC4';  // code page 437 horizontal line

// The longest date text, "September 30, 2024", and the five blanks after it.
// Every date is printed at this width so that a short date after a long one
// leaves nothing of it behind.
constexpr std::size_t kDateFieldWidth = 23;
// The place name's share of the local-time line; a longer name (possible only
// from a hand-edited settings file) is cut to it.
constexpr std::size_t kPlaceWidth = 15;

constexpr int kDateIndicatorRow = 5;
constexpr int kTimeIndicatorRow = 6;
constexpr int kIndicatorColumn = 44;
constexpr int kNoticeRow = 15;
constexpr int kNoticeColumn = 62;

// The label in the label colour, then the value in the value colour with a
// line end, so that the next value line follows on the next row.
void printValueLine(TextGrid& text, std::string_view label, std::string_view value) {
  text.setTextColour(kLabelColour);
  text.printText(label, false);
  text.setTextColour(kValueColour);
  text.printText(value, true);
}

std::string dateValue(const AppState& s) {
  const auto month = static_cast<int>(wholeNumber(s.month));
  std::string value =
      formatTemplate("& &_, ####     ", {s.monthName(month), trimmedNumberText(s.day), static_cast<double>(s.year)});
  if (value.size() < kDateFieldWidth) value.append(kDateFieldWidth - value.size(), ' ');
  return value;
}

std::string localTimeValue(const AppState& s) {
  const std::string place = s.placeName.substr(0, kPlaceWidth);
  return s.timeText + " (" + place + ")" + std::string(kPlaceWidth - place.size(), ' ');
}

const char* indicator(const std::string& entry) { return selectsClock(entry) ? "* Current " : "* Inputted"; }

}  // namespace

void printPanelFrame(TextGrid& text) {
  text.setTextColour(kKeyLineColour);
  text.moveCursor(30, 1);
  text.printText(kKeyLine, true);

  text.setTextColour(kHeadingColour);
  text.moveCursor(1, 1);
  text.printText(std::string(kProgramTitle) + " ", true);
  text.printText(std::string(kSeparatorLength, kLineCharacter), true);
}

void printPanel(const AppState& s, TextGrid& text) {
  text.moveCursor(4, 1);
  printValueLine(text, "UT Julian Date:", formatTemplate(" #######.###", {s.julianDay}));
  printValueLine(text, "Gregorian Date: ", dateValue(s));
  printValueLine(text, "    Local Time: ", localTimeValue(s));
  // Row 7 keeps what it has; the line end only takes the cursor to row 8.
  text.setTextColour(kLabelColour);
  text.printText("", true);
  printValueLine(text, "      Selenographic colongtitude: ",
                 formatTemplate("####.####\xF8", {static_cast<double>(s.colongitude)}));

  text.setTextColour(kIndicatorColour);
  text.moveCursor(kDateIndicatorRow, kIndicatorColumn);
  text.printText(indicator(s.dateEntry), true);
  text.moveCursor(kTimeIndicatorRow, kIndicatorColumn);
  text.printText(indicator(s.timeEntry), true);

  text.setTextColour(kNoticeColour);
  text.moveCursor(kNoticeRow, kNoticeColumn);
  text.printText(s.simulationOn == 1 ? "Simulation On" : "             ", true);
}

void printIlluminatedFraction(const Evaluation& e, TextGrid& text) {
  text.moveCursor(9, 1);
  const auto percent = static_cast<float>(100.0 * static_cast<double>(e.illuminatedFraction));
  printValueLine(text, "Illuminated fraction of the Moon: ",
                 formatTemplate(" ###.### percent", {static_cast<double>(percent)}));
  text.printText("", true);
}

}  // namespace lc
