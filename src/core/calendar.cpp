#include "core/calendar.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace lc {

bool isLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int daysInMonth(int month, int year) {
  const auto days = static_cast<int>(kMonthDays[static_cast<std::size_t>(month - 1)]);
  return month == 2 && isLeapYear(year) ? days + 1 : days;
}

namespace {

// Days from 0001-01-01 to the date.
long long dayNumber(const CivilTime& t) {
  const long long y = t.year - 1;
  long long n = 365 * y + y / 4 - y / 100 + y / 400;
  for (int m = 1; m < t.month; ++m) n += daysInMonth(m, t.year);
  return n + t.day - 1;
}

CivilTime fromDayNumber(long long n) {
  CivilTime t;
  // Whole 400-year cycles of 146097 days first, then single years.
  t.year = 1 + static_cast<int>(n / 146097) * 400;
  n %= 146097;
  while (true) {
    const int length = isLeapYear(t.year) ? 366 : 365;
    if (n < length) break;
    n -= length;
    ++t.year;
  }
  t.month = 1;
  while (n >= daysInMonth(t.month, t.year)) {
    n -= daysInMonth(t.month, t.year);
    ++t.month;
  }
  t.day = static_cast<int>(n) + 1;
  return t;
}

}  // namespace

long long secondsSinceEpoch(const CivilTime& t) {
  return dayNumber(t) * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
}

long long lastSecond() {
  static const long long last = secondsSinceEpoch(kLastInstant);
  return last;
}

CivilTime civilTimeAt(long long seconds) {
  seconds = std::clamp(seconds, 0LL, lastSecond());
  CivilTime t = fromDayNumber(seconds / 86400);
  const long long s = seconds % 86400;
  t.hour = static_cast<int>(s / 3600);
  t.minute = static_cast<int>(s / 60 % 60);
  t.second = static_cast<int>(s % 60);
  return t;
}

namespace {

constexpr double kJulianDayOfEpoch = 1721425.5;  // 01-01-0001 00:00:00, proleptic Gregorian

}  // namespace

double julianDayOfSeconds(long long seconds) { return kJulianDayOfEpoch + static_cast<double>(seconds) / 86400; }

long long secondsOfJulianDay(double julianDay) {
  const double seconds = std::nearbyint((julianDay - kJulianDayOfEpoch) * 86400);
  if (!(seconds > 0)) return 0;  // before the first second, or not a number
  if (seconds >= static_cast<double>(lastSecond())) return lastSecond();
  return static_cast<long long>(seconds);
}

std::string dateTextOf(const CivilTime& t) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", t.month, t.day, t.year);
  return buf;
}

std::string timeTextOf(const CivilTime& t) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.hour, t.minute, t.second);
  return buf;
}

bool parseCivilTime(const std::string& date, const std::string& time, CivilTime& out) {
  auto digits = [](const std::string& s, std::size_t from, std::size_t count, int& value) {
    value = 0;
    for (std::size_t i = from; i < from + count; ++i) {
      if (s[i] < '0' || s[i] > '9') return false;
      value = value * 10 + (s[i] - '0');
    }
    return true;
  };
  if (date.size() != 10 || time.size() != 8) return false;
  if (date[2] != '-' || date[5] != '-' || time[2] != ':' || time[5] != ':') return false;
  CivilTime t;
  if (!digits(date, 0, 2, t.month) || !digits(date, 3, 2, t.day) || !digits(date, 6, 4, t.year)) return false;
  if (!digits(time, 0, 2, t.hour) || !digits(time, 3, 2, t.minute) || !digits(time, 6, 2, t.second)) return false;
  if (t.year < 1 || t.month < 1 || t.month > 12 || t.day < 1 || t.day > daysInMonth(t.month, t.year)) return false;
  if (t.hour > 23 || t.minute > 59 || t.second > 59) return false;
  out = t;
  return true;
}

namespace {

float monthLengthOf(const SteppedFields& t) {
  return static_cast<float>(daysInMonth(static_cast<int>(t.month), static_cast<int>(t.year)));
}

}  // namespace

void carryFields(SteppedFields& t) {
  if (t.second < 0) { t.second += 60; t.minute -= 1; }
  if (t.second > 59) { t.second -= 60; t.minute += 1; }
  if (t.minute < 0) { t.minute += 60; t.hour -= 1; }
  if (t.minute > 59) { t.minute -= 60; t.hour += 1; }
  if (t.hour < 0) { t.hour += 24; t.day -= 1; }
  if (t.hour > 23) { t.hour -= 24; t.day += 1; }
  if (t.day < 1) {
    t.month -= 1;
    if (t.month == 0) { t.month = 12; t.year -= 1; }
    t.day = monthLengthOf(t);
  }
  if (const float length = monthLengthOf(t); t.day > length) {
    t.day -= length;
    t.month += 1;
  }
  if (t.month > 12) { t.month -= 12; t.year += 1; }
}

}  // namespace lc
