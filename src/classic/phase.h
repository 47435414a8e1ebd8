#pragma once
// Elongation, phase angle, illuminated fraction and the phase measure.

#include <array>
#include <string_view>

#include "classic/sun_moon.h"

namespace lc {

struct PhaseResult {
  float illuminatedFraction = 0.0f;  // 0..1
  float phaseMeasure = 0.0f;         // degrees, 0 < value <= 360
};

PhaseResult computePhase(const SunMoon& s);

// Entry k names the phase measure 90 k; each is 13 characters, right-aligned.
inline constexpr std::array<const char*, 4> kPhaseNames = {"    Full Moon", " Last Quarter", "     New Moon",
                                                           "First Quarter"};
inline const char* phaseName(int phase1to4) { return kPhaseNames[static_cast<std::size_t>(phase1to4 - 1)]; }
// The same name without its padding, for listings and calendars.
inline std::string_view plainPhaseName(int phase1to4) {
  const std::string_view name = phaseName(phase1to4);
  return name.substr(name.find_first_not_of(' '));
}
// The phase measure of a quarter of elongation (the Moon's longitude less
// the Sun's: 0 new, 90 first quarter, 180 full, 270 last), as a phase1to4:
// the measure is the elongation plus 270 degrees, with 0 counted as 360.
inline int phaseOfElongationQuarter(int elongationDeg) { return (elongationDeg / 90 + 2) % 4 + 1; }

// The geometry computePhase starts from, for callers and tests that need it.
struct PhaseGeometry {
  float elongation = 0.0f;      // radians, about 0..pi
  float phaseAngle = 0.0f;      // Sun-Moon-Earth, radians, about 0..pi
  int longitudeDifference = 0;  // Moon minus Sun, whole degrees, -359..359
  bool waxing = false;          // the Moon east of the Sun
};
PhaseGeometry phaseGeometry(const SunMoon& s);
// The phase measure of a phase angle (radians) on the waxing or waning side,
// degrees, 0 < value <= 360.
float phaseMeasureOf(float phaseAngle, bool waxing);

}  // namespace lc
