#include "core/text_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace lc {
namespace {

struct NumberTextCase {
  float value;
  const char* expected;
};

TEST(NumberText, NumberText_matchesTheClassicSingleForm) {
  const float inf = std::numeric_limits<float>::infinity();
  const NumberTextCase cases[] = {
      {8.0f, " 8"},
      {-4.0f, "-4"},
      {0.0f, " 0"},
      {-0.0f, " 0"},
      {5.5f, " 5.5"},
      {12.0f, " 12"},
      {1992.0f, " 1992"},
      {0.1f, " .1"},  // the float is 0.100000001...: seven digits hide that
      {1.0f / 3.0f, " .3333333"},
      {2.0f / 3.0f, " .6666667"},  // the seventh digit rounds
      {0.5f, " .5"},
      {-0.25f, "-.25"},
      {29.530589f, " 29.53059"},
      {123456.7f, " 123456.7"},
      {1.4999999f, " 1.5"},  // the float is 1.49999988...: the rounding carries
      {0.01f, " .01"},       // 0.00999999977...: carried into a new leading digit
      {9999999.0f, " 9999999"},
      {1.0e7f, " 1E+07"},
      {12345678.0f, " 1.234568E+07"},
      {-3.0e20f, "-3E+20"},
      {1.0e-7f, " .0000001"},
      {1.0e-8f, " 1E-08"},
      {-1.5e-8f, "-1.5E-08"},
      {inf, " Inf"},
      {-inf, "-Inf"},
      {std::numeric_limits<float>::quiet_NaN(), " NaN"},
  };
  for (const auto& c : cases) EXPECT_EQ(numberText(c.value), c.expected) << "value " << c.value;
}

TEST(NumberText, TrimmedNumberText_dropsOnlyTheBlankBeforePositives) {
  EXPECT_EQ(trimmedNumberText(5.0f), "5");
  EXPECT_EQ(trimmedNumberText(12.0f), "12");
  EXPECT_EQ(trimmedNumberText(-5.0f), "-5");
  EXPECT_EQ(trimmedNumberText(0.5f), ".5");
  EXPECT_EQ(trimmedNumberText(0.0f), "0");
}

struct TextNumberCase {
  const char* text;
  double expected;
};

TEST(TextNumber, TextNumber_readsTheLongestNumericPrefix) {
  const TextNumberCase cases[] = {
      {"", 0},       {"C", 0},         {"xyz", 0},       {"-", 0},        {".", 0},
      {"   ", 0},    {"+12", 12},      {"12.", 12},      {".5", 0.5},     {"08", 8},
      {"0001", 1},   {" 7x", 7},       {"-2.5", -2.5},   {"+.5", 0.5},    {"  -12.75xyz", -12.75},
      {"1.2.3", 1.2}, {"1E3", 1},      {"12 34", 12},    {"- 5", 0},      {"-0.0001", -0.0001},
      {"04/12/1992", 4}, {"21:00", 21}, {"2448724.923", 2448724.923},
  };
  for (const auto& c : cases) EXPECT_EQ(textNumber(c.text), c.expected) << "text \"" << c.text << "\"";
}

// Digits a double cannot hold: a hand-edited file or a pasted entry.
TEST(TextNumber, TextNumber_beyondTheRangeOfADouble) {
  const double inf = std::numeric_limits<double>::infinity();
  const std::string zeros(400, '0');
  const struct {
    std::string text;
    double expected;
  } cases[] = {
      {"1" + zeros, inf},
      {"-9" + zeros + ".5", -inf},
      {"0." + zeros + "1", 0},
      {zeros + "7", 7},  // leading zeros are no overflow
  };
  for (const auto& c : cases) EXPECT_EQ(textNumber(c.text), c.expected) << "text \"" << c.text << "\"";
}

struct WholeNumberCase {
  double value;
  long expected;
};

TEST(WholeNumber, WholeNumber_roundsHalvesToEven) {
  const WholeNumberCase cases[] = {
      {2.5, 2},   {3.5, 4},   {-2.5, -2},      {-3.5, -4},    {0.5, 0},          {1.5, 2},
      {-0.4, 0},  {2.4999, 2}, {2.5000001, 3}, {-2.6, -3},    {11.0, 11},        {1000000000.5, 1000000000},
      // Beyond long the conversion gives the nearest end, not undefined behaviour.
      {1e300, std::numeric_limits<long>::max()}, {-1e300, std::numeric_limits<long>::min()},
      {std::numeric_limits<double>::infinity(), std::numeric_limits<long>::max()},
      {std::numeric_limits<double>::quiet_NaN(), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(wholeNumber(c.value), c.expected) << "value " << c.value;
}

struct TemplateCase {
  const char* pattern;
  std::vector<TemplateValue> values;
  const char* expected;
};

// Bytes outside printable ASCII (the degree sign of code page 437) print as
// \xHH, so the names CTest lists are plain text.
std::string printable(std::string_view text) {
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 32 && byte < 127) {
      out += c;
    } else {
      static constexpr char kHex[] = "0123456789ABCDEF";
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    }
  }
  return out;
}

void PrintTo(const TemplateCase& c, std::ostream* os) {
  *os << '"' << printable(c.pattern) << "\" -> \"" << printable(c.expected) << '"';
}

class FormatTemplateTest : public testing::TestWithParam<TemplateCase> {};

TEST_P(FormatTemplateTest, FormatTemplate_fillsTheFields) {
  const auto& c = GetParam();
  EXPECT_EQ(formatTemplate(c.pattern, c.values), c.expected);
}

// The panel's templates: Julian date, date line, colongitude, illuminated
// fraction; "\xF8" is the degree sign.
INSTANTIATE_TEST_SUITE_P(Panel, FormatTemplateTest,
                         testing::Values(TemplateCase{" #######.###", {2448724.923}, " 2448724.923"},
                                         TemplateCase{" #######.###", {2451545.0}, " 2451545.000"},
                                         TemplateCase{" #######.###", {2448724.9234999}, " 2448724.923"},
                                         TemplateCase{" #######.###", {2448724.9235}, " 2448724.924"},
                                         TemplateCase{"& &_, ####     ", {"April", "12", 1992.0}, "April 12, 1992     "},
                                         TemplateCase{"& &_, ####     ", {"May", "1", 2024.0}, "May 1, 2024     "},
                                         TemplateCase{"####.####\xF8", {0.0}, "   0.0000\xF8"},
                                         TemplateCase{"####.####\xF8", {double(359.99996f)}, " 360.0000\xF8"},
                                         TemplateCase{"####.####\xF8", {double(123.45678f)}, " 123.4568\xF8"},
                                         TemplateCase{" ###.### percent", {100.0}, " 100.000 percent"},
                                         TemplateCase{" ###.### percent", {0.0}, "   0.000 percent"},
                                         TemplateCase{" ###.### percent", {double(43.2165f)}, "  43.216 percent"}));  // the single is 43.21649932...

// Rounding: judged on the exact binary value of the number; a dropped 5 that
// is an exact tie goes away from zero.
INSTANTIATE_TEST_SUITE_P(Rounding, FormatTemplateTest,
                         testing::Values(TemplateCase{"####\xF8", {90.0}, "  90\xF8"},
                                         TemplateCase{"####\xF8", {-90.0}, " -90\xF8"},
                                         TemplateCase{"####\xF8", {0.5}, "   1\xF8"},
                                         TemplateCase{"####\xF8", {-0.5}, "  -1\xF8"},
                                         TemplateCase{"####\xF8", {2.5}, "   3\xF8"},
                                         TemplateCase{"####\xF8", {0.49}, "   0\xF8"},
                                         TemplateCase{"#.###", {0.0005}, "0.001"},  // the double is 0.00050000000000000001...
                                         TemplateCase{"#.###", {1.0005}, "1.000"},  // the double is 1.000499999...
                                         TemplateCase{"#.###", {0.00049}, "0.000"},
                                         TemplateCase{"##.###", {double(43.2165f)}, "43.216"},  // the single is 43.21649932861328125
                                         TemplateCase{"##.###", {43.21649999}, "43.216"},
                                         TemplateCase{"#.###", {0.00001}, "0.000"},
                                         TemplateCase{"##.##", {0.125}, " 0.13"},
                                         TemplateCase{"##.##", {-0.125}, "-0.13"},
                                         TemplateCase{"##.#", {-0.04}, " 0.0"},  // no minus on a zero
                                         TemplateCase{"###.##", {99.995}, "100.00"},  // the double is 99.99500000000000454...
                                         TemplateCase{"#.##", {2.675}, "2.67"},  // the double is 2.67499999999999982...
                                         // a colongitude in single precision, exactly 322.5146484375
                                         TemplateCase{"###.####", {double(322.5146484375f)}, "322.5146"},
                                         TemplateCase{"###.#########", {322.5146484375}, "322.514648438"},  // an exact tie
                                         TemplateCase{"#.##", {0.995}, "0.99"},  // the double is 0.99499999999999999555...
                                         // the dropped 5 of 2^-20 is a tie 20 places after the point
                                         TemplateCase{".###################", {0.00000095367431640625},
                                                      ".0000009536743164063"},
                                         // the value next below 0.5: a 4 at the first dropped place
                                         TemplateCase{"#", {0.49999999999999994}, "0"},
                                         TemplateCase{"###.####", {0.0}, "  0.0000"},
                                         TemplateCase{"###", {1e-300}, "  0"}));

INSTANTIATE_TEST_SUITE_P(Width, FormatTemplateTest,
                         testing::Values(TemplateCase{"###", {-99.0}, "-99"},  // the minus takes the first position
                                         TemplateCase{"###", {-100.0}, "%-100"},
                                         TemplateCase{"##", {123.0}, "%123"},
                                         TemplateCase{"##.##", {99.995}, "%100.00"},  // too wide only after rounding
                                         TemplateCase{"##.#", {-12.34}, "%-12.3"},
                                         TemplateCase{"#.##", {-0.125}, "-.13"},  // no room for the 0
                                         TemplateCase{"x###y", {7.0}, "x  7y"},
                                         TemplateCase{"###", {std::nan("")}, "%NaN"}));

// Fields and literals: where a field begins and ends, "_", "&", and what
// happens when values and fields do not pair up.
INSTANTIATE_TEST_SUITE_P(Fields, FormatTemplateTest,
                         testing::Values(TemplateCase{".##", {0.5}, ".50"},
                                         TemplateCase{"##.", {12.4}, "12."},
                                         TemplateCase{"a.b", {}, "a.b"},
                                         TemplateCase{"##. end", {3.0}, " 3. end"},
                                         TemplateCase{"#.#.#", {1.25, 0.5}, "1.3.5"},
                                         TemplateCase{"_#_&__", {}, "#&_"},
                                         TemplateCase{"100_%", {}, "100%"},
                                         TemplateCase{"end_", {}, "end_"},
                                         TemplateCase{"[&]", {std::string("")}, "[]"},
                                         TemplateCase{"[&]", {2.5}, "[2.5]"},
                                         TemplateCase{"[###]", {std::string("42")}, "[ 42]"},
                                         TemplateCase{"Total: ## and ##", {}, "Total: "},
                                         TemplateCase{"## and ## or &", {1.0}, " 1 and "},
                                         TemplateCase{"##", {1.0, 2.0}, " 1"},
                                         TemplateCase{"no fields", {1.0}, "no fields"}));

}  // namespace
}  // namespace lc
