#pragma once
// The engine as one function of an instant: the local date and time texts
// with their zone in, every quantity of the instant out, computed in the one
// order the program's numbers depend on (texts, Julian date, Sun and Moon,
// colongitude, phase).

#include <string_view>

#include "classic/colongitude.h"
#include "classic/julian_date.h"
#include "classic/sun_moon.h"

namespace lc {

// A civil instant as the program holds it. It views the texts of its
// caller, which outlive the evaluation: the main loop and the searches
// evaluate many instants, and copying the texts each time is measurable.
struct CivilInstant {
  std::string_view dateText;  // "mm-dd-yyyy" (the separators are not read)
  std::string_view timeText;  // "hh:mm:ss"
  float timeZone = 0;    // hours east of Greenwich
};

// The results of one evaluation. The calendar fields are the instant's
// local ones, except `day`, which holds the UT day the Julian date was
// formed from.
struct Evaluation : CalendarFields, SunMoon, Selenographic {
  double julianDay = 0;
  double centuries = 0;  // Julian centuries from 2000 January 1.5
  double centuriesSquared = 0;
  float illuminatedFraction = 0;  // 0..1
  float phaseMeasure = 0;         // degrees, 0 < value <= 360: 90 full, 180 last quarter, 270 new, 360 first quarter
};

Evaluation evaluate(const CivilInstant& instant);

// The phase measure alone, which needs no colongitude: what the phase
// search evaluates at each of its trial instants.
float phaseMeasureAt(const CivilInstant& instant);

}  // namespace lc
