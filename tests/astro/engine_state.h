#pragma once
// States for the engine tests. The two tables the engine reads are set here
// from their published values, so these tests need nothing outside the
// engine.

#include <string>

#include "app/app_state.h"
#include "astro/colongitude.h"
#include "astro/julian_date.h"
#include "astro/phase.h"
#include "astro/sun_moon.h"

namespace lc::test {

inline AppState engineState() {
  AppState s;
  s.monthDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  s.degToRad = 3.14159265358979 / 180;
  return s;
}

// A working instant: local date and time texts and the zone, hours east.
struct Instant {
  const char* date;
  const char* time;
  float zone;
};

// The main loop's order: texts, Julian date, Sun and Moon, colongitude.
inline AppState engineAt(const Instant& at) {
  AppState s = engineState();
  s.dateText = at.date;
  s.timeText = at.time;
  s.timeZone = at.zone;
  parseWorkingInstant(s);
  computeJulianDate(s);
  computeSunMoon(s);
  computeColongitude(s);
  return s;
}

}  // namespace lc::test
