#pragma once
// The planner's instants, each knowing its time scale: a UTC instant
// (std::chrono::sys_seconds, seconds of UTC from 1970-01-01 without leap
// seconds, as POSIX and the tz database count) and a wall-clock instant
// (std::chrono::local_seconds, what some zone's clocks show). They are
// distinct types, so one cannot stand for the other; a time zone turns one
// into the other (planning/time_zone.h). Whole days come from the C++20
// calendar (sys_days, local_days, year_month_day).

#include <chrono>

#include "core/calendar.h"

namespace lc {

using Seconds = std::chrono::seconds;
using UtcSeconds = std::chrono::sys_seconds;
using LocalSeconds = std::chrono::local_seconds;

// 0001-01-01 00:00:00 and 9999-12-31 23:59:59, the first and last instants
// a four-digit date text can show, as UTC instants and as wall-clock ones.
inline constexpr UtcSeconds kFirstUtc{std::chrono::sys_days{std::chrono::year{1} / 1 / 1}};
inline constexpr UtcSeconds kLastUtc{std::chrono::sys_days{std::chrono::year{kLastYear} / 12 / 31} +
                                     Seconds{86399}};
inline constexpr LocalSeconds kFirstLocal{kFirstUtc.time_since_epoch()};
inline constexpr LocalSeconds kLastLocal{kLastUtc.time_since_epoch()};

// The date and time an instant shows on its own clock, and back. The
// instant lies within kFirst..kLast of its clock; the fields are valid ones.
CivilTime civilOf(UtcSeconds t);
CivilTime civilOf(LocalSeconds t);
UtcSeconds utcOf(const CivilTime& t);
LocalSeconds localOf(const CivilTime& t);

// The Julian date (UT) of a UTC instant, and back to the nearest second,
// clamped to kFirstUtc..kLastUtc (not a number gives kFirstUtc).
double julianDayOf(UtcSeconds t);
UtcSeconds utcOfJulianDay(double julianDayUt);

// The instant of the system clock, to the second.
UtcSeconds utcNow();

}  // namespace lc
