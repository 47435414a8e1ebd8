#pragma once
// The engine's results for one instant, computed exactly as the program's
// main loop computes them.

#include <string>

#include "app/app_state.h"

namespace lc {

struct InstantValues {
  double julianDay = 0;
  float colongitude = 0;          // degrees
  float subsolarLatitudeDeg = 0;  // degrees
  float illuminatedFraction = 0;  // 0..1
  float phaseMeasure = 0;         // degrees
};

// Runs the engine on the local date and time texts with s.timeZone; the
// Sun and Moon fields of s hold this instant afterwards.
InstantValues evaluateInstant(AppState& s, const std::string& dateText, const std::string& timeText);

}  // namespace lc
