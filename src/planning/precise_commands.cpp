#include "planning/precise_commands.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "core/instant.h"
#include "ephemeris/lunar_phases.h"
#include "ephemeris/precise_search.h"
#include "planning/commands.h"
#include "output/ics_writer.h"
#include "ephemeris/sky.h"

namespace lc {

namespace {

constexpr const char* kPhaseNames[] = {"New Moon", "First Quarter", "Full Moon", "Last Quarter"};
constexpr const char* kProduct = "-//lunarcalc//lunarcalc-ephem//EN";

// The model as the searches and tables call it, noting which ephemeris
// served.
class Engine {
 public:
  explicit Engine(const PreciseModel& model) : model_(model) {}
  PreciseEvaluation operator()(double jdUt) {
    const PreciseEvaluation e = model_.at(jdUt);
    if (e.source == EphemerisSource::Analytical) analytical_ = true;
    return e;
  }
  // An instant the command starts from or ends at must lie within the
  // model's years.
  void check(const std::string& option, const std::string& shown, double jdUt) {
    try {
      (*this)(jdUt);
    } catch (const PreciseModelError&) {
      throw UsageError(option + ": " + shown +
                       " lies outside the precise model's years (0001 to 3002); --model classic goes to 9999");
    }
  }
  void report(std::ostream& err) const {
    if (analytical_)
      err << "lunarcalc-ephem: the ephemeris data files cover 1800 to 2399; the library's built-in analytical "
             "ephemeris served the other instants\n";
  }

 private:
  const PreciseModel& model_;
  bool analytical_ = false;
};

const TimeZone& zoneOf(const Placing& p) { return *p.zone; }

using std::chrono::days;

// A command starts at an instant whose UTC the calendar can write, or not at
// all: a start of 01-01-0001 in a zone east of Greenwich lies before it.
void checkWritable(const std::string& option, const std::string& shown, UtcSeconds start) {
  if (start < kFirstUtc)
    throw UsageError(option + ": " + shown + " lies before 01-01-0001 00:00:00 UTC, where the calendar begins");
}

// The UTC instant of a typed local one: its own offset when it came with
// one, else the zone's.
UtcSeconds utcOf(const Instant& at, const TimeZone& zone, const std::string& option) {
  const LocalSeconds local = localOf(at.civil);
  UtcSeconds utc;
  try {
    utc = at.utcOffsetSeconds ? UtcSeconds{local.time_since_epoch() - *at.utcOffsetSeconds} : zone.toUtc(local);
  } catch (const TimeZoneError& e) {
    throw UsageError(option + ": " + e.what());
  }
  checkWritable(option, at.date + " " + at.time, utc);
  return utc;
}

// A wall-clock time a table steps onto, when the clocks skip it, is shown at
// the instant the clocks reach it after the gap: the offset in effect a day
// before, read at the wall clock of then taken as UTC less its offset.
UtcSeconds utcOfSteppedLocal(LocalSeconds local, const TimeZone& zone) {
  try {
    return zone.toUtc(local);
  } catch (const TimeZoneError&) {
    const UtcSeconds near{(local - days{1}).time_since_epoch()};
    return UtcSeconds{local.time_since_epoch()} - zone.utcOffset(near - zone.utcOffset(near));
  }
}

// Says that a date the zone's clocks skip has no row.
void reportSkippedDate(std::ostream& err, LocalSeconds day, const TimeZone& zone) {
  err << "lunarcalc-ephem: " << dateTextOf(civilOf(day)) << " does not exist in " << zone.name()
      << ": the clocks skip it, and it has no row\n";
}

// An instant as every precise row shows it: the local date and time, the
// UTC offset in effect, and UTC.
struct Stamp {
  std::string date, time, utcOffset, utc;
};
Stamp stampOf(UtcSeconds utc, const TimeZone& zone) {
  const Seconds offset = zone.utcOffset(utc);
  const LocalSeconds local{(utc + offset).time_since_epoch()};
  const CivilTime shown = civilOf(local);
  return {dateTextOf(shown), timeTextOf(shown), isoLocal(local, offset).substr(19), isoUtc(utc)};
}
void writeStamp(RecordWriter& w, const Stamp& s) {
  w.text(s.date);
  w.text(s.time);
  w.text(s.utcOffset);
  w.text(s.utc);
}
const std::vector<std::string> kStampKeys = {"date", "time", "utcOffset", "utc"};

UtcSeconds utcSecondsOf(double julianDayUt) { return utcOfJulianDay(julianDayUt); }

// To the nearest minute, half a minute up.
UtcSeconds nearestMinute(UtcSeconds t) { return std::chrono::floor<std::chrono::minutes>(t + Seconds{30}); }

// The UT Julian date --from stands for, within the model's years.
double checkedStart(Engine& engine, const Instant& from, const TimeZone& zone) {
  const double jd = julianDayOf(utcOf(from, zone, "--from"));
  engine.check("--from", from.date + " " + from.time, jd);
  return jd;
}

// The searches end a day before the analytical ephemeris does, or at the
// calendar's last second.
double searchEnd() { return std::min(kPreciseModelEndJulianDay - 1, julianDayOf(kLastUtc)); }

RecordFormat recordFormatOf(OutputFormat f) { return f == OutputFormat::Json ? RecordFormat::Json : RecordFormat::Csv; }

std::string degreesText(double value, int decimals) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f\u00B0", decimals, value);
  return text;
}

}  // namespace

