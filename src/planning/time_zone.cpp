#include "planning/time_zone.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>
#include <vector>

namespace lc {

namespace {

constexpr long long kSecondsPerDay = 86400;
constexpr long long kNever = std::numeric_limits<long long>::max();
constexpr long long kAlways = std::numeric_limits<long long>::min();
// Wider than any offset of the database (under 26 h), so that a wall-clock
// time's instants lie within this of it.
constexpr long long kOffsetReach = 2 * kSecondsPerDay;
constexpr const char* kZoneDirectory = "/usr/share/zoneinfo";

long long floorDiv(long long a, long long b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

// Days from 01-01-0001 to January 1 of any year, also outside 1..9999 (the
// footer rule is evaluated a few years either side of an instant).
long long daysBeforeYear(long long year) {
  const long long y = year - 1;
  return 365 * y + floorDiv(y, 4) - floorDiv(y, 100) + floorDiv(y, 400);
}

long long yearOfDay(long long day) {
  long long year = floorDiv(day * 400, 146097) + 1;  // within a year of the answer
  while (daysBeforeYear(year + 1) <= day) ++year;
  while (daysBeforeYear(year) > day) --year;
  return year;
}

long long daysBeforeMonth(long long year, int month) {
  long long days = daysBeforeYear(year);
  for (int m = 1; m < month; ++m) days += daysInMonth(m, static_cast<int>(year));
  return days;
}

// 0 for Sunday; 01-01-0001 was a Monday.
int weekdayOfDay(long long day) { return static_cast<int>(day + 1 - floorDiv(day + 1, 7) * 7); }

// "+05:30", "-09:30", "+00:00", "+05:30:15" for seconds east of UTC.
std::string offsetText(long long offset) {
  const char sign = offset < 0 ? '-' : '+';
  const long long a = std::llabs(offset);
  char buf[32];
  if (a % 60 == 0) {
    std::snprintf(buf, sizeof buf, "%c%02lld:%02lld", sign, a / 3600, a / 60 % 60);
  } else {
    std::snprintf(buf, sizeof buf, "%c%02lld:%02lld:%02lld", sign, a / 3600, a / 60 % 60, a % 60);
  }
  return buf;
}

// "02:30" for a wall-clock time, "02:30:15" when it has seconds.
std::string clockText(long long localSeconds) {
  const CivilTime t = civilTimeAt(localSeconds);
  char buf[32];
  if (t.second == 0) {
    std::snprintf(buf, sizeof buf, "%02d:%02d", t.hour, t.minute);
  } else {
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.hour, t.minute, t.second);
  }
  return buf;
}

// "from 02:00 to 03:00" for a change of the clocks; the dates too when the
// change skips a whole date, as in Kiribati on 12-31-1994.
std::string changeText(long long fromLocal, long long toLocal) {
  if (floorDiv(fromLocal, kSecondsPerDay) == floorDiv(toLocal, kSecondsPerDay)) {
    return "from " + clockText(fromLocal) + " to " + clockText(toLocal);
  }
  return "from " + dateTextOf(civilTimeAt(fromLocal)) + " " + clockText(fromLocal) + " to " +
         dateTextOf(civilTimeAt(toLocal)) + " " + clockText(toLocal);
}

}  // namespace

// ---------------------------------------------------------------------------
// The footer rule: a POSIX TZ string such as "EST5EDT,M3.2.0,M11.1.0",
// "<+14>-14" or "<+1030>-10:30<+11>-11,M10.1.0,M4.1.0", with the
// extensions of RFC 8536 (rule times of -167..167 h).

namespace {

struct RuleDate {
  char form = 'M';        // 'M' month.week.weekday, 'J' day 1..365 without Feb 29, 'n' day 0..365
  int month = 0;          // 1..12 for 'M'
  int week = 0;           // 1..5, 5 the last, for 'M'
  int day = 0;            // weekday 0..6 (Sunday 0) for 'M', day of the year otherwise
  long long time = 7200;  // seconds after local midnight, by the clock in effect before the change
};

struct FooterRule {
  long long standardOffset = 0;  // seconds east of UTC
  bool daylight = false;
  long long daylightOffset = 0;
  RuleDate start, end;  // daylight saving starts and ends
};

class FooterParser {
 public:
  explicit FooterParser(std::string_view text) : text_(text) {}

