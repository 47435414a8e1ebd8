#include "screen/arc_range.h"

#include <cmath>
#include <numbers>

namespace lc {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kQuarterTurn = kTwoPi / 4;

// An arc may enter a quadrant by this much (radians) and still reach no
// pixel inside it: a pixel there with offsets up to m <= kQuadrantReach
// lies at least atan(1 / m) from the quadrant's axes, which exceeds its
// slack of 0.5 / distance by 5e-9 or more. Likewise a quadrant may stick
// out of the arc by this much and keep all its pixels: their slack is
// 5e-9 or more.
constexpr double kQuadrantOverlap = 1e-11;

// Wraps an angle outside 0..2pi into it; 2pi itself stays, so that 0..2pi is
// the whole turn.
double turnAngle(double a) {
  if (a >= 0 && a <= kTwoPi) return a;
  a = std::fmod(a, kTwoPi);
  return a < 0 ? a + kTwoPi : a;
}

// How far counter-clockwise from the arc's start (0..2pi) the quadrant's
// first axis lies.
double quadrantFromStart(int quadrant, double start) {
  return std::fmod(quadrant * kQuarterTurn - start + 2 * kTwoPi, kTwoPi);
}

}  // namespace

ArcRange::ArcRange(double startRadians, double endRadians) {
  start_ = turnAngle(startRadians);
  span_ = turnAngle(endRadians) - start_;
  if (span_ < 0) span_ += kTwoPi;
  const double end = start_ + span_;
  startX_ = std::cos(start_);
  startY_ = std::sin(start_);
  endX_ = std::cos(end);
  endY_ = std::sin(end);
  if (span_ >= kTwoPi) {
    kind_ = Kind::whole;
  } else if (!std::isfinite(span_)) {
    kind_ = Kind::byDirection;
  } else {
    kind_ = span_ <= kTwoPi / 2 ? Kind::narrow : Kind::wide;
  }
  // An arc that enters no quadrant lies within the overlap of an axis, whose
  // pixels then belong: every quadrant is sampled.
  for (int q = 0; q < 4; ++q) {
    reached_[q] = entersQuadrant(q);
    coveredNear_[q] = liesInside(q);
  }
  if (!reached_[0] && !reached_[1] && !reached_[2] && !reached_[3]) reached_[0] = reached_[1] = reached_[2] = reached_[3] = true;
}

bool ArcRange::covers(int quadrant) const {
  return quadrantFromStart(quadrant, start_) + kQuarterTurn <= span_;
}

// The quadrant's open interval of directions, from u to u + pi/2 counted
// from the start, meets the arc's 0..span by more than the overlap unless it
// begins past the arc's end and ends before the turn comes back to the
// start. Written so that a NaN arc meets all.
bool ArcRange::entersQuadrant(int quadrant) const {
  const double u = quadrantFromStart(quadrant, start_);
  return !(u >= span_ - kQuadrantOverlap && u + kQuarterTurn <= kTwoPi + kQuadrantOverlap);
}

// The quadrant, from u to u + pi/2 counted from the start (u just short of
// a turn: it begins just before the start), within the arc's 0..span but
// for the overlap at either end. Its pixels within kQuadrantReach then lie
// inside the arc or closer to it than their slack. False for a NaN arc.
bool ArcRange::liesInside(int quadrant) const {
  const double u = quadrantFromStart(quadrant, start_);
  const double lead = u > kTwoPi - kQuadrantOverlap ? u - kTwoPi : u;
  return lead >= -kQuadrantOverlap && lead + kQuarterTurn <= span_ + kQuadrantOverlap;
}

bool ArcRange::containsByDirection(double dx, double dyUp) const {
  const double rho = std::sqrt(dx * dx + dyUp * dyUp);
  if (rho == 0) return true;
  double phi = std::atan2(dyUp, dx);
  if (phi < 0) phi += kTwoPi;
  double fromStart = phi - start_;
  if (fromStart < 0) fromStart += kTwoPi;
  const double slack = 0.5 / rho;
  return fromStart <= span_ + slack || fromStart >= kTwoPi - slack;
}

}  // namespace lc
