// Sequential text files beyond the two items of the settings line: lines of
// any number of items, items read one after another, and the errors.

#include "core/text_file.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>

#include "core/fatal_error.h"
#include "support/temp_dir.h"

namespace lc {
namespace {

class TextFile : public ::testing::Test {
 protected:
  std::filesystem::path file() const { return dir.path() / "items.txt"; }

  test::TempDir dir;
};

TEST(TextFileLine, TextFileLine_writesTheItemsOfOneLine) {
  EXPECT_EQ(textFileLine({1.5f, std::string("a"), -2.0f, std::string("b, c")}, "items.txt") +
                textFileLine({std::string("")}, "items.txt") + textFileLine({0.25f}, "items.txt"),
            "1.5,\"a\",-2,\"b, c\"\r\n\"\"\r\n.25\r\n");
}

TEST_F(TextFile, ReadItems_takeOneItemAfterAnother) {
  test::writeBytes(file(), "1 2,  3\r\n\"four\", five ,6\r\n\"seven\"\r\n");
  InputTextFile in(file());
  EXPECT_EQ(in.readNumber(), 1);
  EXPECT_EQ(in.readNumber(), 2);
  EXPECT_EQ(in.readNumber(), 3);
  EXPECT_EQ(in.readText(), "four");
  EXPECT_EQ(in.readText(), "five");
  EXPECT_EQ(in.readNumber(), 6);
  EXPECT_EQ(in.readText(), "seven");
  try {
    in.readText();
    FAIL() << "read past the end";
  } catch (const FatalError& e) {
    EXPECT_EQ(e.condition(), "Input past end of file");
    EXPECT_EQ(e.file(), file().string());
  }
}

TEST_F(TextFile, ReadItems_stopAtCtrlZ) {
  test::writeBytes(file(), "1,2\x1a,3\r\n");
  InputTextFile in(file());
  EXPECT_EQ(in.readNumber(), 1);
  EXPECT_EQ(in.readNumber(), 2);
  EXPECT_THROW(in.readNumber(), FatalError);
}

TEST_F(TextFile, InputTextFile_missingFileIsFileNotFound) {
  for (const auto& name : {file(), dir.path() / "no such folder" / "items.txt"}) {
    try {
      InputTextFile in(name);
      ADD_FAILURE() << "opened " << name;
    } catch (const FatalError& e) {
      EXPECT_EQ(e.condition(), "File not found");
      EXPECT_EQ(e.file(), name.string());
    }
  }
}

struct NumberCase {
  const char* what;
  float value;
};

TEST_F(TextFile, TextFileLine_everyNumberReadsBackBitForBit) {
  const NumberCase cases[] = {
      {"tiny", 1e-8f},
      {"tiny negative", -1e-8f},
      {"far below the screen's digits", 1e-30f},
      {"smallest normal", std::numeric_limits<float>::min()},
      {"smallest denormal", std::numeric_limits<float>::denorm_min()},
      {"quarter hours", 12.75f},
      {"negative zero", -0.0f},
      {"zero", 0.0f},
      {"ten digits", 1e10f},
      {"near the largest", 3.4e38f},
      {"largest", std::numeric_limits<float>::max()},
      {"more digits than seven", 12345.678f},
      {"a third", 1.0f / 3},
      {"infinity", std::numeric_limits<float>::infinity()},
      {"negative infinity", -std::numeric_limits<float>::infinity()},
  };
  for (const NumberCase& c : cases) {
    test::writeBytes(file(), textFileLine({c.value}, file().string()));
    InputTextFile in(file());
    const float read = static_cast<float>(in.readNumber());
    EXPECT_EQ(std::bit_cast<std::uint32_t>(read), std::bit_cast<std::uint32_t>(c.value))
        << c.what << ": wrote " << testing::PrintToString(test::readBytes(file())) << ", read " << read;
  }
}

struct FormCase {
  float value;
  std::string bytes;
};

TEST(TextFileLine, TextFileLine_numbersTakeTheScreensFormWhereItReadsBack) {
  const FormCase cases[] = {
      {8, "8\r\n"},          {-4.5f, "-4.5\r\n"},   {.5f, ".5\r\n"},
      {-13, "-13\r\n"},      {12.75f, "12.75\r\n"}, {5.75f, "5.75\r\n"},
      {1e-8f, "0.00000001\r\n"}, {1e10f, "10000000000\r\n"},
  };
  for (const FormCase& c : cases) {
    EXPECT_EQ(textFileLine({c.value}, "items.txt"), c.bytes) << c.value;
  }
}

TEST(TextFileLine, TextFileLine_notANumberIsRefused) {
  try {
    textFileLine({std::numeric_limits<float>::quiet_NaN()}, "items.txt");
    FAIL() << "wrote a NaN";
  } catch (const FatalError& e) {
    EXPECT_EQ(e.condition(), "Number cannot be written: NaN");
  }
}

TEST_F(TextFile, InputTextFile_lineBoundCountsFromTheLastLineEnd) {
  // Many lines of items, each well inside the bound, the whole far beyond it.
  std::string bytes;
  for (int i = 0; i < 1000; ++i) bytes += "12345,\"a place\"\r\n";
  test::writeBytes(file(), bytes);
  InputTextFile in(file());
  for (int i = 0; i < 1000; ++i) {
    EXPECT_EQ(in.readNumber(), 12345);
    EXPECT_EQ(in.readText(), "a place");
  }
}

}  // namespace
}  // namespace lc