  FooterRule parse() {
    FooterRule rule;
    skipName();
    rule.standardOffset = -clockValue(24);  // POSIX counts west of Greenwich
    if (done()) return rule;
    rule.daylight = true;
    skipName();
    rule.daylightOffset = done() || peek() == ',' ? rule.standardOffset + 3600 : -clockValue(24);
    // The database writes out the change dates of every daylight rule; a rule
    // without them is not one of its files.
    expect(',');
    rule.start = date();
    expect(',');
    rule.end = date();
    if (!done()) fail();
    return rule;
  }

 private:
  bool done() const { return pos_ == text_.size(); }
  char peek() const { return done() ? '\0' : text_[pos_]; }
  [[noreturn]] void fail() const { throw TimeZoneError("unreadable rule \"" + std::string(text_) + "\""); }
  void expect(char c) {
    if (peek() != c) fail();
    ++pos_;
  }

  // "EST" (three or more letters) or "<+0530>".
  void skipName() {
    const std::size_t from = pos_;
    if (peek() == '<') {
      while (!done() && peek() != '>') ++pos_;
      expect('>');
      if (pos_ - from < 5) fail();  // '<', three characters, '>'
      return;
    }
    while (std::isalpha(static_cast<unsigned char>(peek()))) ++pos_;
    if (pos_ - from < 3) fail();
  }

  int number(int most) {
    if (!std::isdigit(static_cast<unsigned char>(peek()))) fail();
    int value = 0;
    while (std::isdigit(static_cast<unsigned char>(peek()))) {
      value = value * 10 + (text_[pos_++] - '0');
      if (value > most) fail();
    }
    return value;
  }

  // [+-]hh[:mm[:ss]] in seconds, hours up to `mostHours`.
  long long clockValue(int mostHours) {
    long long sign = 1;
    if (peek() == '+' || peek() == '-') sign = text_[pos_++] == '-' ? -1 : 1;
    long long seconds = number(mostHours) * 3600LL;
    if (peek() == ':') {
      ++pos_;
      seconds += number(59) * 60;
      if (peek() == ':') {
        ++pos_;
        seconds += number(59);
      }
    }
    return sign * seconds;
  }

  RuleDate date() {
    RuleDate d;
    if (peek() == 'M') {
      ++pos_;
      d.month = number(12);
      expect('.');
      d.week = number(5);
      expect('.');
      d.day = number(6);
      if (d.month < 1 || d.week < 1) fail();
    } else if (peek() == 'J') {
      ++pos_;
      d.form = 'J';
      d.day = number(365);
      if (d.day < 1) fail();
    } else {
      d.form = 'n';
      d.day = number(365);
    }
    if (peek() == '/') {
      ++pos_;
      d.time = clockValue(167);
    }
    return d;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

// The day (from 01-01-0001) a rule date falls on in a year.
long long dayOfRule(const RuleDate& d, long long year) {
  if (d.form == 'n') return daysBeforeYear(year) + d.day;
  if (d.form == 'J') {
    const bool afterLeapDay = isLeapYear(static_cast<int>(year)) && d.day >= 60;
    return daysBeforeYear(year) + d.day - 1 + (afterLeapDay ? 1 : 0);
  }
  const long long first = daysBeforeMonth(year, d.month);
  long long day = first + (d.day - weekdayOfDay(first) + 7) % 7 + (d.week - 1) * 7;
  const long long length = daysInMonth(d.month, static_cast<int>(year));
  while (day >= first + length) day -= 7;  // week 5 is the last of the month
  return day;
}

struct Change {
  long long at;      // UTC seconds
  long long offset;  // in effect from then on
};

// The interval of a daylight rule around a UTC instant. The changes of two
// years either side bound it, whatever the instant's year and the rule times.
TimeZone::Interval footerInterval(const FooterRule& rule, long long utc) {
  if (!rule.daylight) return {kAlways, kNever, rule.standardOffset};
  const long long year = yearOfDay(floorDiv(utc + rule.standardOffset, kSecondsPerDay));
  std::vector<Change> changes;
  for (long long y = year - 2; y <= year + 2; ++y) {
    changes.push_back(
        {dayOfRule(rule.start, y) * kSecondsPerDay + rule.start.time - rule.standardOffset, rule.daylightOffset});
    changes.push_back(
        {dayOfRule(rule.end, y) * kSecondsPerDay + rule.end.time - rule.daylightOffset, rule.standardOffset});
  }
  std::sort(changes.begin(), changes.end(), [](const Change& a, const Change& b) { return a.at < b.at; });
  const auto next =
      std::upper_bound(changes.begin(), changes.end(), utc, [](long long t, const Change& c) { return t < c.at; });
  const Change& current = *std::prev(next);
  return {current.at, next->at, current.offset};
}

}  // namespace

// ---------------------------------------------------------------------------
// The TZif file (RFC 8536): the version 2+ data block with 64-bit transition
// times, its local time types, and the footer rule.

struct TimeZone::Rules {
  std::vector<long long> transitions;  // UTC seconds, ascending
  std::vector<long long> offsets;      // in effect from each transition on
  long long firstOffset = 0;           // local time type 0, before the first transition
  std::optional<FooterRule> footer;    // after the last transition
};

namespace {

// Seconds from 01-01-0001 to 01-01-1970, where TZif times count from.
constexpr long long kUnixEpoch = 719162 * kSecondsPerDay;

class TzifReader {
 public:
  TzifReader(const std::string& name, std::string_view bytes) : name_(name), bytes_(bytes) {}

