#pragma once
// The instants of a table on its wall clock, stepped in whole seconds: the
// same instants, texts and end of the calendar as the clock advance gives,
// without parsing and printing the texts at every step.

#include <string_view>

#include "core/calendar.h"
#include "core/instant.h"

namespace lc {

class TableClock {
 public:
  // The step is 1 s..24 h (24:00:00 is one day).
  TableClock(const CivilTime& from, Seconds step);

  LocalSeconds seconds() const { return at_; }
  std::string_view dateText() const { return {date_, sizeof date_}; }  // "mm-dd-yyyy"
  std::string_view timeText() const { return {time_, sizeof time_}; }  // "hh:mm:ss"

  // One step on; false, leaving the instant as it was, when the step would
  // pass 12-31-9999 23:59:59.
  bool advance();

 private:
  void writeTexts();

  LocalSeconds at_;
  Seconds step_;
  std::chrono::local_days day_{std::chrono::days::min()};  // the day the date text shows
  char date_[10] = {};
  char time_[8] = {};
};

}  // namespace lc
