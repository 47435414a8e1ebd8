#pragma once
// Selenographic position of the Sun and the colongitude; the engine's
// inverse sine and cosine.

#include "app/app_state.h"

namespace lc {

// Sun and Moon fields -> subsolarLongitude, subsolarLatitude, colongitude.
void computeColongitude(AppState& s);
// -pi/2..pi/2 radians; x in -1..1.
float arcSine(float x);
// 1.570796 - arcSine(x), radians.
float arcCosine(float x);

}  // namespace lc
