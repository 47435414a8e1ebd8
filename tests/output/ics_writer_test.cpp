// The calendar writer on its own: the whole text of a small calendar, texts
// escaped and long lines folded so that readers get them back, UIDs that
// stay the same across runs, output in large blocks with a refusal thrown,
// and a calendar read back by Python's icalendar package.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstddef>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/calendar.h"
#include "core/instant.h"
#include "output/ics_writer.h"
#include "support/block_buffer.h"
#include "support/run_command.h"

namespace lc {
namespace {

using test::BlockBuffer;

UtcSeconds utc(int year, int month, int day, int hour, int minute, int second) {
  return utcOf(CivilTime{year, month, day, hour, minute, second});
}

// A fixed stamp keeps the output the same from run to run; it is written as
// DTSTAMP:20270110T083000Z.
const UtcSeconds kStamp = utc(2027, 1, 10, 8, 30, 0);
constexpr const char* kProduct = "-//lunarcalc//lunarcalc-ephem 1.0//EN";

// finish() has to come before the text is taken: it writes the closing line and hands over
// whatever the writer still holds back.
std::string calendarOf(const std::vector<CalendarEvent>& events) {
  std::ostringstream out;
  IcsWriter writer(out, kProduct, kStamp);
  for (const CalendarEvent& e : events) writer.event(e);
  writer.finish();
  return out.str();
}

// An event in which only the summary varies. It has no end and no description, so the writer
// supplies the default end and leaves out the DESCRIPTION line.
CalendarEvent summarised(std::string summary) {
  return {utc(2027, 1, 15, 21, 0, 0), std::nullopt, std::move(summary), "", "key"};
}

// Splits at CRLF only, so a bare line feed would stay inside its line and spoil the comparison. It
// relies on the last line ending in CRLF as well.
std::vector<std::string> physicalLines(const std::string& calendar) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < calendar.size();) {
    const std::size_t end = calendar.find("\r\n", at);
    lines.push_back(calendar.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

// The content lines of a calendar: physical lines joined where a line
// starts with a space.
std::vector<std::string> unfolded(const std::string& calendar) {
  std::vector<std::string> lines;
  for (const std::string& physical : physicalLines(calendar)) {
    // Exactly one space is removed, the one that marks the fold; a second space would belong to
    // the text. The very first line must not start with a space, as there would be nothing to join
    // it to.
    if (physical.starts_with(' '))
      lines.back() += physical.substr(1);
    else
      lines.push_back(physical);
  }
  return lines;
}

// The value of the first content line named `name`.
std::string valueOf(const std::string& calendar, std::string_view name) {
  // The colon is part of the match, so "DTSTART" does not match a longer name, nor a property with
  // parameters. A missing property gives a text such as "(no UID)", which makes a failed
  // comparison readable.
  const std::string opening = std::string(name) + ":";
  for (const std::string& line : unfolded(calendar))
    if (line.starts_with(opening)) return line.substr(opening.size());
  return "(no " + std::string(name) + ")";
}

// The two events differ in what they leave out. The first has no end and gets one a minute after
// its start, 21:00 to 21:01, while the comma in its description is escaped. The second has its own
// end and an empty description, for which no DESCRIPTION line appears.
TEST(IcsWriter, SmallCalendar_isTheExpectedText) {
  const std::string text = calendarOf({
      {utc(2027, 1, 15, 21, 0, 0), std::nullopt, "Sunrise over Copernicus", "Sun altitude 0\u00b0, colongitude 20.08",
       "sunrise|Copernicus|9.62,-20.08|0|2027-01-15T21:00:00Z"},
      {utc(2027, 2, 6, 15, 56, 0), utc(2027, 2, 6, 16, 26, 0), "First quarter", "",
       "phase|first quarter|2027-02-06T15:56:00Z"},
  });
  // UIDs: FNV-1a 64 of the keys, worked out apart from the writer.
  EXPECT_EQ(text,
            "BEGIN:VCALENDAR\r\n"
            "VERSION:2.0\r\n"
            "PRODID:-//lunarcalc//lunarcalc-ephem 1.0//EN\r\n"
            "CALSCALE:GREGORIAN\r\n"
            "METHOD:PUBLISH\r\n"
            "BEGIN:VEVENT\r\n"
            "UID:54ccbd3e7f02af26@lunarcalc\r\n"
            "DTSTAMP:20270110T083000Z\r\n"
            "DTSTART:20270115T210000Z\r\n"
            "DTEND:20270115T210100Z\r\n"
            "SUMMARY:Sunrise over Copernicus\r\n"
            "DESCRIPTION:Sun altitude 0\u00b0\\, colongitude 20.08\r\n"
            "TRANSP:TRANSPARENT\r\n"
            "END:VEVENT\r\n"
            "BEGIN:VEVENT\r\n"
            "UID:acf79f33475572d6@lunarcalc\r\n"
            "DTSTAMP:20270110T083000Z\r\n"
            "DTSTART:20270206T155600Z\r\n"
            "DTEND:20270206T162600Z\r\n"
            "SUMMARY:First quarter\r\n"
            "TRANSP:TRANSPARENT\r\n"
            "END:VEVENT\r\n"
            "END:VCALENDAR\r\n");
}

// Years below 1000 need leading zeros, hence 0001. The last event starts 60 seconds before the
// final instant, at 23:58:59, so its default end of one minute later falls exactly on 23:59:59,
// the latest that is still accepted.
TEST(IcsWriter, Instants_atTheEndsOfTheCalendarHaveFourDigitYears) {
  const std::string first = calendarOf({{kFirstUtc, kFirstUtc + Seconds{59}, "first", "", "a"}});
  EXPECT_EQ(valueOf(first, "DTSTART"), "00010101T000000Z");
  EXPECT_EQ(valueOf(first, "DTEND"), "00010101T000059Z");
  const std::string last = calendarOf({{kLastUtc - Seconds{60}, std::nullopt, "last", "", "b"}});
  EXPECT_EQ(valueOf(last, "DTSTART"), "99991231T235859Z");
  EXPECT_EQ(valueOf(last, "DTEND"), "99991231T235959Z");
}

struct EscapeCase {
  const char* name;
  const char* text;
  const char* value;  // the SUMMARY value written
};
void PrintTo(const EscapeCase& c, std::ostream* os) { *os << c.name; }

class IcsWriterEscape : public testing::TestWithParam<EscapeCase> {};

TEST_P(IcsWriterEscape, Summary_isEscapedText) {
  const EscapeCase& c = GetParam();
  // valueOf undoes the folding but not the escaping, so the escaped form itself is compared.
  EXPECT_EQ(valueOf(calendarOf({summarised(c.text)}), "SUMMARY"), c.value);
}

// Each kind of line break becomes a single \n escape, and CRLF counts as one break, not two. A tab
// stays, while other control characters vanish without a substitute. In the last case the
// backslash, semicolon, comma and line feed are each escaped once; escaping the backslash after
// the others would double the backslashes just added.
INSTANTIATE_TEST_SUITE_P(
    Texts, IcsWriterEscape,
    testing::Values(EscapeCase{"Plain", "Full moon", "Full moon"},
                    EscapeCase{"Backslash", "C:\\moon", "C:\\\\moon"},
                    EscapeCase{"Semicolon", "rise; set", "rise\\; set"},
                    EscapeCase{"Comma", "Mare Imbrium, west", "Mare Imbrium\\, west"},
                    EscapeCase{"ColonAndQuotes", "\"Lunar X\": 6:00", "\"Lunar X\": 6:00"},
                    EscapeCase{"LineFeed", "one\ntwo", "one\\ntwo"},
                    EscapeCase{"CrLf", "one\r\ntwo", "one\\ntwo"},
                    EscapeCase{"LoneCr", "one\rtwo", "one\\ntwo"},
                    EscapeCase{"TwoLineBreaks", "one\n\ntwo", "one\\n\\ntwo"},
                    EscapeCase{"Tab", "a\tb", "a\tb"},
                    EscapeCase{"OtherControls", "bell\x07 del\x7f esc\x1b", "bell del esc"},
                    EscapeCase{"Utf8", "Copernicus \u2013 0\u00b0 \U0001F315", "Copernicus \u2013 0\u00b0 \U0001F315"},
                    EscapeCase{"AllTogether", "a\\;,\n", "a\\\\\\;\\,\\n"}),
    [](const testing::TestParamInfo<EscapeCase>& info) { return std::string(info.param.name); });

// Octets a UTF-8 sequence has from its first octet; 0 for an octet that
// cannot start one.
int sequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  // 0xc0 and 0xc1 are left out because they could only begin overlong forms. 0x80 to 0xbf are
  // continuation octets, so a line that starts in the middle of a character is noticed.
  if (lead >= 0xc2 && lead < 0xe0) return 2;
  if (lead >= 0xe0 && lead < 0xf0) return 3;
  // Octets from 0xf5 on would lead beyond U+10FFFF, the last code point.
  if (lead >= 0xf0 && lead < 0xf5) return 4;
  return 0;
}

bool isWholeUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const int n = sequenceLength(static_cast<unsigned char>(text[i]));
    // The length is checked before the continuation octets are read, so a sequence cut off at the
    // end of a line gives false instead of a read past the end.
    if (n == 0 || i + static_cast<std::size_t>(n) > text.size()) return false;
    for (int k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]) & 0xc0) != 0x80) return false;
    i += static_cast<std::size_t>(n);
  }
  return true;
}

