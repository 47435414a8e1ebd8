#include "app/main_loop.h"

#include <ostream>
#include <string>

#include "app/moon_picture.h"
#include "app/panel.h"
#include "app/title.h"
#include "astro/colongitude.h"
#include "astro/julian_date.h"
#include "astro/phase.h"
#include "astro/sun_moon.h"
#include "dialogs/date_time_dialog.h"
#include "dialogs/settings_file.h"
#include "dialogs/sun_altitude_dialog.h"
#include "dialogs/time_zone_dialog.h"
#include "platform/text_format.h"
#include "stepping/phase_search.h"
#include "stepping/simulation.h"

namespace lc {

namespace {

const std::string kEscKey(1, '\x1b');

std::string keyText(int code) { return std::string(1, static_cast<char>(code)); }

// F1..F5 produce the texts of codes 201..205; comparing with the texts of
// 200 and 206 picks out exactly those, as std::string compares its
// characters as unsigned bytes.
bool isFunctionKeyText(const std::string& key) { return key > keyText(200) && key < keyText(206); }

void chooseWorkingInstant(AppState& s, Clock& clock) {
  s.dateText = selectsClock(s.dateEntry) ? clockDate(clock) : s.dateEntry;
  s.timeText = selectsClock(s.timeEntry) ? clockTime(clock) : s.timeEntry;
}

void drawMarker(AppState& s, Screen& screen, const std::string& turtle) {
  screen.setPixel(s.markerX, s.markerY);
  screen.painter.drawTurtle(turtle);
}

// Takes the marker off the disc and repaints the phase in full. The outline
// goes to colour 2 for the fill only: the erased marker leaves background
// pixels inside the disc that would stop a fill bounded by colour 0.
void removeMarker(AppState& s, Screen& screen) {
  drawMarker(s, screen, s.markerErase);
  Painter& p = screen.painter;
  p.drawCircle(539, 379, 100, 2);
  p.floodFill(539, 379, 8, 2);
  p.drawCircle(539, 379, 100, 8);
  s.fullRedraw = 1;
  drawPhase(s, p);
  s.fullRedraw = 0;
  s.markerState = 0;
}

void dispatch(AppState& s, Services& io) {
  if (s.lastKey == keyText(201)) sunAltitudeDialog(s, io);
  if (s.lastKey == keyText(202)) dateTimeDialog(s, io);
  if (s.lastKey == keyText(203)) timeZoneDialog(s, io);
  if (s.lastKey == keyText(204)) simulationDialog(s, io);
  if (s.lastKey == keyText(205)) phaseSearch(s, io);
}

}  // namespace

void startUp(AppState& s, Services& io) {
  initialiseTables(s);
  readSettings(s, io.settingsFile);
  for (int n = 1; n <= 5; ++n) io.keyboard.bindFunctionKey(n, keyText(200 + n));
  io.screen.setScreenMode();
}

void setUpMainScreen(AppState& s, Services& io) {
  (void)s;
  Screen& screen = io.screen;
  screen.setPalette(0, Screen::rgb(0, 0, 0));
  screen.clearScreen();
  static constexpr Screen::PaletteSetting kMainPalette[] = {
      {1, 0, 0, 0},   {2, 0, 42, 0},  {3, 0, 42, 42},  {9, 0, 0, 63},
      {11, 0, 63, 63}, {12, 63, 0, 0}, {13, 63, 0, 63},
  };
  screen.setPalettes(kMainPalette);
  screen.painter.setWorldWindow(0, 0, 639, 479);
  printPanelFrame(screen.text);
  drawEmptyDisc(screen.painter);
}

void runPass(AppState& s, Services& io) {
  Screen& screen = io.screen;
  chooseWorkingInstant(s, io.clock);
  parseWorkingInstant(s);
  computeJulianDate(s);
  computeSunMoon(s);
  computeColongitude(s);
  s.day = static_cast<float>(textNumber(s.dateText.substr(3, 2)));  // the calendar day again
  printPanel(s, screen.text);
  const PhaseResult phase = computePhase(s);
  s.illuminatedFraction = phase.illuminatedFraction;
  s.phaseMeasure = phase.phaseMeasure;
  printIlluminatedFraction(s, screen.text);
  updateMoonPicture(s, screen.painter);
  if (s.markerState == 1) drawMarker(s, screen, s.markerShape);
  if (s.fullRedraw == 1) s.fullRedraw = 0;

  s.lastKey = io.keyboard.pollKey();
  if (isFunctionKeyText(s.lastKey)) {
    if (s.markerState == 1) s.markerState = 2;
    stopSimulationOnFunctionKey(s);
  }
  if (s.markerState == 2) removeMarker(s, screen);
  dispatch(s, io);
  if (s.simulationOn == 1) advanceSimulation(s, io.clock);
}

void showAboutScreen(Services& io, std::ostream& about) {
  static const char* const kName = "lunarcalc - Lunar Observing Calculator";
  static const char* const kLines[] = {
      "",
      "First version written by the lunarcalc contributors.",
      "Additions and later changes by the lunarcalc contributors.",
      "",
      "Sun and Moon: series of the kind given in J. Meeus, \"Astronomical Algorithms\",",
      "2nd edition, Willmann-Bell, Richmond, Virginia, 1998.",
      "",
      "Copyright (C) 2026 the lunarcalc contributors.",
      "",
  };
  Screen& screen = io.screen;
  screen.clearScreen();
  screen.text.setTextColour(12);
  screen.text.printText(kName, true);
  screen.text.printText(std::string(80, static_cast<char>(196)), true);
  screen.text.setTextColour(7);
  about << kName << '\n' << std::string(std::char_traits<char>::length(kName), '-') << '\n';
  for (const char* line : kLines) {
    screen.text.printText(line, true);
    about << line << '\n';
  }
  about.flush();
  io.display.holdAboutScreen();
}

void runProgram(AppState& s, Services& io, std::ostream& about) {
  startUp(s, io);
  showTitle(s, io);
  setUpMainScreen(s, io);
  do {
    runPass(s, io);
    io.display.endOfPass();
  } while (s.lastKey != kEscKey);
  showAboutScreen(io, about);
}

}  // namespace lc
