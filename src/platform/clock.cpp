#include "platform/clock.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace lc {

CivilTime SystemClock::now() {
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  return CivilTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

namespace {

bool isLeap(int y) { return y % 4 == 0 && (y % 100 != 0 || y % 400 == 0); }

int daysIn(int year, int month) {
  static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && isLeap(year) ? 29 : days[month - 1];
}

// Days from 0001-01-01 to the date.
long long dayNumber(const CivilTime& t) {
  const long long y = t.year - 1;
  long long n = 365 * y + y / 4 - y / 100 + y / 400;
  for (int m = 1; m < t.month; ++m) n += daysIn(t.year, m);
  return n + t.day - 1;
}

CivilTime fromDayNumber(long long n) {
  CivilTime t;
  // Whole 400-year cycles of 146097 days first, then single years.
  t.year = 1 + static_cast<int>(n / 146097) * 400;
  n %= 146097;
  while (true) {
    const int length = isLeap(t.year) ? 366 : 365;
    if (n < length) break;
    n -= length;
    ++t.year;
  }
  t.month = 1;
  while (n >= daysIn(t.year, t.month)) {
    n -= daysIn(t.year, t.month);
    ++t.month;
  }
  t.day = static_cast<int>(n) + 1;
  return t;
}

}  // namespace

long long secondsSinceEpoch(const CivilTime& t) {
  return dayNumber(t) * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
}

namespace {

// 12-31-9999 23:59:59, the last moment a four-digit date text can show.
long long lastSecond() {
  static const long long last = secondsSinceEpoch(CivilTime{9999, 12, 31, 23, 59, 59});
  return last;
}

}  // namespace

CivilTime civilTimeAt(long long seconds) {
  seconds = std::clamp(seconds, 0LL, lastSecond());
  CivilTime t = fromDayNumber(seconds / 86400);
  const long long s = seconds % 86400;
  t.hour = static_cast<int>(s / 3600);
  t.minute = static_cast<int>(s / 60 % 60);
  t.second = static_cast<int>(s % 60);
  return t;
}

void ManualClock::advanceSeconds(long long seconds) {
  // Clamped before the sum, so that no step however long overflows it.
  const long long now = secondsSinceEpoch(time_);
  time_ = civilTimeAt(now + std::clamp(seconds, -now, lastSecond() - now));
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

std::string clockDate(Clock& clock) { return dateTextOf(clock.now()); }
std::string clockTime(Clock& clock) { return timeTextOf(clock.now()); }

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
  if (t.year < 1 || t.month < 1 || t.month > 12 || t.day < 1 || t.day > daysIn(t.year, t.month)) return false;
  if (t.hour > 23 || t.minute > 59 || t.second > 59) return false;
  out = t;
  return true;
}

}  // namespace lc