void writePreciseTable(std::ostream& out, std::ostream& err, const PreciseModel& model, const TableRequest& r) {
  Engine engine(model);
  const TimeZone& zone = zoneOf(r.placing);
  const UtcSeconds firstUtc = utcOf(r.from, zone, "--from");
  engine.check("--from", r.from.date + " " + r.from.time, julianDayOf(firstUtc));
  // Whole days step the wall clock, so a row at 21:00 stays at 21:00 through
  // a change of daylight saving; shorter steps step UTC.
  const bool localDays = r.stepSeconds == days{1};
  const LocalSeconds firstLocal = localOf(r.from.civil);
  auto rowUtc = [&](long i) {
    return localDays ? utcOfSteppedLocal(firstLocal + days{i}, zone) : firstUtc + i * r.stepSeconds;
  };
  const UtcSeconds lastUtc = r.to ? utcOf(*r.to, zone, "--to") : rowUtc(std::max(0L, r.count - 1));
  engine.check(r.to ? "--to" : "--count", "the last row", julianDayOf(std::min(lastUtc, kLastUtc)));

  std::vector<std::string> keys = kStampKeys;
  for (const char* k : {"julianDay", "colongitude", "subsolarLatitude", "illuminatedFraction", "phaseMeasure",
                        "librationLongitude", "librationLatitude", "axisPositionAngle", "phaseAngle", "distanceKm",
                        "apparentDiameter"})
    keys.push_back(k);
  if (r.feature) keys.push_back("sunAltitude");
  if (r.placing.site) {
    for (const char* k : {"moonAltitude", "moonAzimuth", "sunAltitudeAtSite"}) keys.push_back(k);
  }
  RecordWriter writer(out, r.format, keys);
  const Sky sky(model);
  // A date the clocks skip whole (Apia's 12-30-2011) steps onto the instant
  // of the next date's row: it has no row of its own, though --count counts it.
  UtcSeconds next = rowUtc(0);
  for (long step = 0; r.to || step < r.count; ++step) {
    const UtcSeconds utc = next;
    next = rowUtc(step + 1);
    if (utc > lastUtc || zone.toLocal(utc) > kLastLocal) break;  // --to or the calendar's end
    if (next <= utc) {
      reportSkippedDate(err, firstLocal + days{step}, zone);
      continue;
    }
    const double jd = julianDayOf(utc);
    const PreciseEvaluation e = engine(jd);
    writeStamp(writer, stampOf(utc, zone));
    writer.number(jd);
    for (const double v : {e.colongitudeDeg, e.subsolarLatitudeDeg, e.illuminatedFraction, e.phaseMeasureDeg,
                           e.librationLongitudeDeg, e.librationLatitudeDeg, e.axisPositionAngleDeg, e.phaseAngleDeg,
                           e.distanceKm, e.apparentDiameterDeg})
      writer.number(v);
    if (r.feature) writer.number(sunAltitudeOverDeg(e, r.feature->latitudeDeg, r.feature->longitudeDeg));
    if (r.placing.site) {
      const Altitudes a = sky.altitudesAt(*r.placing.site, jd, r.placing.refraction);
      writer.number(a.moonAltitudeDeg);
      writer.number(a.moonAzimuthDeg);
      writer.number(a.sunAltitudeDeg);
    }
    writer.endRecord();
  }
  writer.finish();
  engine.report(err);
}

