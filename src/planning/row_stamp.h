#pragma once
// The four texts that stamp a precise row's instant: the local date
// ("mm-dd-yyyy") and time ("hh:mm:ss"), the UTC offset in effect ("+01:00")
// and UTC in ISO 8601 ("2027-01-15T20:00:00Z"), the same texts as
// dateTextOf, timeTextOf, isoLocal and isoUtc give. Kept from row to row:
// the calendar runs once a day and the offset's text once an offset, and
// the clock's digits are written in place.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "core/instant.h"
#include "planning/time_zone.h"

namespace lc {

class RowStamp {
 public:
  // Keeps its own copy of the zone, whose lookups remember an interval: one
  // stamp per thread.
  explicit RowStamp(const TimeZone& zone) : zone_(zone) {}

  // An instant whose UTC and wall clock both lie within the calendar.
  void set(UtcSeconds utc);

  std::string_view date() const { return {localDate_, sizeof localDate_}; }
  std::string_view time() const { return {localTime_, sizeof localTime_}; }
  std::string_view utcOffset() const { return offsetText_; }
  std::string_view utc() const { return {utc_, sizeof utc_}; }

 private:
  TimeZone zone_;
  std::optional<Seconds> offset_;
  std::string offsetText_;
  std::optional<std::chrono::local_days> localDay_;  // the days the date texts show
  std::optional<std::chrono::sys_days> utcDay_;
  char localDate_[10] = {};
  char localTime_[8] = {};
  char utc_[20] = {};
};

}  // namespace lc
