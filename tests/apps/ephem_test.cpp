// The planning tool run as a program: its rows against the interactive
// program's panel and phase list for the same instants, its events against
// its own tables, its output formats through standard parsers, and its
// refusal of bad arguments.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/calendar.h"
#include "classic/engine.h"
#include "core/numbers.h"
#include "classic/sun_altitude.h"
#include "output/record_writer.h"
#include "core/clock.h"
#include "core/text_format.h"
#include "support/run_command.h"

namespace lc {
namespace {

using nlohmann::json;

class EphemTool : public testing::Test {
 protected:
  // The body runs after dir has been constructed, so the path exists by now. The -5 is the zone a
  // run without --zone falls back to, and several tests below lean on it by leaving --zone out.
  EphemTool() { test::writeBytes(dir.path() / "MARELO.DAT", "-5,\"Boston\"\r\n"); }

  // LUNARCALC_EPHEM is a string literal joined to its neighbours when compiled, and the single
  // quotes keep a path with blanks in one piece. args goes to the shell as written, so callers
  // quote their own values and can use substitutions such as $(printf ...).
  test::CommandResult ephem(const std::string& args) { return test::runCommand(dir.path(), "'" LUNARCALC_EPHEM "' " + args); }
  // args must not carry a --format of its own. A nonzero exit is recorded but does not stop the
  // helper; if the output then is not JSON, json::parse throws and Googletest fails the test with
  // that.
  json ephemJson(const std::string& args) {
    const test::CommandResult r = ephem(args + " --format json");
    EXPECT_EQ(r.status, 0) << r.err;
    return json::parse(r.out);
  }
  // The interactive program's screen after the key script, as 30 text lines.
  std::vector<std::string> programScreen(const std::string& keys) {
    // keys.txt and screen.txt are overwritten on each call, so a test may call this in a loop;
    // only the returned lines outlive the next call.
    test::writeBytes(dir.path() / "keys.txt", keys);
    // The fixed --clock keeps the machine's own time out of the result; the instant under test
    // comes from the keys.
    const test::CommandResult r = test::runCommand(
        dir.path(), "'" LUNARCALC_HEADLESS "' --clock \"12-22-2026 21:30:00\" --keys keys.txt --text screen.txt");
    EXPECT_EQ(r.status, 0) << r.err;
    std::vector<std::string> lines;
    std::istringstream in(test::readBytes(dir.path() / "screen.txt"));
    // getline yields no extra empty string after a final newline, so 30 terminated lines give
    // exactly 30 entries.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  test::TempDir dir;
};

// One instant in two notations: the typed form may use slashes or dashes and may leave the seconds
// out, while the tool's form is spelled out as MM-DD-YYYY HH:MM:SS.
struct Instant {
  const char* typedDate;  // as typed into F2
  const char* typedTime;
  const char* from;       // the same instant for the tool
};
const Instant kInstants[] = {
    {"04/12/1992", "21:00", "04-12-1992 21:00:00"},
    {"01-01-2000", "12:00:00", "01-01-2000 12:00:00"},
    {"12/22/2026", "06:30", "12-22-2026 06:30:00"},
    {"02/29/2024", "23:59:59", "02-29-2024 23:59:59"},
};

// Builds the key script, for the first instant: " " pass F2 "04/12/1992" Enter "21:00" Enter
// pass:2. It ends without a trailing blank, so a caller that appends more keys starts with one, as
// in " F5 pass:5000".
std::string enterInstant(const Instant& i) {
  return std::string("\" \" pass F2 \"") + i.typedDate + "\" Enter \"" + i.typedTime + "\" Enter pass:2";
}

// Neither side is told a zone: the tool takes it from MARELO.DAT in the directory where the
// interactive program runs as well. The numbers from the tool's JSON are put through the same
// formatTemplate patterns as the panel lines, so a difference in value shows up as a difference in
// text.
TEST_F(EphemTool, TableRows_agreeWithTheProgramsPanel) {
  for (const Instant& instant : kInstants) {
    const auto screen = programScreen(enterInstant(instant));
    ASSERT_EQ(screen.size(), 30u);
    const json rows = ephemJson(std::string("table --model classic --from \"") + instant.from + "\" --count 1 --step 01:00:00");
    ASSERT_EQ(rows.size(), 1u);
    const json& row = rows[0];
    const std::string degree = "\u00b0";
    // Read back as a single because the percentage below has to start from the same
    // single-precision value; a double parsed from the short decimal text could round differently.
    const float fraction = row["illuminatedFraction"].get<float>();
    const std::string julian = "UT Julian Date:" + formatTemplate(" #######.###", {row["julianDay"].get<double>()});
    const std::string colongitude =
        "      Selenographic colongtitude: " + formatTemplate("####.####", {double(row["colongitude"].get<float>())}) + degree;
    // The product is formed in double, then narrowed to single, then widened for formatting.
    // Dropping the narrowing could change the last printed digit when the value lies near a
    // rounding boundary.
    const std::string percent = "Illuminated fraction of the Moon: " +
                                formatTemplate(" ###.### percent", {double(static_cast<float>(100.0 * fraction))});
    // Only as many characters as the expected text has are compared, so whatever else the panel
    // shows further right on these rows does not matter.
    EXPECT_EQ(screen[3].substr(0, julian.size()), julian) << instant.from;
    EXPECT_EQ(screen[7].substr(0, colongitude.size()), colongitude) << instant.from;
    EXPECT_EQ(screen[8].substr(0, percent.size()), percent) << instant.from;
  }
}

// The phases command gets no --count here, so the twelve records also pin its default. Each one is
// laid out again as the F5 list prints it and compared with screen rows 13 to 24, counted from
// zero.
TEST_F(EphemTool, Phases_areTheListF5Prints) {
  const Instant& instant = kInstants[0];
  const auto screen = programScreen(enterInstant(instant) + " F5 pass:5000");
  const json phases = ephemJson(std::string("phases --model classic --from \"") + instant.from + "\"");
  ASSERT_EQ(phases.size(), 12u);
  for (std::size_t i = 0; i < 12; ++i) {
    const json& p = phases[i];
    std::string name = p["phase"].get<std::string>();
    // Right-aligns the name in 13 columns: one of 9 letters gets 4 blanks in front. A name longer
    // than 13 would make the unsigned subtraction wrap around and insert throw.
    name.insert(0, 13 - name.size(), ' ');
    std::string line = "  " + name + ":  " + p["printedDate"].get<std::string>();
    // Two blanks, 13 for the name and 3 for the colon and its blanks make 18 columns, so the date
    // has 20 columns before "at" starts at column 38.
    line.resize(38, ' ');
    line += "at " + std::to_string(p["printedHour"].get<int>()) + "h";
    EXPECT_EQ(screen[13 + i].substr(0, line.size()), line) << "line " << i + 1;
  }
}

// Checks the events against the table command: each event's time is fed back as --from, and the
// table must show the colongitude that was searched for. Zone 0 is given to both commands so that
// the printed times mean the same instant.
TEST_F(EphemTool, ColongitudeEvents_reachTheValueAboutALunationApart) {
  const json events = ephemJson("events --model classic --from \"12-01-2026 00:00:00\" --zone 0 --count 4 --colongitude 358");
  ASSERT_EQ(events.size(), 4u);
  for (std::size_t i = 0; i < events.size(); ++i) {
    // Events print hours and minutes only, while --from wants seconds too, hence the added ":00".
    const std::string at = events[i]["date"].get<std::string>() + " " + events[i]["time"].get<std::string>() + ":00";
    const json row = ephemJson("table --model classic --from \"" + at + "\" --zone 0 --count 1 --step 00:01:00")[0];
    // Within the half minute the time is rounded to (0.0042 degree) and the
    // engine's own single-precision steps, about 0.01 degree here.
    EXPECT_NEAR(row["colongitude"].get<double>(), 358.0, 0.025) << at;
  }
  // A synodic month of about 29.5 days between them, in the tool's own days.
  for (std::size_t i = 1; i < events.size(); ++i) {
    // Both dates are taken at midnight, so the difference is a whole number of days and can be off
    // from the true gap by just under one. The tolerance of 1.5 accepts 28 to 31 days, which
    // leaves room for that and for the uneven length of lunations.
    const double a = ephemJson("table --model classic --from \"" + events[i - 1]["date"].get<std::string>() + " 00:00:00\" --zone 0 --count 1 --step 01:00:00")[0]["julianDay"];
    const double b = ephemJson("table --model classic --from \"" + events[i]["date"].get<std::string>() + " 00:00:00\" --zone 0 --count 1 --step 01:00:00")[0]["julianDay"];
    EXPECT_NEAR(b - a, 29.5, 1.5);
  }
}

// Uses starting dates near both ends of the calendar. Counting a fall back across the target as a
// new event would give a gap far below 28 days, and missing a lunation would give one near 59, so
// the two bounds catch both mistakes.
TEST_F(EphemTool, ColongitudeEvents_onceALunationWhereTheEngineSteps) {
  // Near the ends of the calendar the engine's colongitude moves in coarse
  // single-precision steps and falls back across the target once or twice
  // after reaching it; each reaching is still one event.
  struct Case {
    const char* from;
    const char* colongitude;
  };
  for (const Case& c : {Case{"09-01-0001 00:00:00", "0"}, Case{"07-15-0001 00:00:00", "90"},
                        Case{"12-10-4000 00:00:00", "0"}, Case{"12-15-7000 00:00:00", "0"},
                        Case{"03-20-8000 00:00:00", "90"}}) {
    const json events =
        ephemJson(std::string("events --model classic --from \"") + c.from + "\" --zone 0 --count 3 --colongitude " + c.colongitude);
    ASSERT_EQ(events.size(), 3u) << c.from;
    for (std::size_t i = 1; i < events.size(); ++i) {
      CivilTime a, b;
      ASSERT_TRUE(parseCivilTime(events[i - 1]["date"], events[i - 1]["time"].get<std::string>() + ":00", a));
      ASSERT_TRUE(parseCivilTime(events[i]["date"], events[i]["time"].get<std::string>() + ":00", b));
      // The division by 86400.0 is done in floating point, so the part of a day is kept and the
      // limits apply to the real gap rather than to a truncated one.
      const double days = (secondsSinceEpoch(b) - secondsSinceEpoch(a)) / 86400.0;
      EXPECT_GT(days, 28.0) << c.from << " event " << i + 1;
      EXPECT_LT(days, 31.0) << c.from << " event " << i + 1;
    }
  }
}

// Looks at the Sun's altitude an hour before, at and an hour after each event. Asking for below,
// near and above in that order also proves the direction: a sunset through the same altitude would
// fail the first and last checks.
TEST_F(EphemTool, SunriseEvents_findTheAltitudeRisingThroughTheValue) {
  struct Case {
    const char* feature;
    double altitude;
  };
  for (const Case& c : {Case{"9.6,-20.1", 0.0}, Case{"-43.3,-11.4", 5.0}}) {
    // An altitude of zero adds no option, so the first case also tests that zero is the default;
    // the second passes "--altitude 5.000000".
    const std::string altitudeArg = c.altitude != 0 ? " --altitude " + std::to_string(c.altitude) : "";
    const json events = ephemJson(std::string("events --model classic --from \"12-01-2026 00:00:00\" --zone 0 --count 2 --feature ") +
                                  c.feature + altitudeArg);
    ASSERT_EQ(events.size(), 2u);
    for (const json& e : events) {
      const std::string date = e["date"].get<std::string>(), time = e["time"].get<std::string>() + ":00";
      CivilTime event;
      ASSERT_TRUE(parseCivilTime(date, time, event));
      // The hour is taken off in seconds and turned back into a date, so an event shortly after
      // midnight gets the previous day, month or year as it should.
      const CivilTime hourBefore = civilTimeAt(secondsSinceEpoch(event) - 3600);
      // An hour before the event, at it, an hour after it.
      const json rows = ephemJson("table --model classic --from \"" + dateTextOf(hourBefore) + " " + timeTextOf(hourBefore) +
                                  "\" --zone 0 --count 3 --step 01:00:00 --feature " + c.feature);
      ASSERT_EQ(rows.size(), 3u);
      EXPECT_LT(rows[0]["sunAltitude"].get<double>(), c.altitude) << date << " " << time;
      // The Sun's altitude on the Moon changes by about half a degree an hour at most, so 0.02
      // covers the rounding of the event to a minute and is still far smaller than the change to
      // the neighbouring rows.
      EXPECT_NEAR(rows[1]["sunAltitude"].get<double>(), c.altitude, 0.02) << date << " " << time;
      EXPECT_GT(rows[2]["sunAltitude"].get<double>(), c.altitude) << date << " " << time;
    }
  }
}

// Runs the same command once as CSV and once as JSON and compares the records after independent
// parsers have read them, for one command of each kind.
TEST_F(EphemTool, CsvAndJson_carryTheSameRecordsThroughStandardParsers) {
  for (const char* args : {"table --model classic --from \"04-12-1992 21:00:00\" --count 5 --step 06:00:00 --feature 10,-20",
                           "phases --model classic --from \"04-12-1992 21:00:00\" --count 4",
                           "events --model classic --from \"04-12-1992 21:00:00\" --count 2 --colongitude 358"}) {
    const test::CommandResult csv = ephem(std::string(args) + " --format csv");
    ASSERT_EQ(csv.status, 0) << csv.err;
    EXPECT_NE(csv.out.find("\r\n"), std::string::npos);  // RFC 4180 line ends
    test::writeBytes(dir.path() / "out.csv", csv.out);
    // Python's csv module as the standard CSV reader; its records as JSON text.
    const test::CommandResult parsed = test::runCommand(
        dir.path(), "python3 -c 'import csv, json, sys; print(json.dumps(list(csv.DictReader(open(\"out.csv\", newline=\"\")))))'");
    ASSERT_EQ(parsed.status, 0) << parsed.err;
    const json fromCsv = json::parse(parsed.out);
    const json fromJson = ephemJson(args);
    ASSERT_EQ(fromCsv.size(), fromJson.size()) << args;
    for (std::size_t i = 0; i < fromJson.size(); ++i)
      for (const auto& [key, value] : fromJson[i].items()) {
        // DictReader returns text for each field, numbers included. Both sides are then converted
        // from decimal text to the nearest double, so an exact comparison is right and no
        // tolerance is needed.
        const std::string text = fromCsv[i][key].get<std::string>();
        if (value.is_string())
          EXPECT_EQ(text, value.get<std::string>()) << args << " " << key;
        else
          EXPECT_EQ(std::stod(text), value.get<double>()) << args << " " << key;
      }
  }
}

// Leaves out --format, so it also pins CSV as the default. The comma after 22.159424 belongs to
// the expected text: without it, a value printed with surplus digits would still match.
TEST_F(EphemTool, TableOfSinglePrecisionFields_roundTripsEachValue) {
  const test::CommandResult r = ephem("table --model classic --from \"04-12-1992 00:00:00\" --zone 0 --count 1 --step 01:00:00");
  ASSERT_EQ(r.status, 0);
  // The fewest digits that read back as the same single, or double for the Julian date.
  EXPECT_NE(r.out.find("04-12-1992,00:00:00,2448724.505941358,22.159424,"), std::string::npos) << r.out;
}

// One long table and how to recompute it. zone, withFeature and the coordinates repeat what args
// says and must be changed together with it, since the test hands them to the engine without
// parsing args.
struct TableNumbersCase {
  const char* name;
  const char* args;  // a long table, without --format
  const char* format;
  float zone;
  bool withFeature;
  float latitudeDeg, longitudeDeg;
};
// Googletest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// struct. Without it a failing case would be printed as raw bytes.
void PrintTo(const TableNumbersCase& c, std::ostream* os) { *os << c.name; }

// Every row's fields by key, numbers as the digits printed. The tables hold
// no quoted texts, so a comma always ends a field.
using RawRow = std::map<std::string, std::string>;

// An empty part at the very end is dropped: "a\nb\n" gives "a" and "b". csvRows depends on this
// for the final line end, but a row whose last field is empty would come out one value short.
std::vector<std::string> splitAt(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::istringstream in(text);
  for (std::string part; std::getline(in, part, separator);) parts.push_back(part);
  return parts;
}

// Splits by hand instead of using a parser because the printed digits themselves are under test,
// and a number once converted no longer shows how it was written.
std::vector<RawRow> csvRows(const std::string& out) {
  std::vector<std::string> lines = splitAt(out, '\n');
  // Relies on lines ending in \r\n; with bare \n this would cut the last digit of each row.
  // pop_back on an empty string is undefined, so the output must not hold wholly empty lines
  // either.
  for (std::string& line : lines) line.pop_back();  // the \r
  const std::vector<std::string> keys = splitAt(lines.at(0), ',');
  std::vector<RawRow> rows;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::vector<std::string> values = splitAt(lines[i], ',');
    RawRow row;
    // at() throws if a row has fewer values than the header has keys, so a short row fails the
    // test instead of leaving a key out.
    for (std::size_t k = 0; k < keys.size(); ++k) row[keys[k]] = values.at(k);
    rows.push_back(row);
  }
  return rows;
}

// Expects one object per line, without nesting and without commas inside texts. Like csvRows it
// keeps the digits as printed, so both formats go through the same checks.
std::vector<RawRow> jsonRows(const std::string& out) {
  std::vector<RawRow> rows;
  for (std::string line : splitAt(out, '\n')) {
    if (line.empty() || line[0] != '{') continue;  // the brackets of the array
    // Takes what lies between the braces; searching for the closing one from the right also drops
    // the comma that separates it from the next object.
    line = line.substr(1, line.rfind('}') - 1);
    RawRow row;
    for (const std::string& member : splitAt(line, ',')) {
      // The first colon ends the key, and later ones belong to the value. For "time":"21:00:00"
      // the colon is at index 6, so the key is the 4 characters from index 1, and the value loses
      // its quotes to become 21:00:00.
      const auto colon = member.find(':');
      std::string value = member.substr(colon + 1);
      if (value.starts_with('"')) value = value.substr(1, value.size() - 2);
      row[member.substr(1, colon - 2)] = value;
    }
    rows.push_back(row);
  }
  return rows;
}

// Joins the fixture's helpers with a case parameter, so the same body runs for each entry listed
// in INSTANTIATE_TEST_SUITE_P.
class EphemTableNumbers : public EphemTool, public testing::WithParamInterface<TableNumbersCase> {};

// Parses the digits as a single and compares it bit for bit with the engine's.
void expectSingle(const std::string& text, float engine, const std::string& where) {
  float back = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), back);
  // from_chars stops at the first character it cannot use, so the end pointer is checked too;
  // otherwise "1.5x" would pass as 1.5.
  EXPECT_TRUE(ec == std::errc() && end == text.data() + text.size()) << where << ": " << text;
  // Comparing bits rather than values also tells 0 from -0, which == would call equal.
  EXPECT_EQ(std::bit_cast<std::uint32_t>(back), std::bit_cast<std::uint32_t>(engine)) << where << ": " << text;
  const std::string mantissa = text.substr(0, text.find('e'));
  const auto digits = std::count_if(mantissa.begin(), mantissa.end(), [](char c) { return c >= '0' && c <= '9'; });
  const auto leadingZeros = mantissa.find_first_of("123456789") - mantissa.find_first_of("0123456789");
  // Nine significant digits are enough to identify any single, so a longer text would mean the
  // value had been printed as a double. The exponent was cut off above so that its digits do not
  // count.
  EXPECT_LE(digits - static_cast<long>(leadingZeros), 9) << where << ": " << text;
}

