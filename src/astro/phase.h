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

}  // namespace lc
