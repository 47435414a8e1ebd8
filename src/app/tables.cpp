#include "app/app_state.h"

namespace lc {

namespace {

// The program's fixed data, in the order start-up reads it.
constexpr float kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr const char* kMonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                         "July",    "August",   "September", "October", "November", "December"};
// Entry k names the phase measure 90 k; each is 13 characters, right-aligned.
constexpr const char* kPhaseNames[4] = {"    Full Moon", " Last Quarter", "     New Moon", "First Quarter"};

// The feature marker: an outline in colour 1 filled with colour 14, and the
// same strokes in colour 0 to take it off the picture again.
constexpr const char* kMarkerShape = "C1D8LHDGDGDGLHLHUEUEUEL2UERERERERGC14DP14,1";
constexpr const char* kMarkerErase = "C0D8LHDGDGDGLHLHUEUEUEL2UERERERERGC14DP0,0";

}  // namespace

void initialiseTables(AppState& s) {
  for (std::size_t i = 0; i < 12; ++i) s.monthDays[i] = kMonthDays[i];
  for (std::size_t i = 0; i < 12; ++i) s.monthNames[i] = kMonthNames[i];
  for (std::size_t i = 0; i < 4; ++i) s.phaseNames[i] = kPhaseNames[i];
  s.degToRad = 3.14159265358979 / 180;
  s.markerShape = kMarkerShape;
  s.markerErase = kMarkerErase;
  s.fullRedraw = 1;
}

}  // namespace lc
