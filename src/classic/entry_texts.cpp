#include "classic/entry_texts.h"

#include <initializer_list>

#include "core/calendar.h"

namespace lc {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isDateSeparator(char c) { return c == '-' || c == '/'; }

// The two digits at 0-based position i, as a number.
int twoDigits(std::string_view t, std::size_t i) { return (t[i] - '0') * 10 + (t[i + 1] - '0'); }

bool allDigits(std::string_view t, std::initializer_list<std::size_t> positions) {
  for (std::size_t i : positions)
    if (!isDigit(t[i])) return false;
  return true;
}

}  // namespace

int validTimeText(std::string_view t) {
  if (t.size() != 5 && t.size() != 8) return 0;
  const bool withSeconds = t.size() == 8;
  if (t[2] != ':' || (withSeconds && t[5] != ':')) return 0;
  if (!allDigits(t, {0, 1, 3, 4})) return 0;
  if (withSeconds && !allDigits(t, {6, 7})) return 0;
  if (twoDigits(t, 0) > 23 || t[3] > '5') return 0;
  if (withSeconds && twoDigits(t, 6) > 59) return 0;
  return 1;
}

int validDateText(std::string_view d) {
  if (d.size() != 10) return 0;
  if (!isDateSeparator(d[2]) || !isDateSeparator(d[5])) return 0;
  if (!allDigits(d, {0, 1, 3, 4, 6, 7, 8, 9})) return 0;
  const int month = twoDigits(d, 0);
  const int day = twoDigits(d, 3);
  const int year = twoDigits(d, 6) * 100 + twoDigits(d, 8);
  if (month < 1 || month > 12) return 0;
  return day >= 1 && day <= daysInMonth(month, year) ? 1 : 0;
}

}  // namespace lc