// Evaluates the engine in this process for the date and time printed in each row and compares the
// fields with it. Because the row's own time is used, a wrong step would go unnoticed here;
// EphemTableBytes checks the sequence of times.
TEST_P(EphemTableNumbers, EveryNumber_readsBackAsTheEnginesValue) {
  const TableNumbersCase& c = GetParam();
  const test::CommandResult r = ephem(std::string(c.args) + " --format " + c.format);
  ASSERT_EQ(r.status, 0) << r.err;
  // This local hides the json type alias inside the test, which is why the parser is written out
  // as nlohmann::json below.
  const bool json = std::string(c.format) == "json";
  const std::vector<RawRow> rows = json ? jsonRows(r.out) : csvRows(r.out);
  // Guards the loop: with an empty or badly split output it would run over nothing and pass.
  ASSERT_GT(rows.size(), 1000u);
  if (json) {
    EXPECT_EQ(nlohmann::json::parse(r.out).size(), rows.size());  // a standard parser reads the same rows
  }
  for (const RawRow& row : rows) {
    const std::string date = row.at("date"), time = row.at("time"), where = date + " " + time;
    const Evaluation v = evaluate(CivilInstant{date, time, c.zone});
    double julianDay = 0;
    const std::string& jd = row.at("julianDay");
    std::from_chars(jd.data(), jd.data() + jd.size(), julianDay);
    // The Julian date is a double and must match exactly. If the text could not be parsed,
    // julianDay keeps its 0 and the comparison fails.
    EXPECT_EQ(julianDay, v.julianDay) << where << ": " << jd;
    expectSingle(row.at("colongitude"), v.colongitude, where + " colongitude");
    // The engine holds this angle in radians. The conversion to degrees comes first and the
    // narrowing to single last, in the same order as rowsOneByOne uses for its expected text.
    expectSingle(row.at("subsolarLatitude"), static_cast<float>(v.subsolarLatitude / kDegToRad), where + " latitude");
    expectSingle(row.at("illuminatedFraction"), v.illuminatedFraction, where + " fraction");
    expectSingle(row.at("phaseMeasure"), v.phaseMeasure, where + " phase");
    if (c.withFeature)
      expectSingle(row.at("sunAltitude"), sunAltitudeDeg(v, c.latitudeDeg, c.longitudeDeg), where + " altitude");
    if (testing::Test::HasFailure()) break;  // one row's report is enough
  }
}

