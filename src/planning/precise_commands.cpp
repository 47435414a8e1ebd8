#include "planning/precise_commands.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ephemeris/precise_search.h"
#include "planning/commands.h"
#include "output/ics_writer.h"
#include "ephemeris/sky.h"
#include "output/ordered_chunks.h"
#include "planning/row_stamp.h"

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
  bool sawAnalytical() const { return analytical_; }
  void noteAnalytical() { analytical_ = true; }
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

// The UTC instant of a typed local one: its own offset when it came with
// one, else the zone's.
long long utcOf(const Instant& at, const TimeZone& zone, const std::string& option) {
  const long long local = secondsSinceEpoch(at.civil);
  if (at.utcOffsetSeconds) return local - *at.utcOffsetSeconds;
  try {
    return zone.toUtc(local);
  } catch (const TimeZoneError& e) {
    throw UsageError(option + ": " + e.what());
  }
}

// A wall-clock time a table steps onto, when the clocks skip it, is shown at
// the instant the clocks reach it after the gap: the offset in effect a day
// before.
long long utcOfSteppedLocal(long long local, const TimeZone& zone) {
  try {
    return zone.toUtc(local);
  } catch (const TimeZoneError&) {
    return local - zone.utcOffsetSeconds(local - 86400 - zone.utcOffsetSeconds(local - 86400));
  }
}

// An instant as every precise row shows it: the local date and time, the
// UTC offset in effect, and UTC.
struct Stamp {
  std::string date, time, utcOffset, utc;
};
Stamp stampOf(long long utc, const TimeZone& zone) {
  const long long offset = zone.utcOffsetSeconds(utc);
  const CivilTime local = civilTimeAt(utc + offset);
  return {dateTextOf(local), timeTextOf(local), isoLocal(utc + offset, offset).substr(19), isoUtc(utc)};
}
void writeStamp(RecordWriter& w, const Stamp& s) {
  w.text(s.date);
  w.text(s.time);
  w.text(s.utcOffset);
  w.text(s.utc);
}
const std::vector<std::string> kStampKeys = {"date", "time", "utcOffset", "utc"};

long long utcSecondsOf(double julianDayUt) { return secondsOfJulianDay(julianDayUt); }

// The UT Julian date --from stands for, within the model's years.
double checkedStart(Engine& engine, const Instant& from, const TimeZone& zone) {
  const double jd = julianDayOfSeconds(utcOf(from, zone, "--from"));
  engine.check("--from", from.date + " " + from.time, jd);
  return jd;
}

// The searches end a day before the analytical ephemeris does, or at the
// calendar's last second.
double searchEnd() { return std::min(kPreciseModelEndJulianDay - 1, julianDayOfSeconds(lastSecond())); }

RecordFormat recordFormatOf(OutputFormat f) { return f == OutputFormat::Json ? RecordFormat::Json : RecordFormat::Csv; }

std::string degreesText(double value, int decimals) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f\u00B0", decimals, value);
  return text;
}

}  // namespace

namespace {

// Rows a worker formats at once: about 12 ms of evaluations (more with a
// site's altitudes), so handing chunks between threads costs nothing beside
// the rows.
constexpr long kPreciseChunkRows = 2048;

// The instants of a precise table and the rows it holds.
struct TableRows {
  const TableRequest& request;
  const TimeZone& zone;
  long long firstUtc, lastUtc;
  bool localDays;
  long long firstLocal;

  // Whole days step the wall clock, so a row at 21:00 stays at 21:00
  // through a change of daylight saving; shorter steps step UTC.
  long long utcOf(long row) const {
    return localDays ? utcOfSteppedLocal(firstLocal + row * 86400, zone) : firstUtc + row * request.stepSeconds;
  }
  // Up to --to or --count, and the calendar's end.
  bool holds(long row) const {
    if (!request.to && row >= request.count) return false;
    const long long utc = utcOf(row);
    return utc <= lastUtc && utc + zone.utcOffsetSeconds(utc) <= lastSecond();
  }
  // The rows' count: the first row it does not hold, found by doubling and
  // halving (the rows' instants only grow).
  long count() const {
    if (!holds(0)) return 0;
    long in = 0, out = 1;
    while (holds(out)) {
      in = out;
      out *= 2;
    }
    while (out - in > 1) {
      const long mid = in + (out - in) / 2;
      (holds(mid) ? in : out) = mid;
    }
    return out;
  }
};

std::vector<std::string> preciseTableKeys(const TableRequest& r) {
  std::vector<std::string> keys = kStampKeys;
  for (const char* k : {"julianDay", "colongitude", "subsolarLatitude", "illuminatedFraction", "phaseMeasure",
                        "librationLongitude", "librationLatitude", "axisPositionAngle", "phaseAngle", "distanceKm",
                        "apparentDiameter"})
    keys.push_back(k);
  if (r.feature) keys.push_back("sunAltitude");
  if (r.placing.site) {
    for (const char* k : {"moonAltitude", "moonAzimuth", "sunAltitudeAtSite"}) keys.push_back(k);
  }
  return keys;
}

// Rows first..first+count-1 into `records`, on the thread that made `model`.
void formatPreciseRows(const TableRows& rows, Engine& engine, const Sky& sky, RowStamp& stamp, long first, long count,
                       RecordFormatter& records) {
  const TableRequest& r = rows.request;
  for (long row = first; row < first + count; ++row) {
    const long long utc = rows.utcOf(row);
    const double jd = julianDayOfSeconds(utc);
    const PreciseEvaluation e = engine(jd);
    stamp.set(utc);
    records.text(stamp.date());
    records.text(stamp.time());
    records.text(stamp.utcOffset());
    records.text(stamp.utc());
    records.number(jd);
    for (const double v : {e.colongitudeDeg, e.subsolarLatitudeDeg, e.illuminatedFraction, e.phaseMeasureDeg,
                           e.librationLongitudeDeg, e.librationLatitudeDeg, e.axisPositionAngleDeg, e.phaseAngleDeg,
                           e.distanceKm, e.apparentDiameterDeg})
      records.number(v);
    if (r.feature) records.number(sunAltitudeOverDeg(e, r.feature->latitudeDeg, r.feature->longitudeDeg));
    if (r.placing.site) {
      const Altitudes a = sky.altitudesAt(*r.placing.site, jd, r.placing.refraction);
      records.number(a.moonAltitudeDeg);
      records.number(a.moonAzimuthDeg);
      records.number(a.sunAltitudeDeg);
    }
    records.endRecord();
  }
}

}  // namespace

