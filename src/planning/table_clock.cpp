#include "planning/table_clock.h"

namespace lc {

namespace {

// Writes `value` zero-padded to `width` digits at `at`.
void writeDigits(char* at, int value, int width) {
  for (int i = width - 1; i >= 0; --i) {
    at[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
}

}  // namespace

TableClock::TableClock(const CivilTime& from, Seconds step) : at_(localOf(from)), step_(step) {
  writeTexts();
}

bool TableClock::advance() {
  if (at_ > kLastLocal - step_) return false;
  at_ += step_;
  writeTexts();
  return true;
}

void TableClock::writeTexts() {
  if (const auto day = std::chrono::floor<std::chrono::days>(at_); day != day_) {
    // The date's fields are worked out once a day, not once a row.
    const CivilTime t = civilOf(LocalSeconds{day});
    writeDigits(date_, t.month, 2);
    date_[2] = '-';
    writeDigits(date_ + 3, t.day, 2);
    date_[5] = '-';
    writeDigits(date_ + 6, t.year, 4);
    day_ = day;
  }
  const auto second = static_cast<int>((at_ - day_).count());
  writeDigits(time_, second / 3600, 2);
  time_[2] = ':';
  writeDigits(time_ + 3, second / 60 % 60, 2);
  time_[5] = ':';
  writeDigits(time_ + 6, second % 60, 2);
}

}  // namespace lc
