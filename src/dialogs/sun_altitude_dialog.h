#pragma once
// F1: the Sun's altitude over a lunar feature, and the feature marked.

#include "app/app_state.h"
#include "platform/services.h"

namespace lc {

// Sine of the Sun's altitude over the feature (degrees in, single precision
// as the dialog stores it), clamped to -1..1.
float sunAltitudeSine(const AppState& s, float latitudeDeg, float longitudeDeg);
// The altitude in degrees, -90..90.
float sunAltitudeDeg(const AppState& s, float latitudeDeg, float longitudeDeg);
void sunAltitudeDialog(AppState& s, Services& io);

}  // namespace lc