void writePreciseTable(std::ostream& out, std::ostream& err, const PreciseModel& model, const TableRequest& r) {
  writePreciseTable(out, err, model, r, usableCores());
}

void writePreciseTable(std::ostream& out, std::ostream& err, const PreciseModel& model, const TableRequest& r,
                       unsigned threads) {
  Engine engine(model);
  const TimeZone& zone = zoneOf(r.placing);
  const long long firstUtc = utcOf(r.from, zone, "--from");
  engine.check("--from", r.from.date + " " + r.from.time, julianDayOfSeconds(firstUtc));
  TableRows rows{r, zone, firstUtc, 0, r.stepSeconds == 86400, secondsSinceEpoch(r.from.civil)};
  rows.lastUtc = r.to ? utcOf(*r.to, zone, "--to") : rows.utcOf(std::max(0L, r.count - 1));
  engine.check(r.to ? "--to" : "--count", "the last row", julianDayOfSeconds(std::min(rows.lastUtc, lastSecond())));

  const std::vector<std::string> keys = preciseTableKeys(r);
  RecordWriter writer(out, r.format, keys);
  const long count = rows.count();
  const long chunks = (count + kPreciseChunkRows - 1) / kPreciseChunkRows;
  // Each thread formats with its own model (the library's state is per
  // thread; the calling thread has this one), engine, zone and stamp.
  const std::thread::id caller = std::this_thread::get_id();
  std::atomic<bool> analytical = false;
  const MakeFormatChunk makeFormat = [&]() -> FormatChunk {
    auto own = std::this_thread::get_id() == caller ? nullptr : std::make_shared<PreciseModel>(model.dataDirectory());
    const PreciseModel& m = own ? *own : model;
    auto zoneHere = std::make_shared<TimeZone>(zone);
    return [&, own, zoneHere, &m = m](long index, RecordFormatter& records) {
      records.restart(index == 0);
      Engine here(m);
      const Sky sky(m);
      RowStamp stamp(*zoneHere);
      const TableRows rowsHere{r, *zoneHere, rows.firstUtc, rows.lastUtc, rows.localDays, rows.firstLocal};
      const long first = index * kPreciseChunkRows;
      formatPreciseRows(rowsHere, here, sky, stamp, first, std::min(kPreciseChunkRows, count - first), records);
      if (here.sawAnalytical()) analytical = true;
    };
  };
  formatChunksInOrder(chunks, threads, RecordFormatter(r.format, keys), makeFormat,
                      [&](const RecordFormatter& records) { writer.append(records); });
  writer.finish();
  if (analytical) engine.noteAnalytical();
  engine.report(err);
}

