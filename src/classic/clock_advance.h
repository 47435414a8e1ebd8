#pragma once
// Moves the entered instant by a signed step with calendar carries.

#include "classic/instant_entries.h"
#include "core/clock.h"

namespace lc {

// Each field is small enough for one carry: days -1..10, hours -1..23,
// minutes and seconds 0..59 (the simulation and the phase search set them).
struct ClockStep {
  float dayStep = 0.0f;
  float hourStep = 0.0f;
  float minuteStep = 0.0f;
  float secondStep = 0.0f;
};

// Entries "" or "C" start from the clock. Returns false, and leaves the
// entries as they were, when the result would lie outside
// 01-01-0000 00:00:00 .. 12-31-9999 23:59:59.
bool advanceClock(InstantEntries& entries, const ClockStep& step, Clock& clock);

}  // namespace lc
