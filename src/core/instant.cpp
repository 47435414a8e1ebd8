#include "core/instant.h"

namespace lc {

namespace {

using std::chrono::days;

template <class Clock>
CivilTime civilFields(std::chrono::time_point<Clock, Seconds> t) {
  const auto day = std::chrono::floor<days>(t);
  const std::chrono::year_month_day date{day};
  const std::chrono::hh_mm_ss clock{t - day};
  return {static_cast<int>(date.year()),        static_cast<int>(static_cast<unsigned>(date.month())),
          static_cast<int>(static_cast<unsigned>(date.day())), static_cast<int>(clock.hours().count()),
          static_cast<int>(clock.minutes().count()), static_cast<int>(clock.seconds().count())};
}

// Seconds into the day of the fields, and their day's count from 1970.
Seconds timeOfDay(const CivilTime& t) { return Seconds{t.hour * 3600 + t.minute * 60 + t.second}; }
days dayCount(const CivilTime& t) {
  const std::chrono::year_month_day date{std::chrono::year{t.year}, std::chrono::month{static_cast<unsigned>(t.month)},
                                         std::chrono::day{static_cast<unsigned>(t.day)}};
  return std::chrono::sys_days{date}.time_since_epoch();
}

}  // namespace

CivilTime civilOf(UtcSeconds t) { return civilFields(t); }
CivilTime civilOf(LocalSeconds t) { return civilFields(t); }
UtcSeconds utcOf(const CivilTime& t) { return UtcSeconds{dayCount(t) + timeOfDay(t)}; }
LocalSeconds localOf(const CivilTime& t) { return LocalSeconds{dayCount(t) + timeOfDay(t)}; }

// Counted from 0001-01-01 as the calendar's Julian dates are, so that the
// same instant gives the same double as the calculator's clock does.
double julianDayOf(UtcSeconds t) { return julianDayOfSeconds((t - kFirstUtc).count()); }
UtcSeconds utcOfJulianDay(double julianDayUt) { return kFirstUtc + Seconds{secondsOfJulianDay(julianDayUt)}; }

UtcSeconds utcNow() { return std::chrono::floor<Seconds>(std::chrono::system_clock::now()); }

}  // namespace lc
