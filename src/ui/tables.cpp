#include "ui/app_state.h"

#include "core/calendar.h"
#include "core/numbers.h"
#include "classic/phase.h"

namespace lc {

void initialiseTables(AppState& s) {
  for (std::size_t i = 0; i < 12; ++i) s.monthDays[i] = kMonthDays[i];
  for (std::size_t i = 0; i < 12; ++i) s.monthNames[i] = kMonthNames[i];
  for (std::size_t i = 0; i < 4; ++i) s.phaseNames[i] = kPhaseNames[i];
  s.degToRad = kDegToRad;
  s.markerShape = kMarkerShape;
  s.markerErase = kMarkerErase;
  s.fullRedraw = 1;
}

}  // namespace lc
