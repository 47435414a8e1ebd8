#pragma once
// The part of an ellipse an arc keeps. A pixel at offset (dx, dyUp) from the
// centre (whole pixels, y upward) belongs when its direction lies from the
// start angle counter-clockwise to the end angle, with half a pixel of slack
// at each end (0.5 / distance radians), so that the pixels at both end angles
// are drawn even when the direction falls a rounding error short of them.
//
// Most pixels lie well inside or well outside and are told apart by the side
// of the two end rays they lie on (two cross products); only those within a
// pixel of an end ray have their direction measured.

#include <cmath>

namespace lc {

class ArcRange {
 public:
  // Radians, counter-clockwise from +x. Angles outside 0..2pi are wrapped
  // into it; 2pi itself stays, so that 0..2pi is the whole turn.
  ArcRange(double startRadians, double endRadians);

  // Quadrant 0..3 counter-clockwise from +x lies wholly inside.
  bool covers(int quadrant) const;
  // Every pixel of the quadrant within kQuadrantReach pixels belongs: the
  // quadrant lies inside, or sticks out by less than any such pixel's slack.
  bool coversNear(int quadrant) const { return coveredNear_[quadrant & 3]; }
  // False only when no pixel strictly inside the quadrant (neither offset
  // 0) within kQuadrantReach pixels can belong. A pixel on its axes may
  // still: the other quadrant bounded by that axis then reaches it.
  bool reaches(int quadrant) const { return reached_[quadrant & 3]; }
  static constexpr double kQuadrantReach = 1e8;
  // The pixel at this offset belongs.
  bool contains(double dx, double dyUp) const;
  // The same answer from the pixel's direction itself (an atan2 each): the
  // rule contains() keeps.
  bool containsByDirection(double dx, double dyUp) const;

  double start() const { return start_; }
  double span() const { return span_; }

 private:
  enum class Kind {
    whole,        // the full turn: every pixel
    narrow,       // up to half a turn: inside both end rays
    wide,         // more than half a turn: inside either end ray
    byDirection,  // an end that is not a number keeps only the slack before the start
  };
  // Pixels farther than this from an end ray's line (pixels, either side)
  // are told by side alone. A pixel at distance r from the centre and one
  // pixel from a ray lies asin(1 / r) >= 1 / r from its direction, twice
  // the slack of 0.5 / r: the side decides only where the direction would
  // decide the same with 0.5 / r to spare, far above the rounding of either.
  static constexpr double kSideMargin = 1;
  // Beyond this offset (pixels) the cross products' rounding could approach
  // that spare; such pixels have their direction measured.
  static constexpr double kSideReach = 1e9;

  bool entersQuadrant(int quadrant) const;
  bool liesInside(int quadrant) const;

  double start_ = 0;  // radians, 0..2pi
  double span_ = 0;   // radians counter-clockwise from the start, 0..2pi
  // Unit vectors along the start and the end ray.
  double startX_ = 1, startY_ = 0, endX_ = 1, endY_ = 0;
  Kind kind_ = Kind::narrow;
  bool reached_[4] = {true, true, true, true};
  bool coveredNear_[4] = {false, false, false, false};
};

// The cross products are the pixel's distances (pixels) from the lines of
// the start and end rays, positive counter-clockwise of the ray. Inline: it
// runs for every pixel of a quadrant the arc covers in part.
inline bool ArcRange::contains(double dx, double dyUp) const {
  if (kind_ == Kind::whole) return true;
  if (kind_ != Kind::byDirection && std::fabs(dx) < kSideReach && std::fabs(dyUp) < kSideReach) {
    const double pastStart = startX_ * dyUp - startY_ * dx;
    const double pastEnd = endX_ * dyUp - endY_ * dx;
    const bool insideStart = pastStart > kSideMargin, outsideStart = pastStart < -kSideMargin;
    const bool insideEnd = pastEnd < -kSideMargin, outsideEnd = pastEnd > kSideMargin;
    if (kind_ == Kind::narrow) {
      if (insideStart && insideEnd) return true;
      if (outsideStart || outsideEnd) return false;
    } else {
      if (insideStart || insideEnd) return true;
      if (outsideStart && outsideEnd) return false;
    }
  }
  return containsByDirection(dx, dyUp);
}

}  // namespace lc