TEST(IcsWriter, LongUtf8Summaries_foldIntoWholeSequencesOf75OctetsAtMost) {
  // Characters of one to four octets behind ASCII lead-ins of every length
  // up to 4, so that the 75th octet falls on every octet of a sequence.
  const char* kCharacters[] = {"x", "\u00e9", "\u6708", "\U0001F315", "\u00b0\u6708\U0001F315a"};
  for (const char* character : kCharacters)
    for (std::size_t leadIn = 0; leadIn < 4; ++leadIn) {
      // Shifts the characters by zero to three octets. With a four-octet character the fold limit
      // thus falls at a different place in the sequence each time.
      std::string summary(leadIn, 'a');
      while (summary.size() < 400) summary += character;
      const std::string calendar = calendarOf({summarised(summary)});
      // Whatever the folds look like, joining the lines again must give back the summary
      // unchanged.
      EXPECT_EQ(valueOf(calendar, "SUMMARY"), summary) << summary;
      const std::vector<std::string> lines = physicalLines(calendar);
      std::size_t continuations = 0;
      for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        // The limit counts the leading space of a continuation line but not its CRLF, which
        // physicalLines has removed.
        EXPECT_LE(line.size(), 75u) << line;
        EXPECT_TRUE(isWholeUtf8(line)) << line;
        // Looks back at the line before the fold. A four-octet character that would end at octet
        // 76 moves on as a whole and leaves 72 octets behind.
        if (line.starts_with(' ')) {
          ++continuations;
          // Folded no earlier than needed: at most 3 octets of a sequence moved on.
          EXPECT_GE(lines[i - 1].size(), 72u) << lines[i - 1];
        }
      }
      // 400 / 75 is 5 in whole numbers. The name and at least 400 octets of text make 408 or more,
      // and a first line of 75 with four continuations of 74 holds only 371, so at least five
      // continuations are needed.
      EXPECT_GE(continuations, 400u / 75) << summary;
    }
}

