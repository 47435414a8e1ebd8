#pragma once
// The Sun's altitude over a lunar feature, from the Sun's selenographic
// latitude and the colongitude.

#include "classic/colongitude.h"

namespace lc {

// Sine of the Sun's altitude over the feature (selenographic degrees, + north
// and east), single precision as the dialog stores it, clamped to -1..1.
float sunAltitudeSine(const Selenographic& sun, float latitudeDeg, float longitudeDeg);
// The altitude in degrees, -90..90.
float sunAltitudeDeg(const Selenographic& sun, float latitudeDeg, float longitudeDeg);

}  // namespace lc