// 20000 minutes are almost 14 days, so the table runs through February 29 of a leap year and into
// March.
constexpr const char* kMinuteTable =
    "table --model classic --from \"02-28-2024 18:00:00\" --count 20000 --step 00:01:00 --zone -5 --feature 9.6,-20.1";
// The daily steps keep to 21:00, so the last row falls on 12-31-9999 itself, about 2040 rows in.
// The zone of 5.5 brings a half hour into the conversion to universal time.
constexpr const char* kDayTable = "table --model classic --from \"06-01-9994 21:00:00\" --to \"12-31-9999 23:59:59\" --step 24:00:00 --zone 5.5";
// The name of each case becomes part of the test's name, so names must be unique and hold only
// characters Googletest accepts there.
INSTANTIATE_TEST_SUITE_P(
    Tables, EphemTableNumbers,
    testing::Values(TableNumbersCase{"MinutesCsv", kMinuteTable, "csv", -5, true, 9.6f, -20.1f},
                    TableNumbersCase{"MinutesJson", kMinuteTable, "json", -5, true, 9.6f, -20.1f},
                    TableNumbersCase{"DaysToTheCalendarEndCsv", kDayTable, "csv", 5.5, false, 0, 0},
                    TableNumbersCase{"DaysToTheCalendarEndJson", kDayTable, "json", 5.5, false, 0, 0}),
    [](const testing::TestParamInfo<TableNumbersCase>& info) { return std::string(info.param.name); });