// The name leaves room for 67 octets of text on the first line, and each continuation holds 74
// besides its space. So 67 fits on one line and 68 needs two; 67 + 74 fills two lines exactly, and
// one octet more opens a third.
TEST(IcsWriter, LineOf75Octets_isNotFolded) {
  // "SUMMARY:" is 8 octets.
  const struct {
    std::size_t summaryOctets;
    std::size_t lines;  // physical lines of the SUMMARY
  } kCases[] = {{66, 1}, {67, 1}, {68, 2}, {67 + 74, 2}, {67 + 75, 3}};
  for (const auto& c : kCases) {
    const std::string calendar = calendarOf({summarised(std::string(c.summaryOctets, 's'))});
    std::size_t summaryLines = 0;
    bool inSummary = false;
    for (const std::string& line : physicalLines(calendar)) {
      // A line with a leading space counts only while the lines before it belong to the summary,
      // so folds of another property are not added.
      inSummary = line.starts_with("SUMMARY:") || (inSummary && line.starts_with(' '));
      if (inSummary) ++summaryLines;
    }
    EXPECT_EQ(summaryLines, c.lines) << c.summaryOctets;
  }
}

// Everything but the key is the same in each call, so a difference between two results comes from
// the key.
std::string uidOf(const std::string& key) {
  CalendarEvent e = summarised("Sunrise");
  e.uidKey = key;
  return valueOf(calendarOf({e}), "UID");
}

