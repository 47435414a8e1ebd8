#pragma once
// The computer's clock: local civil time, read in exactly one place
// (SystemClock); everything else asks a Clock.

#include <string>

namespace lc {

struct CivilTime {
  int year = 2000, month = 1, day = 1;     // Gregorian, year 1..9999
  int hour = 0, minute = 0, second = 0;    // 24-hour
  friend bool operator==(const CivilTime&, const CivilTime&) = default;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual CivilTime now() = 0;
};

// The machine's local time.
class SystemClock : public Clock {
 public:
  CivilTime now() override;
};

// A clock that shows what it is told and moves only when told to (the
// headless runner and tests).
class ManualClock : public Clock {
 public:
  explicit ManualClock(CivilTime start) : time_(start) {}
  CivilTime now() override { return time_; }
  void set(CivilTime time) { time_ = time; }
  // Moves on by whole seconds with the calendar's carries; it stops at the
  // ends of the calendar above.
  void advanceSeconds(long long seconds);

 private:
  CivilTime time_;
};

// Seconds from 01-01-0001 00:00:00 of the proleptic Gregorian calendar, and
// back; times before that start are clamped to it, times after
// 12-31-9999 23:59:59 to that end.
long long secondsSinceEpoch(const CivilTime& t);
CivilTime civilTimeAt(long long seconds);

// "mm-dd-yyyy" and "hh:mm:ss", zero-padded.
std::string clockDate(Clock& clock);
std::string clockTime(Clock& clock);
std::string dateTextOf(const CivilTime& t);
std::string timeTextOf(const CivilTime& t);
// Parses "MM-DD-YYYY" and "hh:mm:ss" (both required, fixed positions); false on anything else.
bool parseCivilTime(const std::string& date, const std::string& time, CivilTime& out);

}  // namespace lc
