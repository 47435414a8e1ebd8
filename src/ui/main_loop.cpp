#include "ui/main_loop.h"

#include <ostream>
#include <string>

#include "ui/moon_picture.h"
#include "ui/panel.h"
#include "ui/title.h"
#include "classic/engine.h"
#include "ui/date_time_dialog.h"
#include "settings/settings_file.h"
#include "ui/sun_altitude_dialog.h"
#include "ui/time_zone_dialog.h"
#include "core/text_format.h"
#include "ui/phase_search_dialog.h"
#include "ui/simulation.h"

namespace lc {

namespace {

const std::string kEscKey(1, '\x1b');

std::string keyText(int code) { return std::string(1, static_cast<char>(code)); }

// F1..F5 produce the texts of codes 201..205; comparing with the texts of
// 200 and 206 picks out exactly those, as std::string compares its
// characters as unsigned bytes.
bool isFunctionKeyText(const std::string& key) { return key > keyText(200) && key < keyText(206); }

void chooseWorkingInstant(WorkingInstant& w, const InstantEntries& e, Clock& clock) {
  w.dateText = selectsClock(e.dateEntry) ? clockDate(clock) : e.dateEntry;
  w.timeText = selectsClock(e.timeEntry) ? clockTime(clock) : e.timeEntry;
}

void drawMarker(const FeatureMarker& m, Screen& screen, const std::string& turtle) {
  screen.setPixel(m.markerX, m.markerY);
  screen.painter.drawTurtle(turtle);
}

// Takes the marker off the disc and repaints the phase in full. The outline
// goes to colour 2 for the fill only: the erased marker leaves background
// pixels inside the disc that would stop a fill bounded by colour 0.
void removeMarker(FeatureMarker& m, const PictureSweep& sweep, bool simulation, Screen& screen) {
  drawMarker(m, screen, m.markerErase);
  Painter& p = screen.painter;
  p.drawCircle(539, 379, 100, 2);
  p.floodFill(539, 379, 8, 2);
  p.drawCircle(539, 379, 100, 8);
  drawPhase(sweep, PictureMode{true, simulation}, p);
  m.markerState = 0;
}

// The five keys are tested one after the other against the key as it
// stands: F1 and F5 use it up. Each call names the parts of the state the
// dialog works on.
void dispatch(AppState& s, Services& io) {
  if (s.lastKey == keyText(201)) sunAltitudeDialog(s, s, s, io);
  if (s.lastKey == keyText(202)) dateTimeDialog(s, s, io);
  if (s.lastKey == keyText(203)) timeZoneDialog(s, s, io);
  if (s.lastKey == keyText(204)) simulationDialog(s, s, s, io);
  if (s.lastKey == keyText(205)) phaseSearch(s, s.timeZone, s.phaseMeasure, s, io);
}

}  // namespace

void startUp(AppState& s, Services& io) {
  initialiseTables(s);
  readSettings(s, io.settingsFile);
  for (int n = 1; n <= 5; ++n) io.keyboard.bindFunctionKey(n, keyText(200 + n));
  io.screen.setScreenMode();
}

void setUpMainScreen(Services& io) {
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
  chooseWorkingInstant(s, s, io.clock);
  static_cast<Evaluation&>(s) = evaluate(CivilInstant{s.dateText, s.timeText, s.timeZone});
  // The panel shows the local calendar day, where the engine left the UT day.
  s.day = static_cast<float>(textNumber(s.dateText.substr(3, 2)));
  printPanel(s, screen.text);
  printIlluminatedFraction(s, screen.text);
  updateMoonPicture(s, s.phaseMeasure, PictureMode{s.fullRedraw == 1, s.simulationOn == 1}, screen.painter);
  if (s.markerState == 1) drawMarker(s, screen, s.markerShape);
  if (s.fullRedraw == 1) s.fullRedraw = 0;

  s.lastKey = io.keyboard.pollKey();
  if (isFunctionKeyText(s.lastKey)) {
    if (s.markerState == 1) s.markerState = 2;
    stopSimulationOnFunctionKey(s, s, s);
  }
  if (s.markerState == 2) {
    removeMarker(s, s, s.simulationOn == 1, screen);
    s.fullRedraw = 0;  // the disc is drawn in full already
  }
  dispatch(s, io);
  advanceSimulation(s, s, s, s, io.clock);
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
  s.lastKey = showTitle(io);
  setUpMainScreen(io);
  do {
    runPass(s, io);
    io.display.endOfPass();
  } while (s.lastKey != kEscKey);
  showAboutScreen(io, about);
}

}  // namespace lc