// from, stepSeconds, zone and the feature repeat what args says, in the form the expected table is
// computed from, and have to be kept in step with it by hand.
struct TableBytesCase {
  const char* name;
  const char* args;  // a table of several chunks of rows, without --format
  const char* format;
  const char* from;
  long long stepSeconds;
  float zone;
  bool withFeature;
  float latitudeDeg, longitudeDeg;
  long rows;  // counted apart from the tool: --count, --to or the calendar's end
};
void PrintTo(const TableBytesCase& c, std::ostream* os) { *os << c.name; }

class EphemTableBytes : public EphemTool, public testing::WithParamInterface<TableBytesCase> {};

// The table as one writer writes it with the engine's rows one by one, row i
// at --from + i steps.
std::string rowsOneByOne(const TableBytesCase& c) {
  std::vector<std::string> keys = {"date",     "time", "julianDay", "colongitude", "subsolarLatitude", "illuminatedFraction",
                                   "phaseMeasure"};
  if (c.withFeature) keys.push_back("sunAltitude");
  std::ostringstream out;
  RecordWriter writer(out, std::string(c.format) == "json" ? RecordFormat::Json : RecordFormat::Csv, keys);
  CivilTime from;
  // The date takes the first 10 characters; the time starts at index 11, just past the blank.
  EXPECT_TRUE(parseCivilTime(std::string(c.from).substr(0, 10), std::string(c.from).substr(11), from));
  for (long i = 0; i < c.rows; ++i) {
    // Each time is counted from the start rather than from the row before, so row 100 does not
    // depend on how row 99 was rounded or written.
    const CivilTime t = civilTimeAt(secondsSinceEpoch(from) + i * c.stepSeconds);
    const std::string date = dateTextOf(t), time = timeTextOf(t);
    const Evaluation v = evaluate(CivilInstant{date, time, c.zone});
    writer.text(date);
    writer.text(time);
    writer.number(v.julianDay);
    writer.number(v.colongitude);
    writer.number(static_cast<float>(v.subsolarLatitude / kDegToRad));
    writer.number(v.illuminatedFraction);
    writer.number(v.phaseMeasure);
    if (c.withFeature) writer.number(sunAltitudeDeg(v, c.latitudeDeg, c.longitudeDeg));
    writer.endRecord();
  }
  writer.finish();
  return out.str();
}

