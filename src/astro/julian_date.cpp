#include "astro/julian_date.h"

#include <cmath>
#include <string_view>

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

std::string_view field(const std::string& text, std::size_t from1, std::size_t length) {
  return std::string_view(text).substr(from1 - 1, length);
}

std::string_view lastCharacters(const std::string& text, std::size_t length) {
  return std::string_view(text).substr(text.size() - length);
}

// The system's whole-number conversion: nearest, a half to the even one.
int wholeYear(float year) { return static_cast<int>(std::nearbyint(year)); }

bool isLeapYear(float year) {
  const int y = wholeYear(year);
  return y % 4 == 0 && (y % 100 != 0 || y % 400 == 0);
}

// Days from the start of year 1 to the start of the year, Gregorian rule
// throughout.
double daysBeforeYear(double y) {
  return std::floor((y - 1) / 4) + (365 * y - 365) - std::floor((y - 1) / 100) + std::floor((y - 1) / 400);
}

}  // namespace

void parseWorkingInstant(AppState& s) {
  s.year = static_cast<float>(digitsValue(lastCharacters(s.dateText, 4)));
  s.day = static_cast<float>(digitsValue(field(s.dateText, 4, 2)));
  s.month = static_cast<float>(digitsValue(field(s.dateText, 1, 2)));
  const double h = digitsValue(field(s.timeText, 1, 2));
  const double m = digitsValue(field(s.timeText, 4, 2));
  const double sec = digitsValue(lastCharacters(s.timeText, 2));
  s.hours = static_cast<float>(h + m / 60 + sec / 3600);
}

void computeJulianDate(AppState& s) {
  // UT day; a zone east of Greenwich moves the instant earlier. Left
  // unnormalised: only the sum below uses it.
  s.day = static_cast<float>(s.day - static_cast<double>(s.timeZone) / 24);

  double days = daysBeforeYear(s.year);
  for (int i = 1; i <= s.month - 1; ++i) days += s.monthLength(i);
  if (isLeapYear(s.year) && s.month > 2) days += 1;

  // The constant is 0.005941358 day (about 513 s) above the standard epoch
  // offset of 1721424.5; every Julian date of the program carries it.
  s.julianDay = s.day + days + static_cast<double>(s.hours) / 24 + 1721424.505941358;
  s.centuries = (s.julianDay - 2451545) / 36525;
  s.centuriesSquared = s.centuries * s.centuries;
}

}  // namespace lc