TEST(IcsWriter, Uids_followTheKeyAlone) {
  const std::string key = "sunrise|Copernicus|9.62,-20.08|0|2027-01-15T21:00:00Z";
  // Has the same key but another start, summary and description, none of which may affect the UID.
  CalendarEvent other{utc(1992, 4, 12, 21, 0, 0), std::nullopt, "another summary", "and a description", key};
  EXPECT_EQ(valueOf(calendarOf({other}), "UID"), uidOf(key)) << "the key alone makes the UID";
  // Keys a feature's events tell apart by one character, or by order.
  const std::vector<std::string> keys = {
      key, "sunrise|Copernicus|9.62,-20.08|0|2027-01-15T21:00:01Z", "sunset|Copernicus|9.62,-20.08|0|2027-01-15T21:00:00Z",
      "sunrise|Copernicus|9.62,-20.07|0|2027-01-15T21:00:00Z", "sunrise|Copernicus|-20.08,9.62|0|2027-01-15T21:00:00Z",
      "sunrise|Copernicus|9.62,-20.08|1|2027-01-15T21:00:00Z", "", "a", "b", "ab", "ba"};
  std::vector<std::string> uids;
  for (const std::string& k : keys) {
    const std::string uid = uidOf(k);
    ASSERT_EQ(uid.size(), 16u + std::string_view("@lunarcalc").size()) << uid;
    // The first character that is not a lowercase hex digit must be the "@" at index 16, so the
    // digits before it are always padded to full width.
    EXPECT_EQ(uid.find_first_not_of("0123456789abcdef"), 16u) << uid;
    EXPECT_TRUE(uid.ends_with("@lunarcalc")) << uid;
    // Compares with every UID so far, so all pairs of keys are covered. "ab" and "ba" would
    // collide if the order of characters did not count.
    for (const std::string& seen : uids) EXPECT_NE(uid, seen) << k;
    uids.push_back(uid);
  }
}

struct BadEventCase {
  const char* name;
  CalendarEvent event;
  bool outOfRange;  // else an invalid argument
};

// The cases lie one step outside the limits where they can. In the third the start is valid, but
// the default end of start plus 60 seconds passes the last instant by 30 seconds. An end equal to
// the start is refused as an invalid argument, not as out of range.
TEST(IcsWriter, BadEvent_throwsAndLeavesNoPartOfIt) {
  const UtcSeconds start = utc(2027, 1, 15, 21, 0, 0);
  const BadEventCase kCases[] = {
      {"StartBeforeYear1", {kFirstUtc - Seconds{1}, std::nullopt, "s", "", "k"}, true},
      {"StartAfterYear9999", {kLastUtc + Seconds{1}, std::nullopt, "s", "", "k"}, true},
      {"DefaultEndAfterYear9999", {kLastUtc - Seconds{30}, std::nullopt, "s", "", "k"}, true},
      {"EndAfterYear9999", {start, kLastUtc + Seconds{1}, "s", "", "k"}, true},
      {"EndAtStart", {start, start, "s", "", "k"}, false},
      {"EndBeforeStart", {start, start - Seconds{1}, "s", "", "k"}, false},
  };
  for (const BadEventCase& c : kCases) {
    std::ostringstream out;
    IcsWriter writer(out, kProduct, kStamp);
    // The good event goes first and finish() follows the refusal. The output must then equal a
    // calendar of the good event alone, which shows that the refused one left no line behind and
    // that the writer can still be used.
    writer.event(summarised("good"));
    if (c.outOfRange)
      EXPECT_THROW(writer.event(c.event), std::out_of_range) << c.name;
    else
      EXPECT_THROW(writer.event(c.event), std::invalid_argument) << c.name;
    writer.finish();
    EXPECT_EQ(out.str(), calendarOf({summarised("good")})) << c.name;
  }
  std::ostringstream out;
  // The stamp is checked on construction, before any event is given.
  EXPECT_THROW(IcsWriter(out, kProduct, kFirstUtc - Seconds{1}), std::out_of_range) << "the stamp too";
}

