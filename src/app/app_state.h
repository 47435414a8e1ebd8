#pragma once
// The one record of the program's state. Every subsystem reads and writes
// these fields and keeps nothing of its own between calls. Single-precision
// fields are float on purpose: their rounding is part of the results.

#include <array>
#include <string>

namespace lc {

struct AppState {
  // Fixed tables, indexed 1..12 and 1..4 through the accessors below.
  std::array<float, 12> monthDays{};        // days per month, February 28
  std::array<std::string, 12> monthNames{};  // "January".."December"
  std::array<std::string, 4> phaseNames{};   // 13 characters each, right-aligned
  std::string markerShape;                   // turtle text of the feature marker
  std::string markerErase;                   // the same outline, in the background colour
  double degToRad = 0.0;                     // pi/180 from the 15-digit pi

  // Settings.
  float timeZone = 0.0f;  // hours east of Greenwich
  std::string placeName;  // shown after the local time

  // The instant.
  std::string dateEntry;  // "" or "C": the clock; else "mm-dd-yyyy" (separators "-" or "/")
  std::string timeEntry;  // "" or "C": the clock; else "hh:mm:ss"
  std::string dateText;   // working date of the pass, "mm-dd-yyyy"
  std::string timeText;   // working time of the pass, "hh:mm:ss"
  float year = 0.0f;
  float month = 0.0f;
  float day = 0.0f;    // calendar day, then the UT day after computeJulianDate
  float hours = 0.0f;  // local time of day, 0 <= hours < 24
  double julianDay = 0.0;
  double centuries = 0.0;  // Julian centuries from 2000 January 1.5
  double centuriesSquared = 0.0;

  // Sun and Moon; angles grow without reduction.
  float sunMeanLongitude = 0.0f;        // L0, degrees
  float sunLongitude = 0.0f;            // apparent longitude, degrees
  float sunDistance = 0.0f;             // km
  float moonArgumentOfLatitude = 0.0f;  // F, radians
  float moonMeanLongitude = 0.0f;       // L', radians
  float moonNode = 0.0f;                // ascending node, radians
  float moonDistance = 0.0f;            // km
  float moonLatitude = 0.0f;            // degrees
  float moonLongitude = 0.0f;           // radians

  // Selenographic position of the Sun.
  float subsolarLongitude = 0.0f;  // degrees, 0..360 after reduction
  float subsolarLatitude = 0.0f;   // radians, about +-0.027
  float colongitude = 0.0f;        // degrees, 0..360 (360 only when l0 is a float or two above 90)

  // Phase.
  float illuminatedFraction = 0.0f;  // 0..1
  float phaseMeasure = 0.0f;         // degrees, 0 < value <= 360: 90 full, 180 last quarter, 270 new, 360 first quarter

  // Moon picture sweep.
  float previousPhase = 0.0f;
  float sweepEnd = 0.0f;
  float sweepPhase = 0.0f;

  // Flags are 0 or 1.
  float fullRedraw = 1.0f;
  float simulationOn = 0.0f;
  float simulationFromClock = 0.0f;

  // Step of the clock advance.
  float dayStep = 0.0f;
  float hourStep = 0.0f;
  float minuteStep = 0.0f;
  float secondStep = 0.0f;

  // Feature marker.
  float markerState = 0.0f;  // 0 none, 1 shown, 2 to be erased this pass
  float markerX = 0.0f;      // world coordinates of the marker's anchor
  float markerY = 0.0f;

  std::string lastKey;  // the key text of this pass, "" when none

  float monthLength(int month1to12) const { return monthDays[static_cast<std::size_t>(month1to12 - 1)]; }
  const std::string& monthName(int month1to12) const { return monthNames[static_cast<std::size_t>(month1to12 - 1)]; }
  const std::string& phaseName(int phase1to4) const { return phaseNames[static_cast<std::size_t>(phase1to4 - 1)]; }
};

// The entries select the clock when they are "" or "C".
inline bool selectsClock(const std::string& entry) { return entry.empty() || entry == "C"; }

// Start-up steps 1 and 3 to 6: tables, constants, flags (settings and key
// bindings are done by the caller). Tests start from this state too.
void initialiseTables(AppState& state);

}  // namespace lc
