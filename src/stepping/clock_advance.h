#pragma once
// Moves the entered instant by the signed step fields with calendar carries.

#include "app/app_state.h"
#include "platform/clock.h"

namespace lc {

// Days in the month (1..12) of the year: monthDays, with February 29 in a
// Gregorian leap year.
int daysInMonth(const AppState& s, int month, int year);

// Entries "" or "C" start from the clock. Returns false, and leaves the
// entries as they were, when the result would lie outside
// 01-01-0000 00:00:00 .. 12-31-9999 23:59:59.
bool advanceClock(AppState& s, Clock& clock);

}  // namespace lc
