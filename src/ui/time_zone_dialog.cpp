#include "ui/time_zone_dialog.h"

#include <string>
#include <string_view>

#include "ui/input_field.h"
#include "settings/settings_file.h"
#include "core/text_file.h"
#include "core/text_format.h"

namespace lc {

bool acceptedZoneText(std::string_view typed) {
  const double v = textNumber(typed);
  return v > -13 && v < 13;
}

namespace {

constexpr int kFieldColumn = 14;
constexpr int kZoneWidth = 3;
constexpr int kPlaceWidth = 15;

constexpr std::string_view kHelpLines[] = {
    "     Enter new time zone (+12 to -12). For example, if you live in New York,",
    "  enter -4 (EDT). Manila is +8. London is +0.",
};

void printLayout(TextGrid& text) { printDialogLayout(text, "Earth Time Zone", 18, kHelpLines); }

// The zone field until it is accepted; every try starts again from the
// current zone, in a text that reads back as that zone (a zone edited by
// hand to 1E-08 starts as 0.00000001, not as a text read as 1). Esc and an
// empty entry count as 0.
std::string askZone(const Settings& s, Services& io) {
  while (true) {
    const std::string typed = inputField(io, 14, kFieldColumn, kZoneWidth, readableNumberText(s.timeZone));
    if (acceptedZoneText(typed)) return typed;
  }
}

bool editSettings(Settings& s, Services& io) {
  TextGrid& text = io.screen.text;
  const float previousZone = s.timeZone;
  const std::string previousPlace = s.placeName;

  text.moveCursor(14, 1);
  text.printText("  Time zone:", true);
  const std::string zone = askZone(s, io);
  if (zone == kEscResult) return false;
  if (!zone.empty()) s.timeZone = static_cast<float>(textNumber(zone));

  text.moveCursor(15, 1);
  text.printText("      Place:", true);
  const std::string place = inputField(io, 15, kFieldColumn, kPlaceWidth, s.placeName);
  // A zone taken above stays for this run even when the place is left with Esc.
  if (place == kEscResult) return false;
  if (!place.empty()) s.placeName = place;

  if (s.placeName != previousPlace || s.timeZone != previousZone) writeSettings(s, io.settingsFile);
  return true;
}

}  // namespace

void timeZoneDialog(Settings& s, LoopSignals& loop, Services& io) {
  clearDialogArea(io.screen.painter);
  printLayout(io.screen.text);
  if (editSettings(s, io)) loop.fullRedraw = 1;
  clearDialogArea(io.screen.painter);
}

}  // namespace lc
