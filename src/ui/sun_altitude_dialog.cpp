#include "ui/sun_altitude_dialog.h"

#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "core/numbers.h"
#include "classic/sun_altitude.h"
#include "ui/input_field.h"
#include "core/text_format.h"

namespace lc {

namespace {

constexpr int kFieldColumn = 30;
constexpr int kFieldWidth = 8;
const std::string kDegreeSign(1, '\xF8');

float radians(float degrees) { return static_cast<float>(degrees * kDegToRad); }

constexpr std::string_view kHelpLines[] = {
    "     Enter north latitudes and east longtitudes positive and south latitudes",
    "  and west longtitudes negative.",
};

void printLayout(TextGrid& text) { printDialogLayout(text, "Altitude of Sun at lunar feature", 20, kHelpLines); }

// The field until its number lies in -limit..limit; text that is no number
// counts as 0. Nothing after Esc.
std::optional<float> askAngle(Services& io, int row, float limit) {
  while (true) {
    const std::string typed = inputField(io, row, kFieldColumn, kFieldWidth, "");
    if (typed == kEscResult) return std::nullopt;
    const auto value = static_cast<float>(textNumber(typed));
    if (value >= -limit && value <= limit) return value;
  }
}

// The feature's place on the disc of radius 100 about (539, 379), seen
// straight on: north up, east to the right, the far side as if seen through.
void placeMarker(FeatureMarker& s, Screen& screen, float latitudeDeg, float longitudeDeg) {
  const double phi = radians(latitudeDeg);
  const double lambda = radians(longitudeDeg);
  s.markerY = static_cast<float>(std::floor(100 * std::sin(phi)) + 379);
  s.markerX = static_cast<float>(539 - std::floor(100 * std::cos(lambda + 90 * kDegToRad) * std::cos(phi)));
  screen.setPixel(s.markerX, s.markerY);
  screen.painter.drawTurtle(s.markerShape);
  s.markerState = 1;
}

void printAltitude(TextGrid& text, float altitudeDeg) {
  text.moveCursor(17, 1);
  text.printText("  Altitude of Sun above feature is ", false);
  text.setTextColour(15);
  text.printText(formatTemplate("####" + kDegreeSign, {static_cast<double>(altitudeDeg)}), true);
}

// Both fields, then the result and the marker; false after Esc.
bool askAndShow(FeatureMarker& marker, const Selenographic& sun, Services& io) {
  TextGrid& text = io.screen.text;
  text.moveCursor(14, 1);
  text.printText("  Latitude of lunar feature:", true);
  const auto latitude = askAngle(io, 14, 90);
  if (!latitude) return false;
  // The field left the cursor at column 1 of row 15.
  text.printText("             Its longtitude:", true);
  const auto longitude = askAngle(io, 15, 180);
  if (!longitude) return false;

  placeMarker(marker, io.screen, *latitude, *longitude);
  printAltitude(text, sunAltitudeDeg(sun, *latitude, *longitude));
  return true;
}

}  // namespace

void sunAltitudeDialog(FeatureMarker& marker, LoopSignals& loop, const Selenographic& sun, Services& io) {
  Painter& painter = io.screen.painter;
  clearDialogArea(painter);
  printLayout(io.screen.text);
  // A completed dialog leaves its title, entries and result on the screen.
  if (!askAndShow(marker, sun, io)) painter.fillBox(0, 304, 429, 209, 0);
  painter.fillBox(0, 208, 639, 16, 0);
  loop.lastKey = "";
}

}  // namespace lc
