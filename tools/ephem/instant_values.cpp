#include "ephem/instant_values.h"

#include "astro/colongitude.h"
#include "astro/julian_date.h"
#include "astro/phase.h"
#include "astro/sun_moon.h"

namespace lc {

InstantValues evaluateInstant(AppState& s, const std::string& dateText, const std::string& timeText) {
  s.dateText = dateText;
  s.timeText = timeText;
  parseWorkingInstant(s);
  computeJulianDate(s);
  computeSunMoon(s);
  computeColongitude(s);
  const PhaseResult phase = computePhase(s);
  InstantValues v;
  v.julianDay = s.julianDay;
  v.colongitude = s.colongitude;
  v.subsolarLatitudeDeg = static_cast<float>(s.subsolarLatitude / s.degToRad);
  v.illuminatedFraction = phase.illuminatedFraction;
  v.phaseMeasure = phase.phaseMeasure;
  return v;
}

}  // namespace lc
