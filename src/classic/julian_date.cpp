#include "classic/julian_date.h"

#include <cmath>

#include "core/calendar.h"
#include "core/numbers.h"

namespace lc {

namespace {

// Every producer of the working texts writes zero-padded digit fields at
// fixed positions, so reading the digits is all the conversion needed here;
// the engine stays free of the text services.
double digitsValue(std::string_view digits) {
  double value = 0.0;
  for (char c : digits) value = value * 10 + (c - '0');
  return value;
}

std::string_view field(std::string_view text, std::size_t from1, std::size_t length) {
  return text.substr(from1 - 1, length);
}

std::string_view lastCharacters(std::string_view text, std::size_t length) {
  return text.substr(text.size() - length);
}

// Days from the start of year 1 to the start of the year, Gregorian rule
// throughout.
double daysBeforeYear(double y) {
  return std::floor((y - 1) / 4) + (365 * y - 365) - std::floor((y - 1) / 100) + std::floor((y - 1) / 400);
}

}  // namespace

CalendarFields parseWorkingInstant(std::string_view dateText, std::string_view timeText) {
  CalendarFields f;
  f.year = static_cast<float>(digitsValue(lastCharacters(dateText, 4)));
  f.day = static_cast<float>(digitsValue(field(dateText, 4, 2)));
  f.month = static_cast<float>(digitsValue(field(dateText, 1, 2)));
  const double h = digitsValue(field(timeText, 1, 2));
  const double m = digitsValue(field(timeText, 4, 2));
  const double sec = digitsValue(lastCharacters(timeText, 2));
  f.hours = static_cast<float>(h + m / 60 + sec / 3600);
  return f;
}

JulianDate computeJulianDate(const CalendarFields& local, float timeZone) {
  JulianDate jd;
  // UT day; a zone east of Greenwich moves the instant earlier. Left
  // unnormalised: only the sum below uses it.
  jd.utDay = static_cast<float>(local.day - static_cast<double>(timeZone) / 24);

  double days = daysBeforeYear(local.year);
  for (int i = 1; i <= local.month - 1; ++i) days += kMonthDays[static_cast<std::size_t>(i - 1)];
  if (isLeapYear(static_cast<int>(wholeNumber(local.year))) && local.month > 2) days += 1;

  // The constant is 0.005941358 day (about 513 s) above the standard epoch
  // offset of 1721424.5; every Julian date of the program carries it.
  jd.julianDay = jd.utDay + days + static_cast<double>(local.hours) / 24 + 1721424.505941358;
  jd.centuries = (jd.julianDay - 2451545) / 36525;
  jd.centuriesSquared = jd.centuries * jd.centuries;
  return jd;
}

}  // namespace lc