// Compares complete outputs byte for byte, which covers header, line ends, row order and the seams
// between chunks as well as the numbers.
TEST_P(EphemTableBytes, Table_isTheEnginesRowsOneByOneInOrder) {
  const TableBytesCase& c = GetParam();
  const test::CommandResult r = ephem(std::string(c.args) + " --format " + c.format);
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string expected = rowsOneByOne(c);
  // The form with four iterators stops at the end of the shorter text, so outputs of different
  // length are handled. The position it finds is valid in both, which keeps the substr calls below
  // from throwing.
  const auto differ = std::mismatch(r.out.begin(), r.out.end(), expected.begin(), expected.end());
  const auto at = static_cast<std::size_t>(differ.first - r.out.begin());
  EXPECT_EQ(r.out.size(), expected.size());
  // Reaching the end of the output only proves that it is a prefix of the expected text; the size
  // check before it rules out missing rows. Reporting 80 bytes from the first difference avoids
  // dumping two tables of many thousand rows.
  EXPECT_EQ(at, r.out.size()) << "first difference at byte " << at << ": \"" << r.out.substr(at, 80) << "\" instead of \""
                              << expected.substr(at, 80) << "\"";
}

constexpr const char* kMinutesOfSeveralChunks =
    "table --model classic --from \"02-28-2024 18:00:00\" --count 20000 --step 00:01:00 --zone -5 --feature 9.6,-20.1";
// Asks for 100000 rows where the calendar has room for 14400: four hours of 3600 seconds, from
// 20:00:00 to 23:59:59 inclusive.
constexpr const char* kSecondsToTheCalendarEnd =
    "table --model classic --from \"12-31-9999 20:00:00\" --count 100000 --step 00:00:01 --zone 0";
// The step of 07:13:29 is 26009 seconds and does not divide a day, so the times drift through the
// clock. The span is 342183169 seconds, which holds 13156 whole steps; with the starting row that
// makes 13157 rows, the last one 8765 seconds before --to.
constexpr const char* kOddStepsUpToTo =
    "table --model classic --from \"02-27-1600 13:07:11\" --to \"01-01-1611 00:00:00\" --step 07:13:29 --zone 3 --feature -45,100";
