#include "planning/table_clock.h"

namespace lc {

namespace {

constexpr long long kSecondsPerDay = 86400;

// Writes `value` zero-padded to `width` digits at `at`.
void writeDigits(char* at, int value, int width) {
  for (int i = width - 1; i >= 0; --i) {
    at[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
}

}  // namespace

TableClock::TableClock(const CivilTime& from, long long stepSeconds)
    : seconds_(secondsSinceEpoch(from)), step_(stepSeconds) {
  writeTexts();
}

bool TableClock::advance() {
  if (seconds_ + step_ > lastSecond()) return false;
  seconds_ += step_;
  writeTexts();
  return true;
}

void TableClock::writeTexts() {
  if (const long long day = seconds_ / kSecondsPerDay; day != day_) {
    // The calendar walk (up to 399 years a call) runs once a day, not once a row.
    const CivilTime t = civilTimeAt(day * kSecondsPerDay);
    writeDigits(date_, t.month, 2);
    date_[2] = '-';
    writeDigits(date_ + 3, t.day, 2);
    date_[5] = '-';
    writeDigits(date_ + 6, t.year, 4);
    day_ = day;
  }
  const auto second = static_cast<int>(seconds_ % kSecondsPerDay);
  writeDigits(time_, second / 3600, 2);
  time_[2] = ':';
  writeDigits(time_ + 3, second / 60 % 60, 2);
  time_[5] = ':';
  writeDigits(time_ + 6, second % 60, 2);
}

}  // namespace lc