  TimeZone::Rules read() {
    const Counts legacy = header();
    if (version_ < '2') fail("a version 1 file, without 64-bit times");
    skip(legacy.times * 5 + legacy.types * 6 + legacy.chars + legacy.leaps * 8 + legacy.standard + legacy.universal);
    const Counts counts = header();
    if (counts.types == 0 || counts.chars == 0) fail("no local time types");
    if (counts.leaps != 0) fail("leap seconds are counted in its times");
    TimeZone::Rules rules;
    std::vector<long long> times;
    for (std::size_t i = 0; i < counts.times; ++i) times.push_back(kUnixEpoch + signedValue(8));
    std::vector<std::size_t> typeOfTime;
    for (std::size_t i = 0; i < counts.times; ++i) typeOfTime.push_back(byte());
    std::vector<long long> typeOffsets;
    for (std::size_t i = 0; i < counts.types; ++i) typeOffsets.push_back(localTimeType());
    skip(counts.chars + counts.standard + counts.universal);
    for (std::size_t i = 0; i < counts.times; ++i) {
      if (typeOfTime[i] >= typeOffsets.size()) fail("a transition to a missing local time type");
      if (i > 0 && times[i] <= times[i - 1]) fail("transitions out of order");
      rules.offsets.push_back(typeOffsets[typeOfTime[i]]);
    }
    rules.transitions = std::move(times);
    rules.firstOffset = typeOffsets.front();
    rules.footer = footer();
    return rules;
  }

 private:
  struct Counts {
    std::size_t universal, standard, leaps, times, types, chars;  // sizes, not to wrap when multiplied
  };

  [[noreturn]] void fail(const std::string& why) const {
    throw TimeZoneError("the time zone file of " + name_ + " is damaged: " + why);
  }
  std::string_view take(std::size_t count) {
    if (bytes_.size() - pos_ < count) fail("it ends early");
    const std::string_view part = bytes_.substr(pos_, count);
    pos_ += count;
    return part;
  }
  void skip(std::size_t count) { take(count); }
  std::size_t byte() { return static_cast<unsigned char>(take(1)[0]); }
  std::uint64_t unsignedValue(std::size_t width) {
    std::uint64_t value = 0;
    for (const char c : take(width)) value = value << 8 | static_cast<unsigned char>(c);
    return value;
  }
  // Big-endian two's complement of 4 or 8 bytes.
  long long signedValue(std::size_t width) {
    const std::uint64_t value = unsignedValue(width);
    if (width == 4) return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    return static_cast<long long>(value);
  }

  Counts header() {
    if (take(4) != "TZif") fail("not a TZif file");
    version_ = take(1)[0];
    skip(15);
    Counts c{};
    for (std::size_t* field : {&c.universal, &c.standard, &c.leaps, &c.times, &c.types, &c.chars}) {
      *field = static_cast<std::size_t>(unsignedValue(4));
    }
    return c;
  }

