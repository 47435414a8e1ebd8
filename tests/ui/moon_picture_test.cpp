// The Moon picture, checked on the framebuffer: which pixels of the disc are
// lit, what a sweep changes, and that nothing spills outside the disc.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <vector>

#include "ui/app_state.h"
#include "ui/moon_picture.h"
#include "screen/screen.h"

namespace lc {
namespace {

constexpr int kDark = 8;
constexpr int kLit = 15;
constexpr double kPi = 3.14159265358979;

// The disc centre in physical pixels: world (539, 379).
constexpr int kCentreColumn = 539;
constexpr int kCentreRow = 100;

// The lit part of the disc when the terminator stands at `phase` degrees:
// the terminator is the half ellipse of horizontal half axis 100 |sin phase|;
// the lit side is the right one from 270 through 360 to 90.
class IdealPhase {
 public:
  explicit IdealPhase(double phase) : q_(std::fmod(phase, 360.0)) {
    const double halfAxis = 100 * std::abs(std::sin(q_ * kPi / 180));
    for (int dy = -kReach; dy <= kReach; ++dy) {
      halfWidth_[static_cast<std::size_t>(dy + kReach)] = halfAxis * std::sqrt(std::max(0.0, 1 - dy * dy / 10000.0));
    }
  }

  // dx to the right and dy upward from the centre, in pixels.
  bool lit(int dx, int dy) const {
    const double w = halfWidth_[static_cast<std::size_t>(dy + kReach)];
    if (q_ >= 270) return dx > w;
    if (q_ <= 90) return dx > -w;
    if (q_ <= 180) return dx < w;
    return dx < -w;
  }

  // Away from the terminator by `margin` pixels in every direction.
  bool clear(int dx, int dy, int margin) const {
    const bool here = lit(dx, dy);
    for (int ox : {-margin, 0, margin}) {
      for (int oy : {-margin, 0, margin}) {
        if (lit(dx + ox, dy + oy) != here) return false;
      }
    }
    return true;
  }

 private:
  static constexpr int kReach = 110;  // rows of the disc and a margin around it
  double q_;
  std::array<double, 2 * kReach + 1> halfWidth_{};
};

class MoonPicture : public ::testing::Test {
 protected:
  void SetUp() override {
    screen.setScreenMode();
    screen.painter.setWorldWindow(0, 0, 639, 479);
    initialiseTables(state);
    drawEmptyDisc(screen.painter);
  }

  // The picture's share of a main-loop pass; the loop then clears the request.
  void pass(float phase) {
    state.phaseMeasure = phase;
    updateMoonPicture(state, state.phaseMeasure, PictureMode{state.fullRedraw == 1, state.simulationOn == 1},
                      screen.painter);
    state.fullRedraw = 0;
  }
  void redrawAt(float phase) {
    state.fullRedraw = 1;
    pass(phase);
  }

  // Relative to the disc centre, dy upward.
  int at(int dx, int dy) const { return screen.bitmap.at(kCentreColumn + dx, kCentreRow - dy); }
  static int radiusSquared(int dx, int dy) { return dx * dx + dy * dy; }

  // Calls f(dx, dy) for the square around the disc that is on the screen
  // (the disc touches the right and top edges).
  template <class F>
  static void forSquare(F f) {
    for (int dy = -105; dy <= 100; ++dy) {
      for (int dx = -105; dx <= 100; ++dx) f(dx, dy);
    }
  }

  // Disc pixels that are 2 pixels or more from both the terminator and the
  // limb and do not show the colour of their side.
  int mismatches(double phase) const {
    const IdealPhase ideal(phase);
    int wrong = 0;
    forSquare([&](int dx, int dy) {
      if (radiusSquared(dx, dy) > 98 * 98 || !ideal.clear(dx, dy, 2)) return;
      if (at(dx, dy) != (ideal.lit(dx, dy) ? kLit : kDark)) ++wrong;
    });
    return wrong;
  }

  // Pixels of the square outside the disc's colours: 8 and 15 inside the
  // outline, 0 beyond radius 101 (the outline's own ring may be either).
  int strayPixels() const {
    int stray = 0;
    forSquare([&](int dx, int dy) {
      const int c = at(dx, dy);
      const int r2 = radiusSquared(dx, dy);
      if (r2 <= 99 * 99 && c != kDark && c != kLit) ++stray;
      if (r2 > 101 * 101 && c != 0) ++stray;
      if (c != 0 && c != kDark && c != kLit) ++stray;
    });
    return stray;
  }

  std::vector<std::uint8_t> snapshot() const { return screen.bitmap.pixels(); }

