#pragma once
// Low-precision geocentric positions of the Sun and the Moon for the
// Julian centuries of the instant.

#include "app/app_state.h"

namespace lc {

// centuries, centuriesSquared -> the Sun and Moon fields.
void computeSunMoon(AppState& s);

}  // namespace lc
