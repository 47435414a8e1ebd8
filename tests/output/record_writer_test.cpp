// The record writer on its own: texts escaped so standard readers get them
// back, numbers that read back as the very value written, and the records
// reaching the stream in large blocks, with a refusal thrown.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "output/record_writer.h"
#include "support/block_buffer.h"

namespace lc {
namespace {

std::string written(RecordFormat format, const std::vector<std::string>& keys, auto&& records) {
  std::ostringstream out;
  RecordWriter writer(out, format, keys);
  records(writer);
  writer.finish();
  return out.str();
}

struct TextCase {
  const char* name;
  const char* text;
  const char* csv;  // the CSV file it gives, header included
};
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class RecordWriterText : public testing::TestWithParam<TextCase> {};

TEST_P(RecordWriterText, Text_readsBackThroughEachFormat) {
  const TextCase& c = GetParam();
  const auto one = [&](RecordWriter& w) {
    w.text(c.text);
    w.endRecord();
  };
  EXPECT_EQ(written(RecordFormat::Csv, {"t"}, one), c.csv);
  const nlohmann::json parsed = nlohmann::json::parse(written(RecordFormat::Json, {"t"}, one));
  ASSERT_EQ(parsed.size(), 1u);
  EXPECT_EQ(parsed[0]["t"].get<std::string>(), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, RecordWriterText,
    testing::Values(TextCase{"Plain", "12-31-9999", "t\r\n12-31-9999\r\n"},
                    TextCase{"Comma", "December 24, 2026", "t\r\n\"December 24, 2026\"\r\n"},
                    TextCase{"Quotes", "the \"Lunar X\"", "t\r\n\"the \"\"Lunar X\"\"\"\r\n"},
                    TextCase{"LineBreak", "one\r\ntwo", "t\r\n\"one\r\ntwo\"\r\n"},
                    TextCase{"Backslash", "a\\b", "t\r\na\\b\r\n"},
                    TextCase{"ControlCharacters", "tab\tbell\x07", "t\r\ntab\tbell\x07\r\n"}),
    [](const testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

// Significant digits of a number's text: its mantissa without sign, point
// and leading zeros.
int significantDigits(std::string_view text) {
  int digits = 0;
  bool leading = true;
  for (char c : text.substr(0, text.find_first_of("eE"))) {
    if (c < '0' || c > '9') continue;
    if (c != '0') leading = false;
    if (!leading) ++digits;
  }
  return digits;
}

std::vector<std::string> csvValues(const std::string& file) {
  std::vector<std::string> values;
  std::istringstream in(file);
  std::string line;
  std::getline(in, line);  // the header
  while (std::getline(in, line)) values.push_back(line.substr(0, line.size() - 1));  // without the \r
  return values;
}

TEST(RecordWriter, Numbers_readBackAsTheSameValueWithTheFewestDigits) {
  const float singles[] = {0.638284087f, 22.1594238f, 0.1f, 1e-10f, -0.0f, 16777216.0f, 3.4028235e38f,
                           std::numeric_limits<float>::denorm_min(), 359.99997f, 2.5f};
  const double doubles[] = {2448724.5059413579, 5373484.505929755, 1721423.5, 0.1, 1e300};
  const auto csv = csvValues(written(RecordFormat::Csv, {"v"}, [&](RecordWriter& w) {
    for (float f : singles) { w.number(f); w.endRecord(); }
    for (double d : doubles) { w.number(d); w.endRecord(); }
  }));
  ASSERT_EQ(csv.size(), std::size(singles) + std::size(doubles));
  for (std::size_t i = 0; i < std::size(singles); ++i) {
    float back = 0;
    std::from_chars(csv[i].data(), csv[i].data() + csv[i].size(), back);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(back), std::bit_cast<std::uint32_t>(singles[i])) << csv[i];
    EXPECT_LE(significantDigits(csv[i]), 9) << csv[i];
  }
  for (std::size_t i = 0; i < std::size(doubles); ++i) {
    const std::string& text = csv[std::size(singles) + i];
    double back = 0;
    std::from_chars(text.data(), text.data() + text.size(), back);
    EXPECT_EQ(back, doubles[i]) << text;
  }
  // The fewest: a single that needs eight digits gets eight, not nine.
  EXPECT_EQ(csv[1], "22.159424");
  EXPECT_EQ(csv[0], "0.6382841");
}

TEST(RecordWriter, JsonNumbers_areTheCsvDigits) {
  const auto record = [](RecordWriter& w) {
    w.text("04-12-1992");
    w.number(2448724.5059413579);
    w.number(0.638284087f);
    w.number(-1e-10f);
    w.number(12L);
    w.endRecord();
  };
  const std::vector<std::string> keys = {"date", "julianDay", "latitude", "small", "hour"};
  EXPECT_EQ(written(RecordFormat::Json, keys, record),
            "[\n{\"date\":\"04-12-1992\",\"julianDay\":2448724.505941358,\"latitude\":0.6382841,\"small\":-1e-10,"
            "\"hour\":12}\n]\n");
  EXPECT_EQ(written(RecordFormat::Csv, keys, record),
            "date,julianDay,latitude,small,hour\r\n04-12-1992,2448724.505941358,0.6382841,-1e-10,12\r\n");
}

TEST(RecordWriter, NonFiniteJsonNumber_isNull) {
  const nlohmann::json parsed = nlohmann::json::parse(written(RecordFormat::Json, {"a", "b"}, [](RecordWriter& w) {
    w.number(std::numeric_limits<float>::quiet_NaN());
    w.number(std::numeric_limits<double>::infinity());
    w.endRecord();
  }));
  EXPECT_TRUE(parsed[0]["a"].is_null());
  EXPECT_TRUE(parsed[0]["b"].is_null());
}

TEST(RecordWriter, NoRecords_giveTheHeaderOrAnEmptyArray) {
  const auto none = [](RecordWriter&) {};
  EXPECT_EQ(written(RecordFormat::Csv, {"a", "b"}, none), "a,b\r\n");
  EXPECT_EQ(written(RecordFormat::Json, {"a", "b"}, none), "[]\n");
}

using test::BlockBuffer;

void writeRows(RecordWriter& w, int rows) {
  for (int i = 0; i < rows; ++i) {
    w.text("01-01-2000");
    w.number(static_cast<float>(i) / 7);
    w.endRecord();
  }
}

TEST(RecordWriter, ManyRecords_reachTheStreamInBlocksOf64KiB) {
  for (const RecordFormat format : {RecordFormat::Csv, RecordFormat::Json}) {
    BlockBuffer buffer(false);
    std::ostream out(&buffer);
    RecordWriter writer(out, format, {"date", "value"});
    writeRows(writer, 100);
    EXPECT_TRUE(buffer.writes.empty()) << "a short table waits for its end";
    writeRows(writer, 100000);
    writer.finish();
    ASSERT_GE(buffer.writes.size(), 2u);
    for (std::size_t i = 0; i + 1 < buffer.writes.size(); ++i) EXPECT_GE(buffer.writes[i], 64 * 1024) << "write " << i;
    EXPECT_LT(buffer.writes.size(), 100u);
  }
}

TEST(RecordWriter, RefusedWrite_throwsAtTheFirstBlock) {
  BlockBuffer buffer(true);
  std::ostream out(&buffer);
  RecordWriter writer(out, RecordFormat::Json, {"date", "value"});
  EXPECT_THROW(writeRows(writer, 1000000), OutputError);
  EXPECT_EQ(buffer.writes.size(), 1u) << "no row after the refusal";
  BlockBuffer shortTable(true);
  std::ostream shortOut(&shortTable);
  RecordWriter shortWriter(shortOut, RecordFormat::Csv, {"date", "value"});
  writeRows(shortWriter, 3);
  EXPECT_THROW(shortWriter.finish(), OutputError);
}

// Rows first..first+rows-1 of writeRows, with a text that needs escaping.
void formatRows(RecordFormatter& f, int first, int rows) {
  for (int i = first; i < first + rows; ++i) {
    f.text(i % 3 ? "01-01-2000" : "a \"quoted\", text");
    f.number(static_cast<float>(i) / 7);
    f.endRecord();
  }
}

std::string oneByOne(RecordFormat format, int rows) {
  return written(format, {"date", "value"}, [&](RecordWriter& w) {
    for (int i = 0; i < rows; ++i) {
      w.text(i % 3 ? "01-01-2000" : "a \"quoted\", text");
      w.number(static_cast<float>(i) / 7);
      w.endRecord();
    }
  });
}

// The records in chunks of chunkRows, each formatted apart by a formatter
// reused from chunk to chunk, as a table's workers do.
void inChunks(RecordFormat format, int rows, int chunkRows, std::ostream& out) {
  RecordWriter writer(out, format, {"date", "value"});
  RecordFormatter chunk(format, {"date", "value"});
  for (int first = 0; first < rows; first += chunkRows) {
    chunk.restart(first == 0);
    formatRows(chunk, first, std::min(chunkRows, rows - first));
    writer.append(chunk);
  }
  writer.finish();
}

TEST(RecordWriter, ChunksFormattedApart_giveTheBytesOfOneWriter) {
  struct Case {
    const char* name;
    int rows, chunkRows;
  };
  const Case cases[] = {{"no rows", 0, 10},         {"one row", 1, 10},           {"rows of one chunk", 9, 10},
                        {"a row a chunk", 50, 1},    {"chunks under a block", 3000, 7},
                        {"chunks over a block", 20000, 4096}, {"chunks of many blocks", 60000, 30000}};
  for (const RecordFormat format : {RecordFormat::Csv, RecordFormat::Json}) {
    for (const Case& c : cases) {
      const std::string where = std::string(c.name) + (format == RecordFormat::Csv ? " csv" : " json");
      std::ostringstream out;
      inChunks(format, c.rows, c.chunkRows, out);
      const std::string expected = oneByOne(format, c.rows);
      ASSERT_EQ(out.str().size(), expected.size()) << where;
      EXPECT_TRUE(out.str() == expected) << where;
      BlockBuffer buffer(false);
      std::ostream blocks(&buffer);
      inChunks(format, c.rows, c.chunkRows, blocks);
      for (std::size_t i = 0; i + 1 < buffer.writes.size(); ++i)
        EXPECT_EQ(buffer.writes[i], 64 * 1024) << where << ", write " << i;
    }
  }
}

TEST(RecordWriter, RefusedWrite_throwsAtTheFirstBlockOfAppendedChunks) {
  BlockBuffer buffer(true);
  std::ostream out(&buffer);
  RecordWriter writer(out, RecordFormat::Csv, {"date", "value"});
  RecordFormatter chunk(RecordFormat::Csv, {"date", "value"});
  formatRows(chunk, 0, 100);
  writer.append(chunk);
  EXPECT_TRUE(buffer.writes.empty()) << "a short chunk waits for the block to fill";
  chunk.restart(false);
  formatRows(chunk, 100, 100000);
  EXPECT_THROW(writer.append(chunk), OutputError);
  EXPECT_EQ(buffer.writes.size(), 1u) << "nothing written after the refusal";
}

}  // namespace
}  // namespace lc
