#pragma once
// F1: the Sun's altitude over a lunar feature, and the feature marked.

#include <string>

#include "classic/colongitude.h"
#include "ui/loop_signals.h"
#include "ui/services.h"

namespace lc {

// The feature marker: an outline in colour 1 filled with colour 14, and the
// same strokes in colour 0 to take it off the picture again.
inline constexpr const char* kMarkerShape = "C1D8LHDGDGDGLHLHUEUEUEL2UERERERERGC14DP14,1";
inline constexpr const char* kMarkerErase = "C0D8LHDGDGDGLHLHUEUEUEL2UERERERERGC14DP0,0";

struct FeatureMarker {
  std::string markerShape;   // turtle text of the marker
  std::string markerErase;   // the same outline, in the background colour
  float markerState = 0.0f;  // 0 none, 1 shown, 2 to be erased this pass
  float markerX = 0.0f;      // world coordinates of the marker's anchor
  float markerY = 0.0f;
};

// Asks for the feature, prints the Sun's altitude over it for the
// selenographic position of the Sun, and marks it on the disc. The key of
// the pass is used up.
void sunAltitudeDialog(FeatureMarker& marker, LoopSignals& loop, const Selenographic& sun, Services& io);

}  // namespace lc
