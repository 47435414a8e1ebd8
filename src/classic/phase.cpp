#include "classic/phase.h"

#include <cmath>

#include "classic/colongitude.h"
#include "core/numbers.h"

namespace lc {

PhaseGeometry phaseGeometry(const SunMoon& s) {
  const double degToRad = kDegToRad;
  const double sunLongitude = s.sunLongitude;    // degrees
  const double moonLongitude = s.moonLongitude;  // radians
  const double sunDistance = s.sunDistance;

  PhaseGeometry g;
  // Cosine of the elongation.
  const double x =
      roundToSingle(std::cos(s.moonLatitude * degToRad) * std::cos(moonLongitude - sunLongitude * degToRad));
  g.elongation = arcCosine(static_cast<float>(x));
  // The triangle Sun-Moon-Earth; K takes the cosine as stored above.
  const double n = roundToSingle(sunDistance * std::sin(static_cast<double>(g.elongation)));
  const double k = roundToSingle(s.moonDistance - sunDistance * x);
  g.phaseAngle = angleOfPoint(static_cast<float>(k), static_cast<float>(n));

  // Neither longitude is reduced: the whole-degree difference is brought
  // into -359..359 keeping its sign, and its sine tells the side. At 180 the
  // sine of 180 degrees is a tiny positive number, so that counts as waxing.
  // A difference beyond the range of long (only an absurd zone makes one)
  // takes the end of that range instead of an undefined conversion.
  g.longitudeDifference = static_cast<int>(wholeNumber(moonLongitude / degToRad - sunLongitude) % 360);
  g.waxing = std::sin(g.longitudeDifference * degToRad) > 0;
  return g;
}

float phaseMeasureOf(float phaseAngle, bool waxing) {
  const double degToRad = kDegToRad;
  // 90 full moon, 180 last quarter, 270 new moon, 360 first quarter; the
  // wrap takes off a turn only above 360, so a waxing quarter stays at 360.
  double p = roundToSingle(phaseAngle / degToRad);
  if (waxing) p = roundToSingle(360 - p);
  p = roundToSingle(p + 90);
  if (p > 360) p = roundToSingle(p - 360);
  return static_cast<float>(p);
}

PhaseResult computePhase(const SunMoon& s) {
  const PhaseGeometry g = phaseGeometry(s);
  PhaseResult result;
  result.illuminatedFraction = static_cast<float>((std::cos(static_cast<double>(g.phaseAngle)) + 1) / 2);
  result.phaseMeasure = phaseMeasureOf(g.phaseAngle, g.waxing);
  return result;
}

}  // namespace lc
