#pragma once
// The working instant: calendar fields from the date and time texts, and the
// UT Julian date with the Julian centuries from 2000 January 1.5.

#include <string_view>

namespace lc {

// The calendar fields of an instant; whole numbers and the hours as singles.
struct CalendarFields {
  float year = 0;
  float month = 0;
  float day = 0;    // calendar day, or the UT day (with a fraction, unnormalised) once the zone is taken off
  float hours = 0;  // local time of day, 0 <= hours < 24
};

// dateText "mm-dd-yyyy" (the separators are not read), timeText "hh:mm:ss".
CalendarFields parseWorkingInstant(std::string_view dateText, std::string_view timeText);

struct JulianDate {
  float utDay = 0;  // the calendar day less the zone, days
  double julianDay = 0;
  double centuries = 0;  // Julian centuries from 2000 January 1.5
  double centuriesSquared = 0;
};
// The local calendar fields of a zone (hours east of Greenwich).
JulianDate computeJulianDate(const CalendarFields& local, float timeZone);

}  // namespace lc
