#pragma once
// Instants for the engine tests: the engine needs nothing but the instant.

#include "classic/colongitude.h"
#include "classic/engine.h"
#include "classic/julian_date.h"
#include "core/numbers.h"
#include "classic/phase.h"
#include "classic/sun_moon.h"

namespace lc::test {

// A working instant: local date and time texts and the zone, hours east.
struct Instant {
  const char* date;
  const char* time;
  float zone;
};

// The whole chain: texts, Julian date, Sun and Moon, colongitude, phase.
inline Evaluation engineAt(const Instant& at) { return evaluate(CivilInstant{at.date, at.time, at.zone}); }

}  // namespace lc::test