void writePrecisePhases(std::ostream& out, std::ostream& err, const PreciseModel& model, const PhasesRequest& r,
                        UtcSeconds nowUtcSeconds) {
  Engine engine(model);
  const TimeZone& zone = zoneOf(r.placing);
  const double from = checkedStart(engine, r.from, zone);
  const double until = std::min(searchEnd(), from + static_cast<double>(kSearchHorizonDays));
  int found = 0;
  if (r.format == OutputFormat::Ics) {
    IcsWriter ics(out, kProduct, nowUtcSeconds);
    findPrecisePhases(std::ref(engine), from, until, r.count, [&](Quarter q, double jd) {
      ++found;
      const UtcSeconds utc = utcSecondsOf(jd);
      CalendarEvent e;
      e.startUtcSeconds = utc;
      e.summary = kPhaseNames[static_cast<int>(q) / 90];
      // The phase and its lunation name it, whatever second the search
      // lands on and whatever --from or zone.
      e.uidKey = "phase|" + e.summary + "|" + std::to_string(lunationOf(jd, static_cast<double>(q) / 360));
      ics.event(e);
    });
    ics.finish();
  } else {
    std::vector<std::string> keys = {"phase"};
    keys.insert(keys.end(), kStampKeys.begin(), kStampKeys.end());
    keys.push_back("julianDay");
    RecordWriter writer(out, recordFormatOf(r.format), keys);
    findPrecisePhases(std::ref(engine), from, until, r.count, [&](Quarter q, double jd) {
      ++found;
      writer.text(kPhaseNames[static_cast<int>(q) / 90]);
      writeStamp(writer, stampOf(utcSecondsOf(jd), zone));
      writer.number(jd);
      writer.endRecord();
    });
    writer.finish();
  }
  if (found < r.count) reportFewer(err, found, r.count, "phases", zone.toLocal(utcSecondsOf(until)));
  engine.report(err);
}

namespace {

PreciseEventTarget targetOf(const EventsRequest& r) {
  PreciseEventTarget target;
  target.colongitudeDeg = r.colongitudeDeg;
  target.latitudeDeg = r.feature.latitudeDeg;
  target.longitudeDeg = r.feature.longitudeDeg;
  target.altitudeDeg = r.altitudeDeg;
  target.kind = r.kind;
  return target;
}

// Where in the lunation an event falls on average, from new moon (0) to the
// next (1): the colongitude is 270 degrees at new moon and gains a turn a
// lunation; over a feature at (phi, lambda) the Sun passes the altitude a
// near the colongitude 90 - lambda -+ H, cos H = sin a / cos phi (the
// subsolar latitude, within 1.6 degrees, taken as 0).
double meanLunationFractionOf(const EventsRequest& r) {
  constexpr double kRad = 3.14159265358979323846 / 180;
  double colongitude = r.colongitudeDeg;
  if (r.kind != EventKind::Colongitude) {
    const double cosH = std::sin(r.altitudeDeg * kRad) / std::cos(r.feature.latitudeDeg * kRad);
    const double h = std::acos(std::fmax(-1.0, std::fmin(1.0, cosH))) / kRad;
    colongitude = 90 - r.feature.longitudeDeg + (r.kind == EventKind::Sunrise ? -h : h);
  }
  return std::fmod(colongitude - 270 + 720, 360.0) / 360;
}

// What an event is, apart from its lunation: its kind and target, the
// feature by its place as well as its name.
std::string eventIdentityOf(const EventsRequest& r) {
  if (r.kind == EventKind::Colongitude) return "event|colongitude|" + degreesText(r.colongitudeDeg, 2);
  char place[96];
  std::snprintf(place, sizeof place, "|%.4f,%.4f|%.2f", r.feature.latitudeDeg, r.feature.longitudeDeg,
                r.altitudeDeg);
  return std::string(r.kind == EventKind::Sunrise ? "event|sunrise|" : "event|sunset|") + r.feature.name + place;
}

// What the calendar calls an event: "Sunrise over Copernicus, colongitude
// 20.1°".
std::string summaryOf(const EventsRequest& r, const PreciseEvaluation& e) {
  if (r.kind == EventKind::Colongitude) return "Colongitude " + degreesText(r.colongitudeDeg, 2);
  std::string s = r.kind == EventKind::Sunrise ? "Sunrise over " : "Sunset over ";
  s += r.feature.name;
  if (r.altitudeDeg != 0) s += " (the Sun at " + degreesText(r.altitudeDeg, 1) + ")";
  return s + ", colongitude " + degreesText(e.colongitudeDeg, 1);
}

}  // namespace