  // The offset of one local time type; its daylight flag and abbreviation
  // are not needed.
  long long localTimeType() {
    const long long offset = signedValue(4);
    if (offset <= -26 * 3600 || offset >= 26 * 3600) fail("an offset of more than a day");
    skip(2);
    return offset;
  }

  std::optional<FooterRule> footer() {
    if (take(1) != "\n") fail("no footer");
    const std::size_t end = bytes_.find('\n', pos_);
    if (end == std::string_view::npos) fail("an unterminated footer");
    const std::string_view text = take(end - pos_);
    if (text.empty()) return std::nullopt;
    try {
      return FooterParser(text).parse();
    } catch (const TimeZoneError& e) {
      fail(e.what());
    }
  }

  std::string name_;
  std::string_view bytes_;
  std::size_t pos_ = 0;
  char version_ = '\0';
};

// Whether a zone name can only mean a file inside the database directory.
bool isSafeZoneName(const std::string& name) {
  if (name.empty() || name.front() == '/' || name.back() == '/') return false;
  if (name.find("//") != std::string::npos) return false;
  // Database names are letters, digits and "_+-/"; without '.', no part can be "." or "..".
  return std::all_of(name.begin(), name.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '+' || c == '-' || c == '/';
  });
}

std::string zoneFileContents(const std::string& name) {
  namespace fs = std::filesystem;
  const auto unknown = [&] { return TimeZoneError("unknown time zone \"" + name + "\""); };
  if (!isSafeZoneName(name)) throw unknown();
  std::error_code error;
  const fs::path root = fs::canonical(kZoneDirectory, error);
  if (error) throw TimeZoneError(std::string("no tz database in ") + kZoneDirectory);
  // Links inside the database ("UTC" to "Etc/UTC") are fine; links out of it are not.
  const fs::path file = fs::canonical(root / name, error);
  if (error || !fs::is_regular_file(file, error)) throw unknown();
  if (std::mismatch(root.begin(), root.end(), file.begin(), file.end()).first != root.end()) throw unknown();
  std::ifstream in(file, std::ios::binary);
  std::ostringstream contents;
  contents << in.rdbuf();
  if (!in) throw TimeZoneError("cannot read the time zone file of " + name);
  const std::string bytes = contents.str();
  if (bytes.compare(0, 4, "TZif") != 0) throw unknown();
  return bytes;
}

}  // namespace

TimeZone::TimeZone(std::string name, std::shared_ptr<const Rules> rules)
    : name_(std::move(name)), rules_(std::move(rules)) {}

TimeZone TimeZone::fixedHours(double hours) {
  if (!(hours >= -12 && hours <= 14)) {
    char text[64];
    std::snprintf(text, sizeof text, "%g", hours);
    throw TimeZoneError(std::string("a fixed zone is -12 to +14 hours from UTC, not ") + text);
  }
  auto rules = std::make_shared<Rules>();
  rules->firstOffset = std::llround(hours * 3600);
  std::string name = "UTC" + offsetText(rules->firstOffset);
  return TimeZone(std::move(name), std::move(rules));
}

TimeZone TimeZone::named(const std::string& name) { return fromTzif(name, zoneFileContents(name)); }

TimeZone TimeZone::fromTzif(const std::string& name, std::string_view contents) {
  return TimeZone(name, std::make_shared<Rules>(TzifReader(name, contents).read()));
}

std::string TimeZone::name() const { return name_; }

TimeZone::Interval TimeZone::intervalAt(long long utc) const {
  const Rules& r = *rules_;
  const auto& times = r.transitions;
  const auto next = std::upper_bound(times.begin(), times.end(), utc);
  if (next == times.begin() && !times.empty()) return {kAlways, times.front(), r.firstOffset};
  if (next != times.end()) {
    const auto i = static_cast<std::size_t>(next - times.begin()) - 1;
    return {times[i], *next, r.offsets[i]};
  }
  const long long last = times.empty() ? kAlways : times.back();
  if (!r.footer) return {last, kNever, times.empty() ? r.firstOffset : r.offsets.back()};
  Interval interval = footerInterval(*r.footer, utc);
  interval.start = std::max(interval.start, last);
  return interval;
}

long long TimeZone::utcOffsetSeconds(long long utc) const {
  if (utc < cached_.start || utc >= cached_.end) cached_ = intervalAt(utc);
  return cached_.offset;
}

long long TimeZone::toUtc(long long local) const {
  // The intervals from a little before the earliest instant the wall-clock
  // time can be, in order: the first that shows it holds its first
  // occurrence; a change that jumps over it is a gap. One of the two comes
  // before the wall clock has passed it.
  Interval i = intervalAt(local - kOffsetReach);
  while (true) {
    const long long utc = local - i.offset;
    if (utc >= i.start && utc < i.end) return utc;
    const Interval next = intervalAt(i.end);
    const long long from = i.end + i.offset, to = i.end + next.offset;
    if (local >= from && local < to) {
      throw TimeZoneError(clockText(local) + " does not exist on " + dateTextOf(civilTimeAt(local)) + " in " + name_ +
                          ": the clocks go " + changeText(from, to));
    }
    i = next;
  }
}

// ---------------------------------------------------------------------------
// ISO 8601 texts.

namespace {

class IsoParser {
 public:
  explicit IsoParser(const std::string& text) : text_(text) {}

