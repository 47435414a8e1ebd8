#include "ui/date_time_dialog.h"

#include <optional>
#include <string>
#include <string_view>

#include "classic/entry_texts.h"
#include "core/clock.h"
#include "ui/input_field.h"

namespace lc {

namespace {

constexpr std::string_view kHelpLines[] = {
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

std::string upperCase(std::string t) {
  for (char& c : t)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return t;
}

// An accepted date entry, or nothing when the field must be asked again. A
// two-digit year takes the century of the clock's date.
std::optional<std::string> acceptedDate(const std::string& typed, Clock& clock) {
  if (selectsClock(typed)) return typed;  // "" keeps the entry, "C" follows the clock
  std::string date = typed;
  if (date.size() == 8) date = date.substr(0, 6) + clockDate(clock).substr(6, 2) + date.substr(6, 2);
  if (date.size() == 10 && validDateText(date) == 1) return date;
  return std::nullopt;
}

// An accepted time entry ("hh:mm" gets zero seconds), or nothing.
std::optional<std::string> acceptedTime(const std::string& typed) {
  if (selectsClock(typed)) return typed;  // "" keeps the entry, "C" follows the clock
  if (validTimeText(typed) != 1) return std::nullopt;
  return typed.size() == 5 ? typed + ":00" : typed;
}

// Opens the field again and again until the entry is accepted; nothing after Esc.
template <typename Accept>
std::optional<std::string> askUntilAccepted(Services& io, int row, int width, Accept accept) {
  while (true) {
    const std::string typed = upperCase(inputField(io, row, 9, width, ""));
    if (typed == kEscResult) return std::nullopt;
    if (auto accepted = accept(typed)) return accepted;
  }
}

void printLayout(TextGrid& text) { printDialogLayout(text, "Time and date", 18, kHelpLines); }

}  // namespace

void dateTimeDialog(InstantEntries& s, LoopSignals& loop, Services& io) {
  TextGrid& text = io.screen.text;
  clearDialogArea(io.screen.painter);
  printLayout(text);

  text.moveCursor(14, 1);
  text.printText("  Date:", true);
  const auto date =
      askUntilAccepted(io, 14, 10, [&](const std::string& typed) { return acceptedDate(typed, io.clock); });
  if (date) {
    text.moveCursor(15, 1);
    text.printText("  Time:", true);
    const auto time = askUntilAccepted(io, 15, 8, acceptedTime);
    if (time) {
      // An empty entry keeps what was there; "C" goes back to the clock.
      if (!time->empty()) s.timeEntry = *time;
      if (!date->empty()) s.dateEntry = *date;
      loop.fullRedraw = 1;
    }
  }
  clearDialogArea(io.screen.painter);
}

}  // namespace lc
