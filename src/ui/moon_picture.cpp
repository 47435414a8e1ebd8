#include "ui/moon_picture.h"

#include <cmath>

#include "core/numbers.h"

namespace lc {

namespace {

// The disc, in world coordinates (y upward).
constexpr double kCentreX = 539;
constexpr double kCentreY = 379;
constexpr double kRadius = 100;
constexpr double kTopY = kCentreY + kRadius;
constexpr double kBottomY = kCentreY - kRadius;
constexpr double kRightLimbX = kCentreX + kRadius;
constexpr double kLeftLimbX = kCentreX - kRadius;

constexpr int kBackground = 0;
constexpr int kDark = 8;
constexpr int kLit = 15;

// Degrees of phase between consecutive terminators of a sweep; the half
// axis then changes by at most 100 sin(0.2 deg), about 0.35 pixel.
constexpr float kSweepStep = 0.2f;

// Half of the outline, as the arc (degrees) from one end of the vertical
// diameter round to the other.
struct Half {
  double startDegrees;
  double endDegrees;
};
constexpr Half kRightHalf{270, 90};
constexpr Half kLeftHalf{90, 270};

// The strokes a phase is drawn with. The "full" strokes repaint the lit part
// and fill it; they run only when the picture is redrawn from scratch, so a
// sweep never fills.
class Strokes {
 public:
  Strokes(PictureMode mode, Painter& painter) : painter_(painter), full_(mode.full), simulation_(mode.simulation) {}

  bool full() const { return full_; }
  bool simulation() const { return simulation_; }
  static double radians(double degrees) { return degrees * kDegToRad; }

  void circle(int colour) { painter_.drawCircle(kCentreX, kCentreY, kRadius, colour); }
  // A half of the outline, or with an aspect above 1 a half of the terminator
  // ellipse (vertical half axis 100, horizontal 100 / aspect).
  void half(Half h, int colour, float aspect = 1) {
    painter_.drawCircle(kCentreX, kCentreY, kRadius, colour, radians(h.startDegrees), radians(h.endDegrees),
                        static_cast<double>(aspect));
  }
  void diameter(int colour) { painter_.drawLine(kCentreX, kBottomY, kCentreX, kTopY, colour); }
  void fill(double x, int colour, int border) { painter_.floodFill(x, kCentreY, colour, border); }