// Starts lie one hour apart and the index serves as the key, so the events are distinct. Even
// 100000 hours are only about eleven years, far from the end of the calendar range.
void writeEvents(IcsWriter& w, int count) {
  for (int i = 0; i < count; ++i)
    w.event({utc(2027, 1, 1, 0, 0, 0) + Seconds{3600LL * i}, std::nullopt, "Sunrise over Copernicus", "", std::to_string(i)});
}

TEST(IcsWriter, ManyEvents_reachTheStreamInBlocksOf64KiB) {
  BlockBuffer buffer(false);
  std::ostream out(&buffer);
  IcsWriter writer(out, kProduct, kStamp);
  writeEvents(writer, 20);
  // One of these events takes about 187 octets, so twenty come to less than 4 KiB and nothing may
  // have reached the stream yet.
  EXPECT_TRUE(buffer.writes.empty()) << "a short calendar waits for its end";
  writeEvents(writer, 20000);
  writer.finish();
  ASSERT_GE(buffer.writes.size(), 2u);
  // Every write but the last must be a full block; the last carries only what is left at finish().
  for (std::size_t i = 0; i + 1 < buffer.writes.size(); ++i) EXPECT_GE(buffer.writes[i], 64 * 1024) << "write " << i;
  // 20020 events of about 187 octets make some 3.7 MB, which is fewer than 60 blocks of 64 KiB.
  // Writing each event by itself would go far beyond the bound.
  EXPECT_LT(buffer.writes.size(), 100u);
}

TEST(IcsWriter, RefusedWrite_throwsOutputError) {
  BlockBuffer buffer(true);
  std::ostream out(&buffer);
  IcsWriter writer(out, kProduct, kStamp);
  // Enough events for many blocks, so the refusal surfaces from event() long before the loop is
  // done.
  EXPECT_THROW(writeEvents(writer, 100000), OutputError);
  // A single attempt shows that the error is raised at the first refused block and not saved up
  // until the end.
  EXPECT_EQ(buffer.writes.size(), 1u) << "no event after the refusal";
  BlockBuffer shortCalendar(true);
  std::ostream shortOut(&shortCalendar);
  IcsWriter shortWriter(shortOut, kProduct, kStamp);
  // Three events stay in the writer's own buffer, so these calls succeed and the refusal can only
  // appear in finish().
  writeEvents(shortWriter, 3);
  EXPECT_THROW(shortWriter.finish(), OutputError);
}

// Python's icalendar package as an independent reader: its events as JSON
// text, each start as UTC wall time with a flag that it is UTC.
constexpr const char* kReadBack =
    "import datetime, icalendar, json\n"
    "cal = icalendar.Calendar.from_ical(open(\"cal.ics\", \"rb\").read())\n"
    "events = [{\"start\": e.decoded(\"dtstart\").replace(tzinfo=None).isoformat(),\n"
    "           \"utc\": e.decoded(\"dtstart\").utcoffset() == datetime.timedelta(0),\n"
    "           \"minutes\": (e.decoded(\"dtend\") - e.decoded(\"dtstart\")).total_seconds() / 60,\n"
    "           \"summary\": str(e[\"summary\"]), \"uid\": str(e[\"uid\"]),\n"
    "           \"description\": str(e.get(\"description\", \"\"))} for e in cal.walk(\"VEVENT\")]\n"
    "print(json.dumps({\"version\": str(cal[\"version\"]), \"prodid\": str(cal[\"prodid\"]), \"events\": events}))\n";