INSTANTIATE_TEST_SUITE_P(
    Tables, EphemTableBytes,
    testing::Values(
        TableBytesCase{"MinutesCsv", kMinutesOfSeveralChunks, "csv", "02-28-2024 18:00:00", 60, -5, true, 9.6f, -20.1f, 20000},
        TableBytesCase{"MinutesJson", kMinutesOfSeveralChunks, "json", "02-28-2024 18:00:00", 60, -5, true, 9.6f, -20.1f, 20000},
        TableBytesCase{"SecondsToTheCalendarEndCsv", kSecondsToTheCalendarEnd, "csv", "12-31-9999 20:00:00", 1, 0, false, 0, 0,
                       14400},
        TableBytesCase{"SecondsToTheCalendarEndJson", kSecondsToTheCalendarEnd, "json", "12-31-9999 20:00:00", 1, 0, false, 0,
                       0, 14400},
        TableBytesCase{"OddStepsUpToToCsv", kOddStepsUpToTo, "csv", "02-27-1600 13:07:11", 26009, 3, true, -45, 100, 13157},
        TableBytesCase{"OddStepsUpToToJson", kOddStepsUpToTo, "json", "02-27-1600 13:07:11", 26009, 3, true, -45, 100, 13157}),
    [](const testing::TestParamInfo<TableBytesCase>& info) { return std::string(info.param.name); });

// Status 2 stands for refused arguments, as against 1 for output that cannot be written. Empty
// standard output shows that the refusal comes before the header or the opening bracket is
// written.
TEST_F(EphemTool, BadArguments_exitTwoWithOneLineAndNoOutput) {
  struct Case {
    const char* args;
    const char* names;  // the message names what is wrong
  };
  // Apart from the unknown command at the end, each entry is a usable command with one thing wrong
  // or left out, so the word looked for can only come from that. Several sit right at a limit:
  // 24:00:00 is one second past the last time of a day, and a colongitude of 360 is refused
  // because the range is half open.
  const Case cases[] = {
      {"table --model classic --from \"02-30-2024 00:00:00\" --count 2 --step 01:00:00", "date"},
      {"table --model classic --from \"02-28-2024 24:00:00\" --count 2 --step 01:00:00", "time"},
      {"table --model classic --from \"02-28-2024\" --count 2 --step 01:00:00", "time"},
      {"table --model classic --from \"02-28-2024 00:00:00\" --count 2 --step 00:00:00", "zero"},
      {"table --model classic --from \"02-28-2024 00:00:00\" --count 2 --step 1:00", "--step"},
      {"table --model classic --from \"02-28-2024 00:00:00\" --to \"02-27-2024 00:00:00\" --step 01:00:00", "before"},
      {"table --model classic --from \"02-28-2024 00:00:00\" --step 01:00:00", "--to or --count"},
      {"table --model classic --from \"02-28-2024 00:00:00\" --count 2 --step 01:00:00 --zone 13", "--zone"},
      {"table --model classic --from \"02-28-2024 00:00:00\" --count 2 --step 01:00:00 --zone -13", "--zone"},
      {"table --model classic --from \"02-28-2024 00:00:00\" --count 2 --step 01:00:00 --zone east", "--zone"},
      {"table --model classic --from \"02-28-2024 00:00:00\" --count 2 --step 01:00:00 --feature 91,0", "latitude"},
      {"table --model classic --from \"02-28-2024 00:00:00\" --count 2 --step 01:00:00 --feature 0,-180.5", "longitude"},
      {"table --model classic --from \"02-28-2024 00:00:00\" --count 2 --step 01:00:00 --format xml", "--format"},
      {"phases --model classic --from \"13-01-2024 00:00:00\"", "date"},
      {"phases --model classic --from \"12-01-2024 00:00:00\" --count 0", "--count"},
      {"events --model classic --from \"12-01-2024 00:00:00\" --count 2", "--colongitude or --feature"},
      {"events --model classic --from \"12-01-2024 00:00:00\" --count 2 --colongitude 360", "--colongitude: 360 is outside 0 <= C < 360"},
      {"events --model classic --from \"12-01-2024 00:00:00\" --count 2 --feature 0,0 --altitude 95", "--altitude"},
      {"events --model classic --from \"12-01-2024 00:00:00\" --count 2 --altitude 5 --colongitude 3", "altitude"},
      {"orbit --model classic --from \"12-01-2024 00:00:00\"", "orbit"},
  };
  for (const Case& c : cases) {
    const test::CommandResult r = ephem(c.args);
    EXPECT_EQ(r.status, 2) << c.args;
    EXPECT_EQ(r.out, "") << c.args;
    EXPECT_NE(r.err.find(c.names), std::string::npos) << c.args << ": " << r.err;
    // Counting line ends rather than comparing the text leaves the wording free while still ruling
    // out a usage text or a second message.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.args << ": " << r.err;
  }
}

