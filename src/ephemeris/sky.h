#pragma once
// The sky at the observer's site from the Swiss Ephemeris: topocentric
// altitudes of the Moon and the Sun, and a day's rises, sets, the Moon's
// transit and the three twilights.
//
// Rise and set are the almanacs': the upper limb on the horizon 90 degrees
// from the vertical, with standard refraction (about 34' there; a site's
// height thins the air and so the refraction, but adds no dip); the Moon
// from its topocentric place, with its topocentric semidiameter. Twilights
// begin and end with the Sun's centre at 6, 12 and 18 degrees below the
// horizon, without refraction.

#include <optional>

#include "ephemeris/observer_site.h"
#include "ephemeris/precise_model.h"

namespace lc {

struct Altitudes {
  double moonAltitudeDeg = 0;  // of the centre, topocentric
  double moonAzimuthDeg = 0;   // from north through east, 0..360
  double sunAltitudeDeg = 0;   // of the centre, topocentric
};

// One day's events as UT Julian dates; nullopt where the day has none.
struct SkyDay {
  std::optional<double> moonrise, moonTransit, moonset;
  std::optional<double> sunrise, sunset;
  std::optional<double> civilDawn, civilDusk;
  std::optional<double> nauticalDawn, nauticalDusk;
  std::optional<double> astronomicalDawn, astronomicalDusk;
};

// The library's settings are global: the PreciseModel that set its data
// directory must exist before this object and outlive it. Every call throws
// PreciseModelError for a date the library cannot compute.
class Sky {
 public:
  explicit Sky(const PreciseModel& model) : model_(model) {}

  // At a UT Julian date; with refraction the altitudes are apparent (as
  // seen, as almanacs give them: 1013.25 hPa reduced for the height, 10
  // degrees C), without it geometric. Below the horizon, where refraction
  // cannot lift a body into view, the apparent altitude is the geometric one,
  // as the library has it: it jumps by about 34' where a body sets.
  Altitudes altitudesAt(const Site& site, double jdUt, bool refraction = true) const;

  // The first of each event within [dayStartUt, dayEndUt), the UT bounds of
  // one local day. A body that does not rise or set in that time (the
  // midnight Sun, a circumpolar Moon, or the Moon's rise that slips past
  // midnight about once a month) gives nullopt. At high latitudes a day can
  // hold two moonrises; like the almanacs, the first is given.
  // The day is fitted once (FittedSky), its span at most 26 hours.
  SkyDay skyDay(const Site& site, double dayStartUt, double dayEndUt) const;

 private:
  const PreciseModel& model_;
};

}  // namespace lc
