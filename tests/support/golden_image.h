#pragma once
// Whole screens compared with stored pictures, tests/golden/NAME.png. When
// the picture is missing or differs, the screen is written as
// NAME.candidate.png in the test's working directory, to be looked at and,
// if right, copied over the golden one.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "support/png_reader.h"
#include "screen/png_writer.h"

namespace lc::test {

// tests/golden beside this header's folder.
inline std::filesystem::path goldenDirectory() {
  return std::filesystem::path(__FILE__).parent_path().parent_path() / "golden";
}

inline testing::AssertionResult matchesGolden(const Bitmap& screen, const std::string& name,
                                              const std::filesystem::path& goldenDir = goldenDirectory()) {
  const std::filesystem::path golden = goldenDir / (name + ".png");
  const std::filesystem::path candidate = std::filesystem::absolute(name + ".candidate.png");
  auto withCandidate = [&](const std::string& problem) {
    if (!writePng(screen, candidate)) {
      return testing::AssertionFailure() << problem << "; the candidate " << candidate << " could not be written";
    }
    return testing::AssertionFailure() << problem << "; the screen is in " << candidate
                                       << "; if it is right, accept it with: cp " << candidate << " " << golden;
  };
  std::string error;
  const auto expected = readPng(golden, &error);
  if (!expected) return withCandidate("no golden picture " + golden.string() + " (" + error + ")");
  const RgbImage actual = rgbImageOf(screen);
  if (expected->width != actual.width || expected->height != actual.height) {
    std::ostringstream problem;
    problem << golden << " is " << expected->width << "x" << expected->height << ", the screen " << actual.width << "x"
            << actual.height;
    return withCandidate(problem.str());
  }
  int differing = 0;
  int firstX = -1, firstY = -1;
  for (int y = 0; y < actual.height; ++y) {
    for (int x = 0; x < actual.width; ++x) {
      const std::size_t at = actual.offset(x, y);
      if (actual.rgb[at] == expected->rgb[at] && actual.rgb[at + 1] == expected->rgb[at + 1] &&
          actual.rgb[at + 2] == expected->rgb[at + 2]) {
        continue;
      }
      if (differing++ == 0) {
        firstX = x;
        firstY = y;
      }
    }
  }
  if (differing == 0) return testing::AssertionSuccess();
  const std::size_t at = actual.offset(firstX, firstY);
  std::ostringstream problem;
  problem << differing << " pixels differ from " << golden << ", the first at (" << firstX << ", " << firstY
          << "): screen rgb(" << int(actual.rgb[at]) << ", " << int(actual.rgb[at + 1]) << ", " << int(actual.rgb[at + 2])
          << "), golden rgb(" << int(expected->rgb[at]) << ", " << int(expected->rgb[at + 1]) << ", "
          << int(expected->rgb[at + 2]) << ")";
  return withCandidate(problem.str());
}

}  // namespace lc::test