TEST_F(EphemTool, UnwritableOutput_exitsOneWithOneLine) {
  // A full device refuses every write; the long table must stop at the first
  // refusal rather than compute its million rows.
  for (const char* args : {"table --model classic --from \"04-12-1992 21:00:00\" --count 3 --step 06:00:00",
                           "table --model classic --from \"04-12-1992 21:00:00\" --count 1000000 --step 00:01:00 --format json",
                           "phases --model classic --from \"04-12-1992 21:00:00\" --count 2",
                           "events --model classic --from \"04-12-1992 21:00:00\" --count 1 --colongitude 358"}) {
    // The redirection inside the parentheses gives the tool /dev/full as its standard output,
    // while its message still arrives in r.err.
    const test::CommandResult r =
        test::runCommand(dir.path(), "( '" LUNARCALC_EPHEM "' " + std::string(args) + " >/dev/full )");
    EXPECT_EQ(r.status, 1) << args;
    EXPECT_NE(r.err.find("cannot write the output"), std::string::npos) << args << ": " << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << args << ": " << r.err;
  }
}

// Compares a run without --zone with one that names the file's zone; the dates must be identical,
// not merely close. With the file gone the default is zone 0.
TEST_F(EphemTool, Zone_defaultsToTheSettingsFileHere) {
  const json here = ephemJson("table --model classic --from \"04-12-1992 21:00:00\" --count 1 --step 01:00:00");
  const json boston = ephemJson("table --model classic --from \"04-12-1992 21:00:00\" --count 1 --step 01:00:00 --zone -5");
  EXPECT_EQ(here[0]["julianDay"], boston[0]["julianDay"]);
  std::filesystem::remove(dir.path() / "MARELO.DAT");
  const json greenwich = ephemJson("table --model classic --from \"04-12-1992 21:00:00\" --count 1 --step 01:00:00");
  // At zone -5 the same clock time is five hours later in universal time, so Boston's Julian date
  // is the larger by 5/24, about 0.208 of a day.
  EXPECT_NEAR(boston[0]["julianDay"].get<double>() - greenwich[0]["julianDay"].get<double>(), 5.0 / 24, 1e-6);
}

// A zone from the settings file must pass the same limits as one from --zone, and the message has
// to name the file, since the user typed no zone that could be at fault.
TEST_F(EphemTool, SettingsFileZoneOutOfRange_exitsTwoNamingTheFile) {
  struct Case {
    const char* name;
    std::string zone;   // as MARELO.DAT holds it
    const char* model;
  };
  // The limits depend on the model: 13 is already too much for classic. 12345678901 does not fit a
  // 32-bit int, and 400 nines exceed even the largest double, about 1.8e308, so the range check
  // has to hold for values that overflow on conversion.
  const Case cases[] = {
      {"PastTheClassicRange", "13", "classic"},
      {"FarPastTheClassicRange", "99", "classic"},
      {"TooLargeForAnInt", "12345678901", "classic"},
      {"InfiniteAsFloat", std::string(400, '9'), "classic"},
      {"PastThePreciseRange", "14.5", "precise"},
      {"BelowThePreciseRange", "-12.5", "precise"},
      {"InfiniteForPrecise", std::string(400, '9'), "precise"},
  };
  for (const Case& c : cases) {
    test::writeBytes(dir.path() / "MARELO.DAT", c.zone + ",\"X\"\r\n");
    // The JSON run is there because an opening bracket written too early would break the
    // empty-output check, and the CSV run does the same for the header.
    for (const std::string command :
         {"table --from \"04-12-1992 21:00:00\" --count 2 --step 01:00:00 --format json",
          "table --from \"04-12-1992 21:00:00\" --count 2 --step 01:00:00", "phases --from \"04-12-1992 21:00:00\""}) {
      const std::string args = command + " --model " + c.model;
      const test::CommandResult r = ephem(args);
      EXPECT_EQ(r.status, 2) << c.name << ": " << args;
      EXPECT_EQ(r.out, "") << c.name << ": " << args;
      EXPECT_NE(r.err.find("MARELO.DAT"), std::string::npos) << c.name << ": " << r.err;
      EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.name << ": " << r.err;
    }
  }
  // A zone inside the model's range still serves as the default.
  test::writeBytes(dir.path() / "MARELO.DAT", "13.5,\"X\"\r\n");
  // No --model is given, and classic refuses 13, so success with 13.5 also shows that the default
  // model is not classic.
  EXPECT_EQ(ephem("phases --from \"04-12-1992 21:00:00\" --count 1").status, 0);
}

// Error messages quote the user's text, so a line break or a very long argument could spoil the
// promise of one line. The cases send such text through options, commands and stray arguments.
TEST_F(EphemTool, ArgumentsEchoedInErrors_stayOneShortLine) {
  struct Case {
    const char* name;
    std::string args;
  };
  // Long enough to swamp a message that is not shortened, yet below the 131072 bytes Linux allows
  // for a single argument, so the tool does start.
  const std::string huge(100000, 'a');
  // The doubled backslashes leave \n, \t and \033 for the shell's printf to turn into real control
  // characters, and the double quotes around $(...) keep the result one argument. The -- in one
  // case stops printf from taking its own text for an option.
  const Case cases[] = {
      {"NewlineInFrom", "table --model classic --from \"$(printf 'a\\nb')\" --count 1 --step 01:00:00"},
      {"TabAndEscapeInFrom", "table --model classic --from \"$(printf 'a\\t\\033b')\" --count 1 --step 01:00:00"},
      {"HugeFrom", "table --model classic --from " + huge + " --count 1 --step 01:00:00"},
      {"HugeZone", "table --model classic --from \"04-12-1992 21:00:00\" --count 1 --step 01:00:00 --zone " + huge},
      {"NewlineInStep", "table --model classic --from \"04-12-1992 21:00:00\" --count 1 --step \"$(printf '1\\n2')\""},
      {"HugeFeatureName", "events --model classic --from \"04-12-1992 21:00:00\" --count 1 --feature " + huge},
      {"HugeUnknownCommand", huge},
      {"NewlineInUnknownCommand", "\"$(printf 'x\\ny')\""},
      {"HugeUnknownOption", "table --" + huge},
      {"NewlineInUnknownOption", "table \"$(printf -- '--a\\nb')\""},
      {"HugeExtraArgument", "table --model classic --from \"04-12-1992 21:00:00\" --count 1 --step 01:00:00 " + huge},
  };
  for (const Case& c : cases) {
    const test::CommandResult r = ephem(c.args);
    EXPECT_EQ(r.status, 2) << c.name;
    EXPECT_EQ(r.out, "") << c.name;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.name << ": " << r.err.substr(0, 300);
    // Bounds the whole message, fixed words included. The failure texts are cut to 300 characters
    // so that a message echoing the full argument does not flood the log.
    EXPECT_LE(r.err.size(), 260u) << c.name << ": " << r.err.substr(0, 300);
  }
}

