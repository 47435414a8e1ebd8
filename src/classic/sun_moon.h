#pragma once
// Low-precision geocentric positions of the Sun and the Moon for the
// Julian centuries of the instant.

namespace lc {

// Angles grow without reduction.
struct SunMoon {
  float sunMeanLongitude = 0;        // L0, degrees
  float sunLongitude = 0;            // apparent longitude, degrees
  float sunDistance = 0;             // km
  float moonArgumentOfLatitude = 0;  // F, radians
  float moonMeanLongitude = 0;       // L', radians
  float moonNode = 0;                // ascending node, radians
  float moonDistance = 0;            // km
  float moonLatitude = 0;            // degrees
  float moonLongitude = 0;           // radians
};

SunMoon computeSunMoon(double centuries, double centuriesSquared);

}  // namespace lc
