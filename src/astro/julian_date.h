#pragma once
// The working instant: calendar fields from the date and time texts, and the
// UT Julian date with the Julian centuries from 2000 January 1.5.

#include "app/app_state.h"

namespace lc {

// dateText "mm-dd-yyyy", timeText "hh:mm:ss" -> year, month, day, hours.
void parseWorkingInstant(AppState& s);
// Calendar fields and timeZone -> julianDay, centuries, centuriesSquared;
// leaves the UT day (with its fraction) in day.
void computeJulianDate(AppState& s);

}  // namespace lc