void reportFewer(std::ostream& err, long found, long wanted, const char* what, LocalSeconds horizonLocal) {
  const CivilTime horizon = civilOf(horizonLocal);
  err << "lunarcalc-ephem: found " << found << " of " << wanted << " " << what << " before " << dateTextOf(horizon)
      << " " << timeTextOf(horizon) << "\n";
}

void writePreciseEvents(std::ostream& out, std::ostream& err, const PreciseModel& model, const EventsRequest& r,
                        UtcSeconds nowUtcSeconds) {
  Engine engine(model);
  const TimeZone& zone = zoneOf(r.placing);
  const double from = checkedStart(engine, r.from, zone);
  const double until = std::min(searchEnd(), r.to ? julianDayOf(utcOf(*r.to, zone, "--to"))
                                                  : from + static_cast<double>(kSearchHorizonDays));
  const PreciseEventTarget target = targetOf(r);
  const bool colongitude = r.kind == EventKind::Colongitude;
  const Sky sky(model);
  const bool withVisibility = r.placing.site && r.visibility;
  const AltitudesAt altitudes = [&](double t) {
    const Altitudes a = sky.altitudesAt(*r.placing.site, t, r.placing.refraction);
    return SkyAltitudes{a.moonAltitudeDeg, a.sunAltitudeDeg};
  };

  std::vector<std::string> keys = kStampKeys;
  keys.push_back("julianDay");
  keys.push_back(colongitude ? "colongitude" : "sunAltitude");
  if (withVisibility) {
    for (const char* k : {"observable", "watchAt", "watchSunAltitude"}) keys.push_back(k);
  }
  std::optional<RecordWriter> writer;
  std::optional<IcsWriter> ics;
  if (r.format == OutputFormat::Ics) {
    ics.emplace(out, kProduct, nowUtcSeconds);
  } else {
    writer.emplace(out, recordFormatOf(r.format), keys);
  }
  int found = 0;
  findPreciseEvents(std::ref(engine), from, until, r.count, target, [&](double jd, double value) {
    ++found;
    const UtcSeconds utc = utcSecondsOf(jd);
    std::optional<Visibility> seen;
    if (withVisibility) seen = visibilityAround(altitudes, jd, *r.visibility, r.placing.site->latitudeDeg);
    if (ics) {
      CalendarEvent e;
      e.startUtcSeconds = utc;
      e.summary = summaryOf(r, engine(jd));
      if (seen && !seen->atEvent) {
        const UtcSeconds nearest = seen->nearestUt ? utcSecondsOf(*seen->nearestUt) : UtcSeconds{};
        e.description = seen->nearestUt ? "Watchable from the site nearest at " +
                                              isoLocal(zone.toLocal(nearest), zone.utcOffset(nearest))
                                        : "Not watchable from the site within twelve hours";
      }
      e.uidKey = eventIdentityOf(r) + "|" + std::to_string(lunationOf(jd, meanLunationFractionOf(r)));
      ics->event(e);
      return;
    }
    writeStamp(*writer, stampOf(utc, zone));
    writer->number(jd);
    writer->number(value);
    if (seen) {
      // Observable at the event; else the nearest instant that night when
      // the Moon is up and the sky dark enough, with the Sun's altitude over
      // the feature then.
      writer->text(seen->atEvent ? "yes" : seen->nearestUt ? "nearby" : "no");
      if (!seen->atEvent && seen->nearestUt) {
        writer->text(isoLocal(zone.toLocal(utcSecondsOf(*seen->nearestUt)),
                              zone.utcOffset(utcSecondsOf(*seen->nearestUt))));
        const PreciseEvaluation then = engine(*seen->nearestUt);
        writer->number(colongitude ? then.colongitudeDeg
                                   : sunAltitudeOverDeg(then, r.feature.latitudeDeg, r.feature.longitudeDeg));
      } else {
        writer->missing();
        writer->missing();
      }
    }
    writer->endRecord();
  });
  if (ics) ics->finish();
  if (writer) writer->finish();
  if (!r.to && found < r.count) reportFewer(err, found, r.count, "events", zone.toLocal(utcSecondsOf(until)));
  engine.report(err);
}

