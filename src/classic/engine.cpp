#include "classic/engine.h"

#include "classic/phase.h"

namespace lc {

namespace {

// The texts, the Julian date, and the Sun and Moon.
Evaluation positionsAt(const CivilInstant& instant) {
  Evaluation e;
  static_cast<CalendarFields&>(e) = parseWorkingInstant(instant.dateText, instant.timeText);
  const JulianDate jd = computeJulianDate(e, instant.timeZone);
  e.day = jd.utDay;
  e.julianDay = jd.julianDay;
  e.centuries = jd.centuries;
  e.centuriesSquared = jd.centuriesSquared;
  static_cast<SunMoon&>(e) = computeSunMoon(e.centuries, e.centuriesSquared);
  return e;
}

}  // namespace

Evaluation evaluate(const CivilInstant& instant) {
  Evaluation e = positionsAt(instant);
  static_cast<Selenographic&>(e) = computeColongitude(e);
  const PhaseResult phase = computePhase(e);
  e.illuminatedFraction = phase.illuminatedFraction;
  e.phaseMeasure = phase.phaseMeasure;
  return e;
}

float phaseMeasureAt(const CivilInstant& instant) { return computePhase(positionsAt(instant)).phaseMeasure; }

}  // namespace lc
