#include "stepping/clock_advance.h"

#include <string>
#include <string_view>

#include "platform/text_format.h"

namespace lc {

namespace {

// The calendar fields of one instant; whole numbers held as singles like
// every other field of the program.
struct Instant {
  float year, month, day, hour, minute, second;
};

float fieldAt(std::string_view text, std::size_t from, std::size_t count) {
  return static_cast<float>(textNumber(text.substr(from, count)));
}

float lastField(std::string_view text, std::size_t count) {
  return fieldAt(text, text.size() < count ? 0 : text.size() - count, count);
}

float monthLength(const AppState& s, const Instant& t) {
  return static_cast<float>(daysInMonth(s, static_cast<int>(t.month), static_cast<int>(t.year)));
}

// The callers keep every step small enough for one carry per field, so each
// test is made once, from the seconds up to the year.
void carry(const AppState& s, Instant& t) {
  if (t.second < 0) { t.second += 60; t.minute -= 1; }
  if (t.second > 59) { t.second -= 60; t.minute += 1; }
  if (t.minute < 0) { t.minute += 60; t.hour -= 1; }
  if (t.minute > 59) { t.minute -= 60; t.hour += 1; }
  if (t.hour < 0) { t.hour += 24; t.day -= 1; }
  if (t.hour > 23) { t.hour -= 24; t.day += 1; }
  if (t.day < 1) {
    t.month -= 1;
    if (t.month == 0) { t.month = 12; t.year -= 1; }
    t.day = monthLength(s, t);
  }
  if (const float length = monthLength(s, t); t.day > length) {
    t.day -= length;
    t.month += 1;
  }
  if (t.month > 12) { t.month -= 12; t.year += 1; }
}

std::string zeroPadded(float value, std::size_t width) {
  std::string digits = std::to_string(static_cast<long>(value));
  if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
  return digits;
}

}  // namespace

int daysInMonth(const AppState& s, int month, int year) {
  const bool leapYear = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
  return month == 2 && leapYear ? 29 : static_cast<int>(s.monthLength(month));
}

bool advanceClock(AppState& s, Clock& clock) {
  const std::string timeText = selectsClock(s.timeEntry) ? clockTime(clock) : s.timeEntry;
  const std::string dateText = selectsClock(s.dateEntry) ? clockDate(clock) : s.dateEntry;

  Instant t{
      lastField(dateText, 4),
      fieldAt(dateText, 0, 2),
      fieldAt(dateText, 3, 2) + s.dayStep,
      fieldAt(timeText, 0, 2) + s.hourStep,
      fieldAt(timeText, 3, 2) + s.minuteStep,
      lastField(timeText, 2) + s.secondStep,
  };
  carry(s, t);

  // Date texts keep four-digit years: the instant stops at either end of
  // 01-01-0000 00:00:00 .. 12-31-9999 23:59:59. Year 0 is a date the entry
  // accepts, and the calendar counts it as a leap year like any other.
  if (t.year < 0 || t.year > 9999) return false;

  s.timeEntry = zeroPadded(t.hour, 2) + ":" + zeroPadded(t.minute, 2) + ":" + zeroPadded(t.second, 2);
  s.dateEntry = zeroPadded(t.month, 2) + "-" + zeroPadded(t.day, 2) + "-" + zeroPadded(t.year, 4);
  return true;
}

}  // namespace lc