namespace {

struct SkyEvent {
  const char* key;
  const char* summary;
  std::optional<double> SkyDay::*when;
};
constexpr SkyEvent kSkyEvents[] = {
    {"moonrise", "Moonrise", &SkyDay::moonrise},
    {"moonTransit", "Moon transit", &SkyDay::moonTransit},
    {"moonset", "Moonset", &SkyDay::moonset},
    {"sunrise", "Sunrise", &SkyDay::sunrise},
    {"sunset", "Sunset", &SkyDay::sunset},
    {"civilDawn", "Civil dawn", &SkyDay::civilDawn},
    {"civilDusk", "Civil dusk", &SkyDay::civilDusk},
    {"nauticalDawn", "Nautical dawn", &SkyDay::nauticalDawn},
    {"nauticalDusk", "Nautical dusk", &SkyDay::nauticalDusk},
    {"astronomicalDawn", "Astronomical dawn", &SkyDay::astronomicalDawn},
    {"astronomicalDusk", "Astronomical dusk", &SkyDay::astronomicalDusk},
};

// To the minute, with the offset in effect: "06:12-05:00"; "none" when the
// body does not rise or set that day.
std::string minuteWithOffset(const std::optional<double>& jd, const TimeZone& zone) {
  if (!jd) return "none";
  const UtcSeconds utc = nearestMinute(utcSecondsOf(*jd));
  const Seconds offset = zone.utcOffset(utc);
  const std::string iso = isoLocal(zone.toLocal(utc), offset);
  return iso.substr(11, 5) + iso.substr(19);
}

}  // namespace

void writePreciseSky(std::ostream& out, std::ostream& err, const PreciseModel& model, const SkyRequest& r,
                     UtcSeconds nowUtcSeconds) {
  Engine engine(model);
  const TimeZone& zone = zoneOf(r.placing);
  const Site& site = *r.placing.site;
  const LocalSeconds firstDay = std::chrono::floor<days>(localOf(r.from.civil));
  checkWritable("--from", r.from.date, utcOfSteppedLocal(firstDay, zone));
  engine.check("--from", r.from.date, julianDayOf(utcOfSteppedLocal(firstDay, zone)));
  engine.check("--days", "the last day", julianDayOf(utcOfSteppedLocal(firstDay + days{r.days - 1}, zone)));
  const Sky sky(model);
  std::optional<RecordWriter> writer;
  std::optional<IcsWriter> ics;
  if (r.format == OutputFormat::Ics) {
    ics.emplace(out, kProduct, nowUtcSeconds);
  } else {
    std::vector<std::string> keys = {"date"};
    for (const SkyEvent& e : kSkyEvents) keys.push_back(e.key);
    writer.emplace(out, recordFormatOf(r.format), keys);
  }
  for (int d = 0; d < r.days; ++d) {
    const LocalSeconds dayLocal = firstDay + days{d};
    if (dayLocal > kLastLocal - days{1}) break;  // the calendar's last day
    const UtcSeconds dayStart = utcOfSteppedLocal(dayLocal, zone), dayEnd = utcOfSteppedLocal(dayLocal + days{1}, zone);
    if (dayEnd <= dayStart) {  // a date the clocks skip whole
      reportSkippedDate(err, dayLocal, zone);
      continue;
    }
    const double start = julianDayOf(dayStart);
    const double end = julianDayOf(dayEnd);
    const SkyDay day = sky.skyDay(site, start, end);
    if (ics) {
      for (const SkyEvent& e : kSkyEvents) {
        if (!(day.*e.when)) continue;
        CalendarEvent c;
        c.startUtcSeconds = nearestMinute(utcSecondsOf(*(day.*e.when)));
        c.summary = e.summary;
        c.uidKey = std::string("sky|") + e.key + "|" + isoUtc(c.startUtcSeconds);
        ics->event(c);
      }
      continue;
    }
    writer->text(dateTextOf(civilOf(dayLocal)));
    for (const SkyEvent& e : kSkyEvents) writer->text(minuteWithOffset(day.*e.when, zone));
    writer->endRecord();
  }
  if (ics) ics->finish();
  if (writer) writer->finish();
  engine.report(err);
}

}  // namespace lc
