#pragma once
// The program's calendar: Gregorian throughout (no switch in 1582), years
// 0..9999, since date texts hold four-digit years. Leap years, month lengths
// and names, instants in seconds, the date and time texts, and the carries
// of the clock advance all come from here.

#include <array>
#include <string>

namespace lc {

inline constexpr int kFirstYear = 0;
inline constexpr int kLastYear = 9999;

// Days of each month with February 28, in the single precision the
// program's table holds; the leap day is added by daysInMonth.
inline constexpr std::array<float, 12> kMonthDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
inline constexpr std::array<const char*, 12> kMonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

bool isLeapYear(int year);
// Days in the month (1..12) of the year, February 29 in a leap year.
int daysInMonth(int month, int year);
// "January".."December" for 1..12.
inline const char* monthName(int month) { return kMonthNames[static_cast<std::size_t>(month - 1)]; }

// A civil date and time of day, as the clock gives it.
struct CivilTime {
  int year = 2000, month = 1, day = 1;   // Gregorian, year 1..9999
  int hour = 0, minute = 0, second = 0;  // 24-hour
  friend bool operator==(const CivilTime&, const CivilTime&) = default;
};

// 12-31-9999 23:59:59, the last moment a four-digit date text can show.
inline constexpr CivilTime kLastInstant{kLastYear, 12, 31, 23, 59, 59};

// Seconds from 01-01-0001 00:00:00, and back; times before that start are
// clamped to it, times after kLastInstant to that end.
long long secondsSinceEpoch(const CivilTime& t);
CivilTime civilTimeAt(long long seconds);
// secondsSinceEpoch(kLastInstant).
long long lastSecond();

// The Julian date of a count of seconds from 01-01-0001 00:00:00 of the same
// time scale, and back to the nearest second (clamped like civilTimeAt).
double julianDayOfSeconds(long long seconds);
long long secondsOfJulianDay(double julianDay);

// "mm-dd-yyyy" and "hh:mm:ss", zero-padded.
std::string dateTextOf(const CivilTime& t);
std::string timeTextOf(const CivilTime& t);
// Parses "MM-DD-YYYY" and "hh:mm:ss" (both required, fixed positions, year
// 1..9999); false on anything else.
bool parseCivilTime(const std::string& date, const std::string& time, CivilTime& out);

// The fields of an instant while the clock advance moves it: whole numbers
// held as singles like every other field of the program, each allowed one
// step's overflow (a second of -1 or 60, a day of 0 or 32).
struct SteppedFields {
  float year, month, day, hour, minute, second;
};
// Brings every field back into its range with one carry or borrow each, from
// the seconds up to the year; the year itself may leave kFirstYear..kLastYear.
void carryFields(SteppedFields& t);

}  // namespace lc