  Screen screen;
  AppState state;
};

TEST_F(MoonPicture, DrawEmptyDisc_darkInsideBlackOutside) {
  int notDark = 0;
  forSquare([&](int dx, int dy) {
    if (radiusSquared(dx, dy) <= 99 * 99 && at(dx, dy) != kDark) ++notDark;
  });
  EXPECT_EQ(notDark, 0);
  EXPECT_EQ(strayPixels(), 0);
}

class FullRedraw : public MoonPicture, public ::testing::WithParamInterface<float> {};

// The full picture is drawn at the phase and once more 0.2 beyond it.
TEST_P(FullRedraw, UpdateMoonPicture_litPartFollowsTheTerminator) {
  const float phase = GetParam();
  redrawAt(phase);
  EXPECT_EQ(mismatches(static_cast<double>(phase) + 0.2), 0);
  EXPECT_EQ(strayPixels(), 0);
  EXPECT_EQ(state.previousPhase, phase);
}

INSTANTIATE_TEST_SUITE_P(Phases, FullRedraw,
                         ::testing::Values(0.1f, 45.0f, 89.9f, 90.0f, 135.0f, 179.9f, 180.0f, 225.0f, 269.9f, 270.0f,
                                           300.0f, 359.9f, 360.0f));

TEST_F(MoonPicture, UpdateMoonPicture_fullRedrawWipesTheOldPicture) {
  const struct {
    float shown, next;
  } redraws[] = {{90, 270}, {45, 225}, {315, 135}};
  for (const auto& r : redraws) {
    redrawAt(r.shown);
    redrawAt(r.next);
    EXPECT_EQ(mismatches(static_cast<double>(r.next) + 0.2), 0) << r.shown << " then " << r.next;
    EXPECT_EQ(strayPixels(), 0);
  }
}

TEST_F(MoonPicture, UpdateMoonPicture_fullRedrawAt45LeavesTheTerminatorOnTheHalfEllipse) {
  redrawAt(45);
  const double halfAxis = 100 * std::sin(45.2 * kPi / 180);
  for (int dy : {0, 30, -30, 60, -60, 85, -85}) {
    const int limb = static_cast<int>(std::floor(std::sqrt(10000.0 - dy * dy)));
    int firstLit = -limb;
    while (firstLit < limb && at(firstLit, dy) != kLit) ++firstLit;
    const double boundary = -halfAxis * std::sqrt(1 - dy * dy / 10000.0);
    EXPECT_NEAR(firstLit, boundary, 1.5) << "row dy = " << dy;
    for (int dx = -limb + 1; dx < firstLit; ++dx) EXPECT_EQ(at(dx, dy), kDark) << dx << "," << dy;
    for (int dx = firstLit; dx < limb; ++dx) EXPECT_EQ(at(dx, dy), kLit) << dx << "," << dy;
  }
}

TEST_F(MoonPicture, UpdateMoonPicture_newMoonOutlinesOnlyTheRightLimb) {
  redrawAt(270);
  for (int degrees = 0; degrees < 360; degrees += 10) {
    if (degrees == 90 || degrees == 270) continue;  // the ends of the diameter belong to both halves
    const double a = degrees * kPi / 180;
    const int dx = static_cast<int>(std::lround(100 * std::cos(a)));
    const int dy = static_cast<int>(std::lround(100 * std::sin(a)));
    bool white = false;
    for (int ox = -1; ox <= 1; ++ox) {
      for (int oy = -1; oy <= 1; ++oy) {
        if (kCentreColumn + dx + ox < kScreenWidth && kCentreRow - dy - oy >= 0) white |= at(dx + ox, dy + oy) == kLit;
      }
    }
    EXPECT_EQ(white, dx > 0) << degrees << " degrees";
  }
}

TEST_F(MoonPicture, UpdateMoonPicture_crescentThinnerThanAPixelFillsNothing) {
  redrawAt(270.05f);
  int lit = 0;
  forSquare([&](int dx, int dy) {
    if (at(dx, dy) != kLit) return;
    ++lit;
    EXPECT_GE(radiusSquared(dx, dy), 98 * 98) << dx << "," << dy;
    EXPECT_GE(dx, 0) << dx << "," << dy;
  });
  EXPECT_GT(lit, 150);  // the right limb and the terminator on it
  EXPECT_EQ(strayPixels(), 0);
}

TEST_F(MoonPicture, UpdateMoonPicture_sweepRunsOnThroughThreeHundredSixty) {
  const struct {
    float from, to, sweepEnd;
  } sweeps[] = {{359.9f, 0.3f, 360.3f}, {350.0f, 8.0f, 368.0f}};
  for (const auto& w : sweeps) {
    redrawAt(w.from);
    const std::vector<std::uint8_t> before = snapshot();
    pass(w.to);

    EXPECT_FLOAT_EQ(state.sweepEnd, w.sweepEnd);
    EXPECT_GT(state.sweepPhase, state.sweepEnd);
    EXPECT_LE(state.sweepPhase, state.sweepEnd + 0.2f);
    EXPECT_EQ(state.previousPhase, w.to);

    // No reset and no fill: only the strips between the terminators and the
    // diameter change, and only to white.
    const double strip = 100 * std::max(std::abs(std::sin(w.from * kPi / 180)), std::sin((w.to + 0.2) * kPi / 180));
    const std::vector<std::uint8_t>& after = screen.bitmap.pixels();
    for (std::size_t i = 0; i < after.size(); ++i) {
      if (after[i] == before[i]) continue;
      const int dx = static_cast<int>(i % kScreenWidth) - kCentreColumn;
      EXPECT_LE(std::abs(dx), strip + 1.5) << "pixel " << i << " from " << w.from;
      EXPECT_EQ(after[i], kLit) << "pixel " << i << " from " << w.from;
    }
    EXPECT_EQ(mismatches(static_cast<double>(w.to) + 0.2), 0) << "from " << w.from;
  }
}

TEST_F(MoonPicture, UpdateMoonPicture_backwardStepDrawsOnceAtThePreviousPhase) {
  redrawAt(100);
  const std::vector<std::uint8_t> before = snapshot();
  pass(99);

  EXPECT_EQ(state.sweepEnd, 99.0f);
  EXPECT_EQ(state.sweepPhase, 100.0f);
  EXPECT_EQ(state.previousPhase, 99.0f);

  // The dark terminator at 100 lies on the white one the redraw left at 100.2.
  const double halfAxis = 100 * std::sin(100 * kPi / 180);
  const std::vector<std::uint8_t>& after = screen.bitmap.pixels();
  int changed = 0;
  for (std::size_t i = 0; i < after.size(); ++i) {
    if (after[i] == before[i]) continue;
    ++changed;
    const int dx = static_cast<int>(i % kScreenWidth) - kCentreColumn;
    const int dy = kCentreRow - static_cast<int>(i / kScreenWidth);
    const double onEllipse = std::hypot(dx / halfAxis, dy / 100.0);
    EXPECT_NEAR(onEllipse, 1, 0.02) << dx << "," << dy;
    EXPECT_EQ(after[i], kDark) << dx << "," << dy;
  }
  EXPECT_GT(changed, 0);
}

TEST_F(MoonPicture, UpdateMoonPicture_sweepStepsAddUpInSinglePrecision) {
  // From 90 the float sums of 0.2 fall just short of each whole degree: the
  // fifth is 90.99998, still within a sweep to 91, so a sixth step follows and
  // the final one lands near 91.2. Sums kept in double would pass 91 after
  // five steps and end the sweep at 91 itself.
  const struct {
    float from, to;
    float lastAbove;  // the final sweep value lies above this, by at most 0.1
  } sweeps[] = {{90, 91, 91.1f}, {90, 92, 92.1f}, {10, 11, 11.1f}};
  for (const auto& w : sweeps) {
    redrawAt(w.from);
    pass(w.to);
    EXPECT_GT(state.sweepPhase, w.lastAbove) << w.from << " to " << w.to;
    EXPECT_LE(state.sweepPhase, w.lastAbove + 0.1f) << w.from << " to " << w.to;
  }
}

TEST_F(MoonPicture, UpdateMoonPicture_simulationRedrawsTheDiameterInTheGibbousAndCrescentSteps) {
  const struct {
    float phase;
    float simulationOn;
    int painted;  // put on the diameter before the sweep
    int expected;
  } cases[] = {
      {45, 1, kDark, kLit},  {45, 0, kDark, kDark},   // waxing gibbous
      {225, 1, kLit, kDark}, {225, 0, kLit, kLit},    // waning crescent
      {135, 1, kDark, kDark}, {315, 1, kLit, kLit},  // the other two never touch it
  };
  for (const auto& c : cases) {
    state.simulationOn = c.simulationOn;
    redrawAt(c.phase);
    screen.painter.setPixel(539, 329, c.painted);
    pass(c.phase + 0.5f);
    EXPECT_EQ(at(0, -50), c.expected) << "phase " << c.phase << ", simulation " << c.simulationOn;
  }
}

// Phases move forward by random small steps through several lunations, with
// and without the simulation and with an occasional full redraw: the disc
// keeps its colours, nothing leaks out and the lit part keeps to the phase.
TEST_F(MoonPicture, UpdateMoonPicture_randomSweepsKeepTheDiscConsistent) {
  std::mt19937 rng(19920412);
  std::uniform_real_distribution<float> step(0.0f, 4.0f);
  std::uniform_int_distribution<int> redrawChance(0, 59);
  float phase = 137.3f;
  redrawAt(phase);
  for (int i = 0; i < 1500; ++i) {
    phase += step(rng);
    if (phase > 360) phase -= 360;
    state.simulationOn = static_cast<float>((i / 150) % 2);
    const bool full = redrawChance(rng) == 0;
    state.fullRedraw = full ? 1.0f : 0.0f;
    pass(phase);
    ASSERT_EQ(strayPixels(), 0) << "pass " << i << ", phase " << phase;
    if (full || i % 10 == 0) {
      ASSERT_EQ(mismatches(phase), 0) << "pass " << i << ", phase " << phase;
    }
  }
}

}  // namespace
}  // namespace lc