  IsoInstant parse() {
    IsoInstant instant;
    CivilTime& t = instant.local;
    t.year = number(4, 1, kLastYear, "year");
    expect('-');
    t.month = number(2, 1, 12, "month");
    expect('-');
    t.day = number(2, 1, daysInMonth(t.month, t.year), "day");
    if (peek() != 'T' && peek() != ' ') fail("a 'T' or a space between the date and the time");
    ++pos_;
    t.hour = number(2, 0, 23, "hour");
    expect(':');
    t.minute = number(2, 0, 59, "minute");
    if (peek() == ':') {
      ++pos_;
      t.second = number(2, 0, 59, "second");
    }
    if (peek() == 'Z') {
      ++pos_;
      instant.utcOffsetSeconds = 0;
    } else if (peek() == '+' || peek() == '-') {
      instant.utcOffsetSeconds = offset();
    }
    if (pos_ != text_.size()) fail("nothing after the time but Z or an offset such as +01:00");
    return instant;
  }

 private:
  char peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }
  [[noreturn]] void fail(const std::string& why) const {
    throw TimeZoneError("\"" + text_ + "\" is not an instant YYYY-MM-DDThh:mm[:ss][Z|+hh:mm]: expected " + why);
  }
  void expect(char c) {
    if (peek() != c) fail(std::string("'") + c + "'");
    ++pos_;
  }

  int number(int digits, int least, int most, const char* what) {
    int value = 0;
    for (int i = 0; i < digits; ++i) {
      if (!std::isdigit(static_cast<unsigned char>(peek()))) fail(std::to_string(digits) + " digits of the " + what);
      value = value * 10 + (text_[pos_++] - '0');
    }
    if (value < least || value > most) {
      fail("a " + std::string(what) + " of " + std::to_string(least) + " to " + std::to_string(most));
    }
    return value;
  }

  // [+-]hh:mm[:ss] in seconds east of UTC.
  long long offset() {
    const long long sign = text_[pos_++] == '-' ? -1 : 1;
    long long seconds = number(2, 0, 23, "offset's hours") * 3600LL;
    expect(':');
    seconds += number(2, 0, 59, "offset's minutes") * 60;
    if (peek() == ':') {
      ++pos_;
      seconds += number(2, 0, 59, "offset's seconds");
    }
    return sign * seconds;
  }

  const std::string& text_;
  std::size_t pos_ = 0;
};

}  // namespace

IsoInstant parseIsoInstant(const std::string& text) { return IsoParser(text).parse(); }

namespace {

// "2027-01-15T21:00:00".
std::string isoCivil(long long seconds) {
  const CivilTime t = civilTimeAt(seconds);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
  return buf;
}

}  // namespace

std::string isoLocal(long long localSeconds, long long utcOffsetSeconds) {
  return isoCivil(localSeconds) + offsetText(utcOffsetSeconds);
}

std::string isoUtc(long long utcSeconds) { return isoCivil(utcSeconds) + "Z"; }

}  // namespace lc
