#include "core/search.h"

#include <gtest/gtest.h>

#include <cmath>

namespace lc {
namespace {

ScannedRise scanOf(double from, double until, double step, double tolerance) {
  ScannedRise scan;
  scan.from = from;
  scan.until = until;
  scan.step = step;
  scan.tolerance = tolerance;
  return scan;
}

const double kPi = std::acos(-1.0);

TEST(ScannedRise, FindRise_narrowsTheCrossingToTheTolerance) {
  // A line through zero at t = 10.3, and a sine that rises through zero at
  // 2 pi k: the found instant lies within the tolerance after the root.
  struct Case {
    const char* name;
    FunctionOfTime f;
    double from, root;
  };
  const Case cases[] = {
      {"line", [](double t) { return t - 10.3; }, 0, 10.3},
      {"sine", [](double t) { return std::sin(t); }, 1, 2 * kPi},
      {"wrapped angle", [](double t) { return signedAngleDeg(12.2 * t - 90); }, 0, 90 / 12.2},
  };
  for (const Case& c : cases) {
    const SearchResult found = findRise(c.f, scanOf(c.from, c.from + 100, 0.25, 1e-7));
    ASSERT_EQ(found.status, SearchStatus::Found) << c.name;
    EXPECT_GE(found.at, c.root - 1e-12) << c.name;
    EXPECT_LE(found.at - c.root, 1e-7) << c.name;
    EXPECT_GE(found.resumeAt, found.at) << c.name;
    EXPECT_LE(found.resumeAt - found.at, 0.25) << c.name;
  }
}

TEST(ScannedRise, FindRise_skipsFallsAndWraps) {
  // An angle that grows by 12 degrees a unit wraps from +180 to -180: that
  // jump is no rise, and the first rise is the crossing of zero after it.
  const FunctionOfTime angle = [](double t) { return signedAngleDeg(12 * t + 100); };
  const SearchResult found = findRise(angle, scanOf(0, 100, 1, 1e-9));
  ASSERT_EQ(found.status, SearchStatus::Found);
  EXPECT_NEAR(found.at, 260.0 / 12, 1e-8);
  // A falling quantity never rises, and nothing is found past the end.
  EXPECT_EQ(findRise([](double t) { return -t; }, scanOf(-5, 5, 1.0 / 24, 1e-6)).status, SearchStatus::NoRise);
  EXPECT_EQ(findRise([](double t) { return t - 20; }, scanOf(0, 10, 1.0 / 24, 1e-6)).status, SearchStatus::NoRise);
}

TEST(ScannedRise, FindRise_armedOnlyBelowTheMark) {
  // A sawtooth rising through zero at 5 and 15 (period 10), dipping back
  // below zero just after each rise: without the mark the dip's rise at 5.5
  // counts; with it only the rise after the next fall below -3 does.
  const FunctionOfTime f = [](double t) {
    const double phase = std::fmod(t, 10.0);
    if (phase >= 5 && phase < 5.4) return 0.5;
    if (phase >= 5.4 && phase < 5.5) return -0.5;
    return phase - 5;
  };
  ScannedRise scan = scanOf(5.2, 40, 0.1, 1e-3);
  EXPECT_NEAR(findRise(f, scan).at, 5.5, 1e-3);
  scan.armBelow = -3;
  EXPECT_NEAR(findRise(f, scan).at, 15, 1e-3);
}

TEST(ScannedRise, FindRise_midpointsOnTheResolution) {
  // Whole seconds: every instant looked at is whole, and the rise comes out
  // as the first whole second at which f >= 0.
  bool whole = true;
  const FunctionOfTime f = [&](double t) {
    whole = whole && t == std::floor(t);
    return t - 1000.4;
  };
  ScannedRise scan = scanOf(0, 5000, 3600, 1);
  scan.resolution = 1;
  scan.largestRise = 1e6;
  const SearchResult found = findRise(f, scan);
  EXPECT_TRUE(whole);
  EXPECT_EQ(found.at, 1001);
}

TEST(PredictedRise, FindRise_convergesFromAGuessInFewSteps) {
  // Each quantity with the rate a caller would predict: the root to far
  // under the tolerance, in a handful of evaluations, wherever the guess
  // falls in the window.
  struct Case {
    const char* name;
    FunctionOfTime f;
    double root, rate, windowDays;
    int mostEvaluations;
  };
  // The elongation-like quantity's root, where 12.19 (t - 7.3) = -1.5 sin(t / 4.4).
  double elongationRoot = 7.3;
  for (int i = 0; i < 50; ++i) elongationRoot = 7.3 - 1.5 * std::sin(elongationRoot / 4.4) / 12.19;
  const Case cases[] = {
      {"line, rate right", [](double t) { return 3 * (t - 4.2); }, 4.2, 3, 2, 3},
      {"line, rate a third off", [](double t) { return 3 * (t - 4.2); }, 4.2, 2, 2, 4},
      {"elongation-like", [](double t) { return 12.19 * (t - 7.3) + 1.5 * std::sin(t / 4.4); },
       elongationRoot, 12.19, 2, 6},
      {"wrapped angle", [](double t) { return signedAngleDeg(12.19 * t + 170); }, 190 / 12.19, 12.19, 3, 5},
  };
  for (const Case& c : cases) {
    const double root = c.root;
    for (const double guessOff : {-0.7, -0.1, 0.0, 0.05, 0.6}) {
      PredictedRise search;
      search.from = root - c.windowDays;
      search.until = root + c.windowDays;
      search.predicted = root + guessOff;
      search.rate = c.rate;
      search.tolerance = 1e-8;
      const SearchResult found = findRise(c.f, search);
      ASSERT_EQ(found.status, SearchStatus::Found) << c.name << " " << guessOff;
      EXPECT_NEAR(found.at, root, 1e-10) << c.name << " " << guessOff;
      EXPECT_LE(found.evaluations, c.mostEvaluations + (guessOff != 0)) << c.name << " " << guessOff;
    }
  }
}

TEST(PredictedRise, FindRise_keepsToItsBracket) {
  // A step (an apparent altitude where refraction ends), a kink, and a rise
  // outside the window: the bracket holds the first two to the tolerance,
  // and the third is no rise of this window.
  struct Case {
    const char* name;
    FunctionOfTime f;
    double from, until, predicted, rate;
    SearchStatus status;
    double root;
  };
  const Case cases[] = {
      {"step", [](double t) { return t < 2.345 ? t - 3 : t - 2.3; }, 2, 3, 2.5, 1, SearchStatus::Found, 2.345},
      {"kink", [](double t) { return std::min(t - 1.25, 0.1 * (t - 1.5) + 2); }, 0, 3, 2, 1, SearchStatus::Found,
       1.25},
      {"beyond the window", [](double t) { return t - 5; }, 0, 3, 1, 1, SearchStatus::NoRise, 0},
      {"before the window", [](double t) { return t + 1; }, 0, 3, 1, 1, SearchStatus::NoRise, 0},
  };
  for (const Case& c : cases) {
    PredictedRise search;
    search.from = c.from;
    search.until = c.until;
    search.predicted = c.predicted;
    search.rate = c.rate;
    search.tolerance = 1e-9;
    const SearchResult found = findRise(c.f, search);
    EXPECT_EQ(found.status, c.status) << c.name;
    if (c.status == SearchStatus::Found) {
      EXPECT_NEAR(found.at, c.root, 2e-9) << c.name;
    }
    EXPECT_LE(found.evaluations, 60) << c.name;
  }
}

}  // namespace
}  // namespace lc
