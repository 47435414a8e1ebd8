#include "planning/row_stamp.h"

#include <array>

#include "core/calendar.h"

namespace lc {

namespace {

// "00" to "99", so a two-digit field is one copy.
constexpr std::array<std::array<char, 2>, 100> kPairs = [] {
  std::array<std::array<char, 2>, 100> pairs{};
  for (int i = 0; i < 100; ++i) pairs[i] = {static_cast<char>('0' + i / 10), static_cast<char>('0' + i % 10)};
  return pairs;
}();

void putPair(char* at, int value) {
  at[0] = kPairs[value][0];
  at[1] = kPairs[value][1];
}

// "hh:mm:ss" of a time of day.
void putClock(char* at, Seconds sinceMidnight) {
  const auto s = static_cast<int>(sinceMidnight.count());
  putPair(at, s / 3600);
  at[2] = ':';
  putPair(at + 3, s / 60 % 60);
  at[5] = ':';
  putPair(at + 6, s % 60);
}

}  // namespace

void RowStamp::set(UtcSeconds utc) {
  using std::chrono::floor;
  const Seconds offset = zone_.utcOffset(utc);
  const LocalSeconds local{(utc + offset).time_since_epoch()};
  if (offset != offset_) {
    // Past the date and time: "+01:00", "-09:30", "+05:30:15".
    offsetText_ = isoLocal(local, offset).substr(19);
    offset_ = offset;
  }
  if (const auto day = floor<std::chrono::days>(local); day != localDay_) {
    const CivilTime t = civilOf(LocalSeconds{day});
    putPair(localDate_, t.month);
    localDate_[2] = '-';
    putPair(localDate_ + 3, t.day);
    localDate_[5] = '-';
    putPair(localDate_ + 6, t.year / 100);
    putPair(localDate_ + 8, t.year % 100);
    localDay_ = day;
  }
  putClock(localTime_, local - *localDay_);
  if (const auto day = floor<std::chrono::days>(utc); day != utcDay_) {
    const CivilTime t = civilOf(UtcSeconds{day});
    putPair(utc_, t.year / 100);
    putPair(utc_ + 2, t.year % 100);
    utc_[4] = '-';
    putPair(utc_ + 5, t.month);
    utc_[7] = '-';
    putPair(utc_ + 8, t.day);
    utc_[10] = 'T';
    utc_[19] = 'Z';
    utcDay_ = day;
  }
  putClock(utc_ + 11, utc - *utcDay_);
}

}  // namespace lc