 private:
  Painter& painter_;
  bool full_;
  bool simulation_;
};

void drawFirstQuarter(Strokes& d) {
  d.diameter(kLit);
  if (d.full()) {
    d.half(kRightHalf, kLit);
    d.fill(kRightLimbX - 1, kLit, kLit);
  }
}

void drawFullMoon(Strokes& d) {
  d.circle(kLit);
  if (d.full()) {
    d.circle(kLit);
    d.fill(kRightLimbX - 1, kLit, kLit);
  }
}

void drawLastQuarter(Strokes& d) {
  d.diameter(kLit);
  if (d.full()) {
    d.half(kLeftHalf, kLit);
    d.fill(kLeftLimbX + 1, kLit, kLit);
  }
}

void drawNewMoon(Strokes& d) {
  d.circle(kDark);
  if (d.full()) {
    d.circle(kDark);
    d.fill(kCentreX, kDark, kBackground);
  }
}

// White terminators on the right, closing in on the diameter as s grows.
void drawWaxingCrescent(Strokes& d, float s) {
  const double sine = std::sin(-d.radians(s));
  const auto aspect = static_cast<float>(1 / sine);
  // When the terminator lies within a pixel of the limb the fill starts on the
  // limb itself and so fills nothing.
  const auto terminatorX = static_cast<float>(100 * sine + (kCentreX + 1));
  const double fillX = terminatorX > kRightLimbX ? kRightLimbX : kRightLimbX - 1;
  d.half(kRightHalf, kLit, aspect);
  if (d.full()) {
    d.half(kRightHalf, kLit);
    d.fill(fillX, kLit, kLit);
  }
}

// Dark terminators on the left, growing from the diameter to the limb.
void drawWaningCrescent(Strokes& d, float s) {
  const double sine = std::sin(d.radians(s));
  const auto aspect = static_cast<float>(1 / -sine);
  const auto terminatorX = static_cast<float>(100 * sine + (kCentreX - 1));
  const double fillX = terminatorX < kLeftLimbX ? kLeftLimbX : kLeftLimbX + 1;
  d.half(kLeftHalf, kDark, aspect);
  if (d.full()) {
    d.half(kLeftHalf, kLit);
    d.half(kLeftHalf, kLit, aspect);
    d.fill(fillX, kLit, kLit);
  }
  if (d.simulation()) d.diameter(kDark);
}

// Dark terminators on the right, closing in from the limb to the diameter.
void drawWaningGibbous(Strokes& d, float s) {
  const auto aspect = static_cast<float>(1 / std::sin(d.radians(s)));
  d.half(kRightHalf, kDark, aspect);
  if (d.full()) {
    d.half(kLeftHalf, kLit);
    d.half(kRightHalf, kLit, aspect);
    d.fill(kLeftLimbX + 1, kLit, kLit);
  }
}

// White terminators on the left, growing from the diameter to the limb.
void drawWaxingGibbous(Strokes& d, float s) {
  const auto aspect = static_cast<float>(1 / std::cos(d.radians(90 - static_cast<double>(s))));
  d.half(kLeftHalf, kLit, aspect);
  if (d.full()) {
    d.half(kRightHalf, kLit);
    d.fill(kRightLimbX - 1, kLit, kLit);
  }
  if (d.simulation()) d.diameter(kLit);
}

}  // namespace

void drawEmptyDisc(Painter& painter) {
  painter.drawCircle(kCentreX, kCentreY, kRadius, kDark);
  painter.floodFill(kCentreX, kCentreY, kDark, kDark);
}

void updateMoonPicture(PictureSweep& s, float phaseMeasure, PictureMode mode, Painter& painter) {
  if (mode.full) {
    // Whatever is on the disc goes back to dark grey; only the black
    // background around the outline stops the fill.
    painter.floodFill(kCentreX, kCentreY, kDark, kBackground);
    s.previousPhase = phaseMeasure;
  }

  s.sweepEnd = phaseMeasure;
  // A measure far below the previous one has passed 360 and started again
  // near 0: the sweep runs on beyond 360 instead of backwards.
  if (s.sweepEnd < s.previousPhase && static_cast<double>(s.previousPhase) - s.sweepEnd > 270) {
    s.sweepEnd = static_cast<float>(static_cast<double>(s.sweepEnd) + 360);
  }

  // Each sum is rounded to single precision before the next comparison, so
  // the steps fall where a float accumulator puts them.
  for (s.sweepPhase = s.previousPhase; s.sweepPhase <= s.sweepEnd; s.sweepPhase += kSweepStep) {
    drawPhase(s, mode, painter);
  }

  s.previousPhase = phaseMeasure;
  // One step past the current phase (or, when the sweep did not run, at the
  // previous one), so the terminator of the last strip is always drawn.
  drawPhase(s, mode, painter);
}

void drawPhase(const PictureSweep& s, PictureMode mode, Painter& painter) {
  Strokes d(mode, painter);
  const float sweep = s.sweepPhase;
  const float q = sweep >= 360 ? static_cast<float>(static_cast<double>(sweep) - 360) : sweep;
  if (q == 0) {
    drawFirstQuarter(d);
  } else if (q == 90) {
    drawFullMoon(d);
  } else if (q == 180) {
    drawLastQuarter(d);
  } else if (q == 270) {
    drawNewMoon(d);
  } else if (q > 270) {
    drawWaxingCrescent(d, sweep);
  } else if (q > 180) {
    drawWaningCrescent(d, sweep);
  } else if (q > 90) {
    drawWaningGibbous(d, sweep);
  } else if (q > 0) {
    drawWaxingGibbous(d, sweep);
  }
}

}  // namespace lc