void writePrecisePhases(std::ostream& out, std::ostream& err, const PreciseModel& model, const PhasesRequest& r,
                        long long nowUtcSeconds) {
  Engine engine(model);
  const TimeZone& zone = zoneOf(r.placing);
  const double from = checkedStart(engine, r.from, zone);
  const double until = std::min(searchEnd(), from + static_cast<double>(kSearchHorizonDays));
  int found = 0;
  if (r.format == OutputFormat::Ics) {
    IcsWriter ics(out, kProduct, nowUtcSeconds);
    findPrecisePhases(std::ref(engine), from, until, r.count, [&](Quarter q, double jd) {
      ++found;
      const long long utc = utcSecondsOf(jd);
      CalendarEvent e;
      e.startUtcSeconds = utc;
      e.summary = kPhaseNames[static_cast<int>(q) / 90];
      e.uidKey = "phase|" + e.summary + "|" + isoUtc(utc);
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
  target.kind = r.kind == EventsRequest::Kind::Colongitude ? PreciseEventTarget::Kind::Colongitude
                : r.kind == EventsRequest::Kind::Sunrise   ? PreciseEventTarget::Kind::Sunrise
                                                           : PreciseEventTarget::Kind::Sunset;
  return target;
}

// What the calendar calls an event: "Sunrise over Copernicus, colongitude
// 20.1°".
std::string summaryOf(const EventsRequest& r, const PreciseEvaluation& e) {
  if (r.kind == EventsRequest::Kind::Colongitude) return "Colongitude " + degreesText(r.colongitudeDeg, 2);
  std::string s = r.kind == EventsRequest::Kind::Sunrise ? "Sunrise over " : "Sunset over ";
  s += r.feature.name;
  if (r.altitudeDeg != 0) s += " (the Sun at " + degreesText(r.altitudeDeg, 1) + ")";
  return s + ", colongitude " + degreesText(e.colongitudeDeg, 1);
}

}  // namespace

void reportFewer(std::ostream& err, long found, long wanted, const char* what, long long horizonLocalSeconds) {
  const CivilTime horizon = civilTimeAt(horizonLocalSeconds);
  err << "lunarcalc-ephem: found " << found << " of " << wanted << " " << what << " before " << dateTextOf(horizon)
      << " " << timeTextOf(horizon) << "\n";
}

void writePreciseEvents(std::ostream& out, std::ostream& err, const PreciseModel& model, const EventsRequest& r,
                        long long nowUtcSeconds) {
  Engine engine(model);
  const TimeZone& zone = zoneOf(r.placing);
  const double from = checkedStart(engine, r.from, zone);
  const double until = std::min(searchEnd(), r.to ? julianDayOfSeconds(utcOf(*r.to, zone, "--to"))
                                                  : from + static_cast<double>(kSearchHorizonDays));
  const PreciseEventTarget target = targetOf(r);
  const bool colongitude = r.kind == EventsRequest::Kind::Colongitude;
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
    const long long utc = utcSecondsOf(jd);
    std::optional<Visibility> seen;
    if (withVisibility) seen = visibilityAround(altitudes, jd, *r.visibility);
    if (ics) {
      CalendarEvent e;
      e.startUtcSeconds = utc;
      e.summary = summaryOf(r, engine(jd));
      if (seen && !seen->atEvent) {
        const long long nearest = seen->nearestUt ? utcSecondsOf(*seen->nearestUt) : 0;
        e.description = seen->nearestUt ? "Watchable from the site nearest at " +
                                              isoLocal(zone.toLocal(nearest), zone.utcOffsetSeconds(nearest))
                                        : "Not watchable from the site within twelve hours";
      }
      e.uidKey = "event|" + e.summary.substr(0, e.summary.find(',')) + "|" + isoUtc(utc);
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
                              zone.utcOffsetSeconds(utcSecondsOf(*seen->nearestUt))));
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
  const long long utc = (utcSecondsOf(*jd) + 30) / 60 * 60;
  const long long offset = zone.utcOffsetSeconds(utc);
  const std::string iso = isoLocal(utc + offset, offset);
  return iso.substr(11, 5) + iso.substr(19);
}

}  // namespace

void writePreciseSky(std::ostream& out, std::ostream& err, const PreciseModel& model, const SkyRequest& r,
                     long long nowUtcSeconds) {
  Engine engine(model);
  const TimeZone& zone = zoneOf(r.placing);
  const Site& site = *r.placing.site;
  const long long firstDay = secondsSinceEpoch(CivilTime{r.from.civil.year, r.from.civil.month, r.from.civil.day, 0, 0, 0});
  engine.check("--from", r.from.date, julianDayOfSeconds(utcOfSteppedLocal(firstDay, zone)));
  engine.check("--days", "the last day",
               julianDayOfSeconds(utcOfSteppedLocal(firstDay + (r.days - 1) * 86400LL, zone)));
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
    const long long dayLocal = firstDay + d * 86400LL;
    if (dayLocal + 86399 > lastSecond()) break;  // the calendar's last day
    const double start = julianDayOfSeconds(utcOfSteppedLocal(dayLocal, zone));
    const double end = julianDayOfSeconds(utcOfSteppedLocal(dayLocal + 86400, zone));
    const SkyDay day = sky.skyDay(site, start, end);
    if (ics) {
      for (const SkyEvent& e : kSkyEvents) {
        if (!(day.*e.when)) continue;
        CalendarEvent c;
        c.startUtcSeconds = (utcSecondsOf(*(day.*e.when)) + 30) / 60 * 60;
        c.summary = e.summary;
        c.uidKey = std::string("sky|") + e.key + "|" + isoUtc(c.startUtcSeconds);
        ics->event(c);
      }
      continue;
    }
    writer->text(dateTextOf(civilTimeAt(dayLocal)));
    for (const SkyEvent& e : kSkyEvents) writer->text(minuteWithOffset(day.*e.when, zone));
    writer->endRecord();
  }
  if (ics) ics->finish();
  if (writer) writer->finish();
  engine.report(err);
}

}  // namespace lc
