#pragma once
// Elongation, phase angle, illuminated fraction and the phase measure.

#include "app/app_state.h"

namespace lc {

struct PhaseResult {
  float illuminatedFraction = 0.0f;  // 0..1
  float phaseMeasure = 0.0f;         // degrees, 0 < value <= 360
};

// Reads the Sun and Moon fields only; the caller stores what it needs.
PhaseResult computePhase(const AppState& s);

// The geometry computePhase starts from, for callers and tests that need it.
struct PhaseGeometry {
  float elongation = 0.0f;      // radians, about 0..pi
  float phaseAngle = 0.0f;      // Sun-Moon-Earth, radians, about 0..pi
  int longitudeDifference = 0;  // Moon minus Sun, whole degrees, -359..359
  bool waxing = false;          // the Moon east of the Sun
};
PhaseGeometry phaseGeometry(const AppState& s);
// The phase measure of a phase angle (radians) on the waxing or waning side,
// degrees, 0 < value <= 360.
float phaseMeasureOf(float phaseAngle, bool waxing, double degToRad);

}  // namespace lc