// The first interpreter that imports icalendar: the one on the path, else
// the system's, where Debian's package installs it.
std::string pythonWithIcalendar(const test::TempDir& dir, std::string& why) {
  for (const char* python : {"python3", "/usr/bin/python3"}) {
    // The import itself is the test: an interpreter that is present but lacks the package fails
    // here too, and the next one is tried.
    const test::CommandResult r = test::runCommand(dir.path(), std::string(python) + " -c 'import icalendar'");
    if (r.status == 0) return python;
    // Collects one reason per interpreter for the skip message. Without error output the exit
    // status stands in for it.
    why += std::string(python) + ": " + (r.err.empty() ? "exit status " + std::to_string(r.status) : r.err) + "\n";
  }
  return "";
}

TEST(IcsWriter, Calendar_readsBackThroughPythonsIcalendar) {
  test::TempDir dir;
  std::string why;
  const std::string python = pythonWithIcalendar(dir, why);
  if (python.empty()) GTEST_SKIP() << "no python3 that imports icalendar (tools/install-deps.sh installs it):\n" << why;

  // Combines characters that need escaping with characters of several octets, and the length of
  // 300 or more forces folds. The reader therefore has to undo both at once.
  std::string longSummary = "Sunrise over Mare Crisium; \u00b0\u2013\U0001F315, \\ \"west\" rim";
  while (longSummary.size() < 300) longSummary += " \u6708\u00e9";
  const std::vector<CalendarEvent> events = {
      {utc(2027, 1, 15, 21, 0, 0), std::nullopt, "Sunrise over Copernicus", "Sun altitude 0\u00b0\nfeature 9.62, -20.08",
       "sunrise|Copernicus|9.62,-20.08|0|2027-01-15T21:00:00Z"},
      {utc(2027, 2, 6, 15, 56, 7), utc(2027, 2, 6, 16, 26, 7), "First quarter", "", "phase|first quarter|2027-02-06"},
      {utc(2024, 2, 29, 23, 59, 59), std::nullopt, longSummary, "", "colongitude|358|2024-02-29"},
      {utc(1, 1, 1, 0, 0, 0), std::nullopt, "Year one", "", "year one"},
  };
  test::writeBytes(dir.path() / "cal.ics", calendarOf(events));
  // The script is passed to the shell in single quotes, so kReadBack must not contain one. It
  // opens cal.ics by its bare name, which is why the command is given the directory the file was
  // written to.
  const test::CommandResult r = test::runCommand(dir.path(), python + " -c '" + kReadBack + "'");
  ASSERT_EQ(r.status, 0) << r.err;
  const nlohmann::json parsed = nlohmann::json::parse(r.out);

  EXPECT_EQ(parsed["version"], "2.0");
  EXPECT_EQ(parsed["prodid"], kProduct);
  const char* kStarts[] = {"2027-01-15T21:00:00", "2027-02-06T15:56:07", "2024-02-29T23:59:59", "0001-01-01T00:00:00"};
  // Events without an end read back as one minute long. The second keeps its own end, from
  // 15:56:07 to 16:26:07, which is 30 minutes.
  const double kMinutes[] = {1, 30, 1, 1};
  // Must hold before the loop, which uses one index for the events read back, the originals and
  // both tables.
  ASSERT_EQ(parsed["events"].size(), events.size()) << r.out;
  for (std::size_t i = 0; i < events.size(); ++i) {
    const nlohmann::json& e = parsed["events"][i];
    EXPECT_EQ(e["start"], kStarts[i]) << i;
    EXPECT_EQ(e["utc"], true) << i;
    EXPECT_EQ(e["minutes"], kMinutes[i]) << i;
    // Compared with the original text, not the escaped one, since the reader undoes escapes and
    // folds. The line feed in the first description has to come back as a line feed.
    EXPECT_EQ(e["summary"], events[i].summary) << i;
    EXPECT_EQ(e["description"], events[i].description) << i;
    EXPECT_EQ(e["uid"], uidOf(events[i].uidKey)) << i;
  }
}

}  // namespace
}  // namespace lc
