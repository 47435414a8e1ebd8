// The writers' pacing on a clock the test sets: records held while they come
// fast, all of them handed over once a second has passed since the last
// write, each one at once on a terminal, and blocks alone for other streams.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "output/ics_writer.h"
#include "output/record_writer.h"
#include "support/block_buffer.h"

namespace lc {
namespace {

using test::BlockBuffer;

// Records end at these seconds; `written` is how many of them the stream has
// been handed once each has ended.
struct Step {
  double atSeconds;
  int written;
};

struct PacingCase {
  const char* name;
  bool eachRecord;
  std::vector<Step> steps;
};

const PacingCase kCases[] = {
    // The second runs from the start; a write starts it again.
    {"fastRecordsWaitForTheSecond", false, {{0.2, 0}, {0.9, 0}, {1.0, 3}, {1.5, 3}, {2.1, 5}}},
    {"slowRecordsGoOutEachAsItEnds", false, {{1.5, 1}, {4.0, 2}, {4.5, 2}, {9.0, 4}}},
    {"aTerminalGetsEachRecord", true, {{0.0, 1}, {0.1, 2}, {0.2, 3}}},
};

void PrintTo(const PacingCase& c, std::ostream* os) { *os << c.name; }

class WritePacingSteps : public testing::TestWithParam<PacingCase> {};

// The stream's text as records: CSV lines after the header, which goes out
// with the first.
int csvRecords(const std::string& text) {
  int lines = 0;
  for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) ++lines;
  return std::max(lines - 1, 0);
}

int icsEvents(const std::string& text) {
  int events = 0;
  for (std::size_t at = text.find("END:VEVENT"); at != std::string::npos; at = text.find("END:VEVENT", at + 1))
    ++events;
  return events;
}

TEST_P(WritePacingSteps, RecordWriter) {
  double now = 0;
  std::ostringstream out;
  RecordWriter writer(out, RecordFormat::Csv, {"n"}, WritePacing([&] { return now; }, GetParam().eachRecord));
  long n = 0;
  for (const Step& s : GetParam().steps) {
    now = s.atSeconds;
    writer.number(n++);
    writer.endRecord();
    EXPECT_EQ(csvRecords(out.str()), s.written) << "at " << s.atSeconds << " s";
  }
}

// Chunks of two records formatted apart, as a table's workers hand them over.
TEST_P(WritePacingSteps, AppendedChunks) {
  double now = 0;
  std::ostringstream out;
  RecordWriter writer(out, RecordFormat::Csv, {"n"}, WritePacing([&] { return now; }, GetParam().eachRecord));
  RecordFormatter chunk(RecordFormat::Csv, {"n"});
  long n = 0;
  for (const Step& s : GetParam().steps) {
    now = s.atSeconds;
    chunk.restart(n == 0);
    for (int i = 0; i < 2; ++i) {
      chunk.number(n++);
      chunk.endRecord();
    }
    writer.append(chunk);
    EXPECT_EQ(csvRecords(out.str()), 2 * s.written) << "at " << s.atSeconds << " s";
  }
}

TEST_P(WritePacingSteps, IcsWriter) {
  double now = 0;
  std::ostringstream out;
  IcsWriter writer(out, "-//test//EN", UtcSeconds{}, WritePacing([&] { return now; }, GetParam().eachRecord));
  long long n = 0;
  for (const Step& s : GetParam().steps) {
    now = s.atSeconds;
    writer.event({UtcSeconds{Seconds{3600 * ++n}}, std::nullopt, "Full Moon", "", std::to_string(n)});
    EXPECT_EQ(icsEvents(out.str()), s.written) << "at " << s.atSeconds << " s";
  }
}

INSTANTIATE_TEST_SUITE_P(Clock, WritePacingSteps, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A search that goes on long after a find: what it found goes out once the
// second has passed, without waiting for the next find, but never half a
// record.
TEST(WritePacing, BetweenRecords_whatIsHeldGoesOutOnTime) {
  double now = 0;
  std::ostringstream out;
  RecordWriter writer(out, RecordFormat::Csv, {"a", "b"}, WritePacing([&] { return now; }, false));
  now = 0.2;
  writer.number(1L);
  writer.number(2L);
  writer.endRecord();
  now = 0.9;
  writer.writeIfDue();
  EXPECT_EQ(out.str(), "");
  now = 1.3;
  writer.number(3L);
  writer.writeIfDue();
  EXPECT_EQ(out.str(), "") << "half a record";
  writer.number(4L);
  writer.endRecord();
  EXPECT_EQ(out.str(), "a,b\r\n1,2\r\n3,4\r\n");

  std::ostringstream calendar;
  IcsWriter ics(calendar, "-//test//EN", UtcSeconds{}, WritePacing([&] { return now; }, false));  // the second from 1.3 s
  now = 1.5;
  ics.event({UtcSeconds{Seconds{3600}}, std::nullopt, "Full Moon", "", "1"});
  now = 2.2;
  ics.writeIfDue();
  EXPECT_EQ(icsEvents(calendar.str()), 0);
  now = 2.4;
  ics.writeIfDue();
  EXPECT_EQ(icsEvents(calendar.str()), 1);
}

// A stream of the program's own (not its standard output) gets blocks only,
// however long the records take.
TEST(WritePacing, OtherStreams_getBlocksOnly) {
  BlockBuffer buffer(false);
  std::ostream out(&buffer);
  EXPECT_FALSE(WritePacing::forStream(out).due());
  RecordWriter writer(out, RecordFormat::Csv, {"n"});
  for (long n = 0; n < 10; ++n) {
    writer.number(n);
    writer.endRecord();
  }
  EXPECT_TRUE(buffer.writes.empty());
}

}  // namespace
}  // namespace lc
