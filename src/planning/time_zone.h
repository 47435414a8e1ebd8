#pragma once
// The time zones of the planning tool's instants: a fixed offset from UTC, or
// a zone of the system's tz database (/usr/share/zoneinfo) with its daylight
// saving followed date by date; and the ISO 8601 texts of instants. Instants
// are seconds since 01-01-0001 00:00:00 as in core/calendar.h, either of UTC
// or of the zone's wall clock ("local seconds").

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/calendar.h"

namespace lc {

// An unknown or damaged zone, a wall-clock time the zone skips, or a text
// that is not an instant.
struct TimeZoneError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class TimeZone {
 public:
  // A constant offset of -12..+14 hours east of Greenwich, fractions allowed
  // (5.5, 5.75, -9.5), rounded to the second. Named "UTC+05:30".
  static TimeZone fixedHours(double hours);
  // A zone of the tz database by its name ("Europe/Berlin", "UTC"). Only
  // regular TZif files under /usr/share/zoneinfo count: names with "." or
  // empty parts, absolute paths and links leading out of it are unknown.
  static TimeZone named(const std::string& name);
  // The zone a TZif file's contents (version 2 or later, no leap seconds)
  // describe, under the given name.
  static TimeZone fromTzif(const std::string& name, std::string_view contents);

  std::string name() const;

  // Seconds east of UTC in effect at a UTC instant. The file's first local
  // time type holds before its first transition; after its last, the footer
  // rule. Remembers the interval between transitions the instant fell in, so
  // that stepping through a table costs a comparison a row: one TimeZone per
  // thread.
  long long utcOffsetSeconds(long long utcSeconds) const;
  // The wall clock at a UTC instant.
  long long toLocal(long long utcSeconds) const { return utcSeconds + utcOffsetSeconds(utcSeconds); }
  // The UTC instant of a wall-clock time. A time the clocks show twice (when
  // they are set back) is its first occurrence, the earlier instant; a time
  // they skip (when they are set forward) is a TimeZoneError naming the gap.
  long long toUtc(long long localSeconds) const;

  struct Rules;  // the file's transitions and footer rule, shared by copies
  struct Interval {
    long long start = 0, end = 0;  // UTC seconds, end excluded
    long long offset = 0;          // seconds east of UTC
  };

 private:
  TimeZone(std::string name, std::shared_ptr<const Rules> rules);
  Interval intervalAt(long long utcSeconds) const;

  std::string name_;
  std::shared_ptr<const Rules> rules_;
  mutable Interval cached_;  // empty until the first lookup
};

// An instant as typed: "2027-01-15T21:00", "2027-01-15T21:00:30",
// "2027-01-15 21:00", optionally followed by "Z" or an offset "+01:00"
// ("-09:30", "+05:30:15"). Years 0001..9999.
struct IsoInstant {
  CivilTime local;
  std::optional<long long> utcOffsetSeconds;  // when the text gives one
};
// Throws TimeZoneError naming the text when it is not such an instant.
IsoInstant parseIsoInstant(const std::string& text);

// "2027-01-15T21:00:00+01:00" for local seconds shown at a UTC offset
// ("+00:00" for none, "+05:30:15" when the offset has seconds).
std::string isoLocal(long long localSeconds, long long utcOffsetSeconds);
// "2027-01-15T20:00:00Z".
std::string isoUtc(long long utcSeconds);

}  // namespace lc
