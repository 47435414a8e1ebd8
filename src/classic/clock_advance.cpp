#include "classic/clock_advance.h"

#include <string>
#include <string_view>

#include "core/calendar.h"
#include "core/text_format.h"

namespace lc {

namespace {

float fieldAt(std::string_view text, std::size_t from, std::size_t count) {
  return static_cast<float>(textNumber(text.substr(from, count)));
}

float lastField(std::string_view text, std::size_t count) {
  return fieldAt(text, text.size() < count ? 0 : text.size() - count, count);
}

std::string zeroPadded(float value, std::size_t width) {
  std::string digits = std::to_string(static_cast<long>(value));
  if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
  return digits;
}

}  // namespace

bool advanceClock(InstantEntries& entries, const ClockStep& step, Clock& clock) {
  const std::string timeText = selectsClock(entries.timeEntry) ? clockTime(clock) : entries.timeEntry;
  const std::string dateText = selectsClock(entries.dateEntry) ? clockDate(clock) : entries.dateEntry;

  SteppedFields t{
      lastField(dateText, 4),
      fieldAt(dateText, 0, 2),
      fieldAt(dateText, 3, 2) + step.dayStep,
      fieldAt(timeText, 0, 2) + step.hourStep,
      fieldAt(timeText, 3, 2) + step.minuteStep,
      lastField(timeText, 2) + step.secondStep,
  };
  carryFields(t);

  // Date texts keep four-digit years: the instant stops at either end of the
  // calendar. Year 0 is a date the entry accepts, and the calendar counts it
  // as a leap year like any other.
  if (t.year < kFirstYear || t.year > kLastYear) return false;

  entries.timeEntry = zeroPadded(t.hour, 2) + ":" + zeroPadded(t.minute, 2) + ":" + zeroPadded(t.second, 2);
  entries.dateEntry = zeroPadded(t.month, 2) + "-" + zeroPadded(t.day, 2) + "-" + zeroPadded(t.year, 4);
  return true;
}

}  // namespace lc
