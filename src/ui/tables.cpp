#include "ui/app_state.h"

#include "core/calendar.h"

namespace lc {

void initialiseTables(AppState& s) {
  for (std::size_t i = 0; i < 12; ++i) s.monthNames[i] = kMonthNames[i];
  s.markerShape = kMarkerShape;
  s.markerErase = kMarkerErase;
  s.fullRedraw = 1;
}

}  // namespace lc