// The Sun gets no higher than 90 degrees less the latitude plus about 1.6, and no lower than the
// negative of that: 1.6 at a pole, 11.6 at latitude 80, 31.6 at 60. An altitude beyond this is
// refused as a bad argument, with the bound in the message, instead of being searched for in vain.
TEST_F(EphemTool, AltitudeTheSunNeverReaches_isRefusedAtOnce) {
  struct Case {
    const char* name;
    const char* args;
    const char* most;  // the most the Sun reaches there, degrees
  };
  // 11.7 against 11.6 and -31.7 against 31.6 lie only a tenth outside, so a bound computed too
  // generously would let them through. The negative cases check the lower side.
  const Case cases[] = {
      {"AtThePoleClassic", "--model classic --feature 90,0 --altitude 10", "1.6"},
      {"AtThePolePrecise", "--feature 90,0 --altitude 10", "1.6"},
      {"BelowAtThePole", "--model classic --feature -90,0 --altitude -2 --sunset", "1.6"},
      {"HighLatitude", "--model classic --feature 80,0 --altitude 11.7", "11.6"},
      {"SouthernLatitude", "--feature -60,10 --altitude -31.7", "31.6"},
  };
  for (const Case& c : cases) {
    const test::CommandResult r = ephem(std::string("events --from \"12-01-2026 00:00:00\" --count 2 ") + c.args);
    EXPECT_EQ(r.status, 2) << c.name << ": " << r.err;
    EXPECT_EQ(r.out, "") << c.name;
    EXPECT_NE(r.err.find(std::string("at most ") + c.most + " degrees"), std::string::npos) << c.name << ": " << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.name << ": " << r.err;
  }
  // Just inside the bound the search runs and finds what it can.
  EXPECT_EQ(ephem("events --model classic --from \"12-01-2026 00:00:00\" --count 1 --feature 80,0 --altitude 11.5").status, 0);
}

// Finding fewer than asked is not an error: the status stays 0, the rows found are printed, and a
// single line on standard error says where the search ended.
TEST_F(EphemTool, SearchCutShort_saysHowManyItFoundOnStandardError) {
  struct Case {
    const char* name;
    const char* args;
    std::size_t rows;     // printed, besides the header
    const char* report;
  };
  // The table has room for 23:00 and 23:40 only, as the next step would be 00:20 of the following
  // day. The long event search stops a century and a day after its start: 36525 days at about
  // 29.53 days a lunation give the 1237 rows.
  const Case cases[] = {
      {"EventsAtTheCalendarsEnd", "events --from \"12-01-9999 00:00:00\" --count 5 --colongitude 10", 1,
       "found 1 of 5 events before 12-31-9999 23:59:59"},
      {"EventsPastTheCentury", "events --from \"12-01-2026 00:00:00\" --count 2000 --colongitude 10", 1237,
       "of 2000 events before 12-02-2126 00:00:00"},
      {"PhasesAtTheCalendarsEnd", "phases --from \"12-01-9999 00:00:00\" --count 5", 3,
       "found 3 of 5 phases before 12-31-9999 23:59:59"},
      {"TableAtTheCalendarsEnd", "table --from \"12-31-9999 23:00:00\" --count 3 --step 00:40:00", 2,
       "the calendar ends at 12-31-9999 23:59:59: 2 of 3 rows"},
  };
  for (const Case& c : cases) {
    const test::CommandResult r = ephem(std::string(c.args) + " --model classic --zone 0");
    EXPECT_EQ(r.status, 0) << c.name << ": " << r.err;
    // The output is CSV by default, so its header adds one line to the rows counted.
    EXPECT_EQ(static_cast<std::size_t>(std::count(r.out.begin(), r.out.end(), '\n')), c.rows + 1) << c.name;
    EXPECT_NE(r.err.find(c.report), std::string::npos) << c.name << ": " << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.name << ": " << r.err;
  }
  // A search that finds everything it was asked says nothing.
  const test::CommandResult all = ephem("events --model classic --from \"12-01-2026 00:00:00\" --count 3 --colongitude 10");
  EXPECT_EQ(all.status, 0);
  EXPECT_EQ(all.err, "");
}

// Looks for each word anywhere in the text, so layout and wording can change freely. A new command
// or option is covered only once it is added to this list.
TEST_F(EphemTool, Help_documentsEveryCommand) {
  const test::CommandResult r = ephem("--help-all");
  EXPECT_EQ(r.status, 0);
  for (const char* word : {"table", "phases", "events", "--from", "--to", "--count", "--step", "--zone", "--feature",
                           "--colongitude", "--altitude", "--sunset", "--format", "--model", "precise", "classic",
                           "--version", "SE_EPHE_PATH"})
    EXPECT_NE(r.out.find(word), std::string::npos) << word;
}

}  // namespace
}  // namespace lc
