// The precise table spread over threads: the same bytes as on one thread,
// for tables of several chunks, through changes of daylight saving, up to
// --to and in both formats; and each row the same as a table of that one
// row, computed on its own.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/calendar.h"
#include "core/instant.h"
#include "ephemeris/precise_model.h"
#include "planning/precise_commands.h"
#include "planning/time_zone.h"

namespace lc {
namespace {

Instant instantOf(const CivilTime& t, std::optional<Seconds> utcOffsetSeconds = std::nullopt) {
  return Instant{dateTextOf(t), timeTextOf(t), t, utcOffsetSeconds};
}

struct TableCase {
  const char* name;
  const char* zone;
  CivilTime from;
  std::optional<CivilTime> to;
  long count;
  long long stepSeconds;
  bool site, feature;
  RecordFormat format;
};
void PrintTo(const TableCase& c, std::ostream* os) { *os << c.name; }

TableRequest requestOf(const TableCase& c) {
  TableRequest r;
  r.placing.zone = TimeZone::named(c.zone);
  if (c.site) r.placing.site = Site{50.85, 4.35, 60};
  r.from = instantOf(c.from);
  if (c.to) r.to = instantOf(*c.to);
  r.count = c.count;
  r.stepSeconds = Seconds{c.stepSeconds};
  if (c.feature) r.feature = Feature{9.6f, -20.1f, "Copernicus"};
  r.format = c.format;
  return r;
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class PreciseTableTest : public testing::TestWithParam<TableCase> {
 protected:
  // The records, then what standard error says.
  std::string tableOn(const TableRequest& r, unsigned threads, bool withErrors = true) {
    std::ostringstream out, err;
    writePreciseTable(out, err, model, r, threads);
    return out.str() + (withErrors ? err.str() : "");
  }
  PreciseModel model{"/usr/share/libswe/ephe"};
};

TEST_P(PreciseTableTest, Threads_writeWhatOneThreadWrites) {
  const TableRequest r = requestOf(GetParam());
  const std::string one = tableOn(r, 1);
  EXPECT_GT(linesOf(one).size(), 2u);
  if (std::string(GetParam().zone) == "Pacific/Apia") {
    EXPECT_NE(one.find("12-30-2011 does not exist"), std::string::npos);
  }
  for (const unsigned threads : {2u, 5u}) EXPECT_EQ(tableOn(r, threads), one) << threads << " threads";
}

TEST_P(PreciseTableTest, EveryRow_isTheRowOfATableOfItsOwn) {
  TableRequest r = requestOf(GetParam());
  r.format = RecordFormat::Csv;  // a row a line
  const std::vector<std::string> lines = linesOf(tableOn(r, 3, false));
  const TimeZone& zone = *r.placing.zone;
  // A row every few hundred, and the last: its UTC field pins the instant.
  std::vector<std::size_t> rows;
  for (std::size_t i = 1; i < lines.size(); i += 337) rows.push_back(i);
  rows.push_back(lines.size() - 1);
  for (const std::size_t i : rows) {
    const std::string& line = lines[i];
    const std::string utcText = line.substr(line.find('Z') - 19, 19);  // yyyy-mm-ddThh:mm:ss
    const CivilTime utc{std::stoi(utcText.substr(0, 4)), std::stoi(utcText.substr(5, 2)), std::stoi(utcText.substr(8, 2)),
                        std::stoi(utcText.substr(11, 2)), std::stoi(utcText.substr(14, 2)), std::stoi(utcText.substr(17, 2))};
    const UtcSeconds instant = utcOf(utc);
    TableRequest single = r;
    single.from = instantOf(civilOf(zone.toLocal(instant)), zone.utcOffset(instant));
    single.to.reset();
    single.count = 1;
    single.stepSeconds = Seconds{60};
    const std::vector<std::string> alone = linesOf(tableOn(single, 1, false));
    ASSERT_EQ(alone.size(), 2u) << line;
    EXPECT_EQ(alone[1], line) << "row " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Tables, PreciseTableTest,
    testing::Values(
        // Five chunks and a part, the clocks going forward within them.
        TableCase{"SpringForwardSeconds", "Europe/Brussels", {2027, 3, 28, 0, 0, 0}, {}, 11000, 7, false, false,
                  RecordFormat::Csv},
        TableCase{"AutumnBackJson", "Europe/Brussels", {2027, 10, 30, 22, 0, 0}, {}, 5000, 13, false, true,
                  RecordFormat::Json},
        // Whole local days through two changes, up to --to.
        TableCase{"LocalDaysTo", "America/New_York", {2027, 1, 1, 21, 0, 0}, CivilTime{2039, 6, 30, 21, 0, 0}, 0,
                  86400, false, false, RecordFormat::Csv},
        TableCase{"SiteAndFeature", "Australia/Lord_Howe", {2027, 4, 3, 0, 0, 0}, CivilTime{2027, 4, 5, 0, 0, 0}, 0,
                  47, true, true, RecordFormat::Csv},
        // Apia skips 12-30-2011 whole: no row, a line on standard error.
        TableCase{"SkippedDate", "Pacific/Apia", {2011, 12, 1, 12, 0, 0}, {}, 4200, 86400, false, false,
                  RecordFormat::Csv},
        // Exactly two chunks.
        TableCase{"TwoWholeChunks", "UTC", {2000, 1, 1, 0, 0, 0}, {}, 4096, 60, false, false, RecordFormat::Csv}),
    [](const testing::TestParamInfo<TableCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lc
