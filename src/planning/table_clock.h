#pragma once
// The instants of a table, stepped in whole seconds since 01-01-0001: the
// same instants, texts and end of the calendar as the clock advance gives,
// without parsing and printing the texts at every step.

#include <string_view>

#include "core/calendar.h"

namespace lc {

class TableClock {
 public:
  // stepSeconds is 1..86400 (24:00:00 is one day of 86400 s).
  TableClock(const CivilTime& from, long long stepSeconds);

  long long seconds() const { return seconds_; }
  std::string_view dateText() const { return {date_, sizeof date_}; }  // "mm-dd-yyyy"
  std::string_view timeText() const { return {time_, sizeof time_}; }  // "hh:mm:ss"

  // One step on; false, leaving the instant as it was, when the step would
  // pass 12-31-9999 23:59:59.
  bool advance();

 private:
  void writeTexts();

  long long seconds_;
  long long step_;
  long long day_ = -1;  // the day the date text shows; a step within it keeps the text
  char date_[10] = {};
  char time_[8] = {};
};

}  // namespace lc
