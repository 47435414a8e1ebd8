#include "planning/commands.h"

#include <unistd.h>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>
#include <sstream>
#include <string>

#include "core/calendar.h"
#include "core/instant.h"
#include "classic/engine.h"
#include "classic/phase.h"
#include "ephemeris/precise_model.h"
#include "classic/entry_texts.h"
#include "settings/settings_file.h"
#include "planning/classic_table.h"
#include "ephemeris/ephemeris_files.h"
#include "classic/event_search.h"
#include "planning/gazetteer.h"
#include "planning/precise_commands.h"
#include "output/record_writer.h"
#include "core/clock.h"
#include "core/fatal_error.h"
#include "core/quoted_text.h"
#include "classic/phase_search.h"

namespace lc {

namespace {

// The subsolar latitude of the Moon stays within this, degrees: its equator
// is tilted 1.54 degrees to the ecliptic, plus the model's rounding.
constexpr double kMostSubsolarLatitudeDeg = 1.6;

enum class Model { Precise, Classic };

Model parseModel(const std::string& model) {
  if (model == "precise") return Model::Precise;
  if (model == "classic") return Model::Classic;
  throw UsageError("--model: " + quotedArgument(model) + " is neither precise nor classic");
}

// "MM-DD-YYYY hh:mm:ss" (or hh:mm), checked by the program's own validators,
// or ISO 8601 ("2027-01-15T21:00", with an offset or Z if wanted).
Instant parseInstant(const std::string& option, const std::string& text) {
  if (text.size() >= 10 && text[4] == '-' && text[7] == '-') {
    try {
      const IsoInstant iso = parseIsoInstant(text);
      return Instant{dateTextOf(iso.local), timeTextOf(iso.local), iso.local, iso.utcOffsetSeconds};
    } catch (const TimeZoneError& e) {
      throw UsageError(option + ": " + e.what());
    }
  }
  const auto blank = text.find(' ');
  std::string date = text.substr(0, blank);
  std::string time = blank == std::string::npos ? "" : text.substr(blank + 1);
  if (date.size() != 10 || validDateText(date) != 1)
    throw UsageError(option + ": invalid date " + quotedArgument(date) + " (expected MM-DD-YYYY or YYYY-MM-DDThh:mm)");
  if (validTimeText(time) != 1) throw UsageError(option + ": invalid time " + quotedArgument(time) + " (expected hh:mm:ss)");
  if (time.size() == 5) time += ":00";
  date[2] = date[5] = '-';
  Instant in{date, time, {}, std::nullopt};
  if (!parseCivilTime(date, time, in.civil)) throw UsageError(option + ": the year must lie in 0001..9999");
  return in;
}

double parseNumber(const std::string& option, const std::string& text) {
  double value = 0;
  const char* begin = text.data() + (text.starts_with('+') ? 1 : 0);
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(begin, end, value);
  if (ec != std::errc() || ptr != end || begin == end || !std::isfinite(value))
    throw UsageError(option + ": " + quotedArgument(text) + " is not a number");
  return value;
}

// The zone ranges of the two models, in hours east of Greenwich: the classic
// one the F3 dialog's, the precise one the world's civil zones.
bool classicZoneFits(double z) { return z > -13 && z < 13; }
bool preciseZoneFits(double z) { return z >= -12 && z <= 14; }

// The settings file's zone when there is one here, else Greenwich; the file is
// checked as --zone is, since anything may have written it.
float settingsZone(bool (*fits)(double), const char* range) {
  if (!std::filesystem::exists(kSettingsFile)) return 0;
  Settings settings;
  try {
    readSettings(settings, kSettingsFile);
  } catch (const FatalError& e) {
    throw UsageError("cannot read the time zone from " + kSettingsFile.string() + ": " + e.condition());
  }
  const float z = settings.timeZone;
  if (!std::isfinite(z) || !fits(z)) {
    std::ostringstream shown;
    shown << z;
    throw UsageError(kSettingsFile.string() + ": its zone " + shown.str() + " is outside " + range +
                     "; give --zone or correct the file");
  }
  return z;
}

// The classic model's zone: the F3 dialog's range.
float parseClassicZone(const std::optional<std::string>& zone) {
  constexpr const char* kRange = "-13..13 (both excluded)";
  if (!zone) return settingsZone(classicZoneFits, kRange);
  const double z = parseNumber("--zone", *zone);
  if (!classicZoneFits(z)) throw UsageError("--zone: " + escapedText(*zone, kQuotedLength) + " is outside " + kRange);
  return static_cast<float>(z);
}

// The precise model's zone: a tz database name, or hours -12..+14.
TimeZone parsePreciseZone(const Common& c) {
  constexpr const char* kRange = "-12..+14";
  try {
    if (c.tz) return TimeZone::named(*c.tz);
    if (c.zone) {
      const double z = parseNumber("--zone", *c.zone);
      if (!preciseZoneFits(z)) throw UsageError("--zone: " + escapedText(*c.zone, kQuotedLength) + " is outside " + kRange);
      return TimeZone::fixedHours(z);
    }
    return TimeZone::fixedHours(settingsZone(preciseZoneFits, kRange));
  } catch (const TimeZoneError& e) {
    throw UsageError(std::string("--tz: ") + e.what());
  }
}

// The zone, the site (--site, else the user's site file) and refraction.
Placing parsePlacing(const Common& c) {
  Placing p;
  p.zone = parsePreciseZone(c);
  try {
    p.site = c.site ? std::optional<Site>(parseSite(*c.site)) : readSiteFile();
  } catch (const SiteError& e) {
    throw UsageError(std::string(c.site ? "--site: " : "") + e.what());
  }
  p.refraction = !c.noRefraction;
  return p;
}

// What only the precise model has is refused with the classic one.
void refuseForClassic(const Common& c, bool extras) {
  if (c.tz) throw UsageError("--tz needs the precise model; the classic model takes --zone");
  if (c.site) throw UsageError("--site needs the precise model");
  if (extras) throw UsageError("this option needs the precise model");
}

std::filesystem::path executablePath() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path("lunarcalc-ephem") : self;
}

const Gazetteer& gazetteer() {
  static const Gazetteer loaded = [] {
    try {
      return Gazetteer::load(findGazetteerFile(executablePath()));
    } catch (const GazetteerError& e) {
      throw DataFilesError(e.what());
    }
  }();
  return loaded;
}

// "LAT,LON" in degrees, or a name of the gazetteer.
Feature parseFeature(const std::string& text) {
  const auto comma = text.find(',');
  const bool numbers = comma != std::string::npos && text.find_first_not_of("0123456789+-., ") == std::string::npos;
  if (!numbers) {
    // The closest-name search costs the name's length times every name's; no
    // name of the gazetteer comes near this many bytes.
    constexpr std::size_t kLongestName = 200;
    if (text.size() > kLongestName)
      throw UsageError("--feature: a name of " + std::to_string(text.size()) + " bytes is longer than any feature's");
    const Lookup found = gazetteer().lookup(text);
    if (!found.found) {
      std::string closest;
      for (const std::string& name : found.candidates) closest += (closest.empty() ? "" : ", ") + name;
      throw UsageError("--feature: " + std::string(found.ambiguous ? "ambiguous" : "unknown") + " name " + quotedArgument(text) + (closest.empty() ? "" : "; closest: " + closest));
    }
    return {static_cast<float>(found.found->latitudeDeg), static_cast<float>(found.found->longitudeDeg),
            found.found->name};
  }
  const double lat = parseNumber("--feature latitude", text.substr(0, comma));
  const double lon = parseNumber("--feature longitude", text.substr(comma + 1));
  if (lat < -90 || lat > 90) throw UsageError("--feature: latitude " + escapedText(text.substr(0, comma), kQuotedLength) + " is outside -90..90");
  if (lon < -180 || lon > 180)
    throw UsageError("--feature: longitude " + escapedText(text.substr(comma + 1), kQuotedLength) + " is outside -180..180");
  return {static_cast<float>(lat), static_cast<float>(lon), text};
}

OutputFormat parseOutputFormat(const std::string& format, bool calendar) {
  if (format == "csv") return OutputFormat::Csv;
  if (format == "json") return OutputFormat::Json;
  if (format == "ics" && calendar) return OutputFormat::Ics;
  throw UsageError("--format: " + quotedArgument(format) + " is not " + (calendar ? "csv, json or ics" : "csv or json"));
}

RecordFormat parseFormat(const std::string& format) {
  return parseOutputFormat(format, false) == OutputFormat::Json ? RecordFormat::Json : RecordFormat::Csv;
}

std::string minuteText(const std::string& time) { return time.substr(0, 5); }

RecordFormat recordFormatOf(OutputFormat f) { return f == OutputFormat::Json ? RecordFormat::Json : RecordFormat::Csv; }

// The precise model on the data files found here, each that cannot be
// verified named on standard error; opened only once every argument has been
// checked.
const PreciseModel& preciseModel(std::ostream& err) {
  static const PreciseModel model([&err] {
    const EphemerisFiles found = findEphemerisFiles();
    for (const EphemerisFile& f : found.files)
      if (!f.verified) err << "lunarcalc-ephem: warning: " << unverifiedFileWarning(f) << "\n";
    return found.directory;
  }());
  return model;
}

void writeClassicPhases(std::ostream& out, std::ostream& err, const PhasesRequest& r) {
  const float zone = r.zone;
  const PhaseMeasureOf measureOf = [zone](const std::string& date, const std::string& time) {
    return phaseMeasureAt(CivilInstant{date, time, zone});
  };
  RecordWriter writer(out, recordFormatOf(r.format), {"phase", "date", "time", "printedDate", "printedHour"});
  PhaseSearchHooks hooks;
  int found = 0;
  hooks.found = [&](int, const FoundPhase& p) {
    ++found;
    const std::string name(plainPhaseName(static_cast<int>(p.target / 90)));
    const std::string printed = std::string(monthName(p.month)) + " " + std::to_string(p.day) + ", " + std::to_string(p.year);
    writer.text(name);
    writer.text(p.dateText);
    writer.text(minuteText(p.timeText));
    writer.text(printed);
    writer.number(static_cast<long>(p.hour));
    writer.endRecord();
  };
  SystemClock clock(r.zone);  // never read: the search starts from typed entries
  findNextPhases(measureOf, InstantEntries{r.from.date, r.from.time}, measureOf(r.from.date, r.from.time), clock,
                 r.count, hooks);
  writer.finish();
  // The F5 list's search stops short only at the calendar's end.
  if (found < r.count) reportFewer(err, found, r.count, "phases", kLastLocal);
}

void writeClassicEvents(std::ostream& out, std::ostream& err, const EventsRequest& r) {
  EventTarget target;
  target.kind = r.kind;
  target.colongitudeDeg = r.colongitudeDeg;
  target.latitudeDeg = r.feature.latitudeDeg;
  target.longitudeDeg = r.feature.longitudeDeg;
  target.altitudeDeg = r.altitudeDeg;
  RecordWriter writer(out, recordFormatOf(r.format),
                      {"date", "time", target.kind == EventKind::Colongitude ? "colongitude" : "sunAltitude"});
  const float zone = r.zone;
  const EvaluationAt engine = [zone](const CivilTime& t) {
    return evaluate(CivilInstant{dateTextOf(t), timeTextOf(t), zone});
  };
  int found = 0;
  findEvents(engine, r.from.civil, civilOf(r.lastSeconds), r.count, target, [&](const CivilTime& t, float value) {
    ++found;
    // To the nearest minute, within the calendar.
    const CivilTime shown =
        civilOf(std::min<LocalSeconds>(std::chrono::floor<std::chrono::minutes>(localOf(t) + Seconds{30}), kLastLocal));
    writer.text(dateTextOf(shown));
    writer.text(minuteText(timeTextOf(shown)));
    writer.number(value);
    writer.endRecord();
  });
  writer.finish();
  if (!r.to && found < r.count) reportFewer(err, found, r.count, "events", r.lastSeconds);
}


}  // namespace

void runTable(std::ostream& out, std::ostream& err, const Common& c, const std::optional<std::string>& to,
              const std::string& step, const std::optional<std::string>& featureText) {
  TableRequest r;
  const Model model = parseModel(c.model);
  r.from = parseInstant("--from", c.from);
  if (to) {
    r.to = parseInstant("--to", *to);
    r.lastSeconds = localOf(r.to->civil);
    if (*r.lastSeconds < localOf(r.from.civil)) throw UsageError("--to: " + quotedArgument(*to) + " lies before --from");
  } else if (c.count < 1) {
    throw UsageError("--count: give at least 1 row");
  }
  r.count = c.count;
  // A whole day, 24:00:00, steps the date; anything else is a time of day's length.
  const bool wholeDay = step == "24:00:00" || step == "24:00";
  if (!wholeDay && validTimeText(step) != 1)
    throw UsageError("--step: invalid increment " + quotedArgument(step) + " (expected hh:mm:ss up to 23:59:59, or 24:00:00)");
  const std::string stepText = wholeDay ? "00:00:00" : step.size() == 5 ? step + ":00" : step;
  if (!wholeDay && stepText == "00:00:00") throw UsageError("--step: the increment must not be zero");
  r.stepSeconds = Seconds{wholeDay ? 86400
                                    : std::stoi(stepText.substr(0, 2)) * 3600 + std::stoi(stepText.substr(3, 2)) * 60 +
                                          std::stoi(stepText.substr(6, 2))};
  if (featureText) r.feature = parseFeature(*featureText);
  r.format = parseFormat(c.format);
  if (model == Model::Classic) {
    refuseForClassic(c, r.from.utcOffsetSeconds || (r.to && r.to->utcOffsetSeconds));
    r.zone = parseClassicZone(c.zone);
    writeClassicTable(out, r);
    const long rows = classicTableRows(r);
    if (!r.lastSeconds && rows < r.count)
      err << "lunarcalc-ephem: the calendar ends at " << dateTextOf(kLastInstant) << " "
          << timeTextOf(kLastInstant) << ": " << rows << " of " << r.count << " rows\n";
    return;
  }
  r.placing = parsePlacing(c);
  writePreciseTable(out, err, preciseModel(err), r);
}

void runPhases(std::ostream& out, std::ostream& err, const Common& c) {
  PhasesRequest r;
  const Model model = parseModel(c.model);
  r.from = parseInstant("--from", c.from);
  if (c.count < 1) throw UsageError("--count: give at least 1 phase");
  r.count = c.count;
  r.format = parseOutputFormat(c.format, true);
  if (model == Model::Classic) {
    refuseForClassic(c, r.from.utcOffsetSeconds || r.format == OutputFormat::Ics);
    r.zone = parseClassicZone(c.zone);
    return writeClassicPhases(out, err, r);
  }
  r.placing = parsePlacing(c);
  writePrecisePhases(out, err, preciseModel(err), r, utcNow());
}

void runEvents(std::ostream& out, std::ostream& err, const Common& c, const EventOptions& e) {
  EventsRequest r;
  const Model model = parseModel(c.model);
  r.from = parseInstant("--from", c.from);
  // Without --to the search ends a century on, or at the calendar's end.
  r.lastSeconds = std::min(localOf(r.from.civil) + std::chrono::days{kSearchHorizonDays}, kLastLocal);
  if (e.to) {
    r.to = parseInstant("--to", *e.to);
    r.lastSeconds = localOf(r.to->civil);
    if (r.lastSeconds < localOf(r.from.civil)) throw UsageError("--to: " + quotedArgument(*e.to) + " lies before --from");
    r.count = std::numeric_limits<int>::max();
  } else if (c.count < 1) {
    throw UsageError("--count: give at least 1 event");
  } else {
    r.count = c.count;
  }
  if (e.colongitude) {
    r.colongitudeDeg = parseNumber("--colongitude", *e.colongitude);
    if (r.colongitudeDeg < 0 || r.colongitudeDeg >= 360)
      throw UsageError("--colongitude: " + escapedText(*e.colongitude, kQuotedLength) + " is outside 0 <= C < 360 (give 0 for 360)");
  } else {
    r.feature = parseFeature(*e.feature);
    r.kind = e.sunset ? EventKind::Sunset : EventKind::Sunrise;
    if (e.altitude) {
      const double a = parseNumber("--altitude", *e.altitude);
      if (a < -90 || a > 90) throw UsageError("--altitude: " + escapedText(*e.altitude, kQuotedLength) + " is outside -90..90");
      // Over a feature at selenographic latitude phi the Sun climbs at most
      // 90 - |phi| degrees plus the subsolar latitude, and sinks as far.
      const double highest = 90 - std::fabs(r.feature.latitudeDeg) + kMostSubsolarLatitudeDeg;
      if (std::fabs(a) > highest) {
        std::ostringstream most;
        most << highest;
        throw UsageError("--altitude: " + escapedText(*e.altitude, kQuotedLength) + " is never reached: at latitude " +
                         escapedText(e.feature->substr(0, e.feature->find(',')), kQuotedLength) +
                         " the Sun stands at most " + most.str() + " degrees above or below the horizon");
      }
      r.altitudeDeg = static_cast<float>(a);
    }
  }
  if (e.moonAbove || e.sunBelow) {
    VisibilityLimits limits;
    if (e.moonAbove) limits.moonAboveDeg = parseNumber("--moon-above", *e.moonAbove);
    if (e.sunBelow) limits.sunBelowDeg = parseNumber("--sun-below", *e.sunBelow);
    if (std::fabs(limits.moonAboveDeg) > 90 || std::fabs(limits.sunBelowDeg) > 90)
      throw UsageError("--moon-above, --sun-below: altitudes lie in -90..90");
    r.visibility = limits;
  }
  r.format = parseOutputFormat(c.format, true);
  if (model == Model::Classic) {
    refuseForClassic(c, r.from.utcOffsetSeconds || (r.to && r.to->utcOffsetSeconds) || r.visibility ||
                            r.format == OutputFormat::Ics);
    r.zone = parseClassicZone(c.zone);
    return writeClassicEvents(out, err, r);
  }
  r.placing = parsePlacing(c);
  if (r.visibility && !r.placing.site)
    throw UsageError("--moon-above, --sun-below: give the site with --site or save it with \"site --set\"");
  writePreciseEvents(out, err, preciseModel(err), r, utcNow());
}

namespace {

// A day typed without a time of day stands for its midnight.
std::string withMidnight(const std::string& day) {
  if (day.find_first_of(" T") != std::string::npos) return day;
  const bool iso = day.size() > 4 && day[4] == '-';
  return day + (iso ? "T00:00" : " 00:00:00");
}

}  // namespace

void runSky(std::ostream& out, std::ostream& err, const Common& c, int days) {
  SkyRequest r;
  parseModel(c.model);
  if (c.model != "precise") throw UsageError("sky needs the precise model");
  r.from = parseInstant("--from", withMidnight(c.from));
  if (days < 1) throw UsageError("--days: give at least 1 day");
  r.days = days;
  r.format = parseOutputFormat(c.format, true);
  r.placing = parsePlacing(c);
  if (!r.placing.site) throw UsageError("sky: give the site with --site or save it with \"site --set\"");
  writePreciseSky(out, err, preciseModel(err), r, utcNow());
}

void runSite(std::ostream& out, const std::optional<std::string>& set) {
  try {
    if (set) {
      writeSiteFile(parseSite(*set));
      out << "saved in " << siteFilePath().string() << "\n";
      return;
    }
    const std::filesystem::path file = siteFilePath();  // showing the site needs a place for it
    const std::optional<Site> site = readSiteFile();
    if (!site) {
      out << "no site saved (" << file.string() << "); save one with: lunarcalc-ephem site --set LAT,LON[,HEIGHT_M]\n";
      return;
    }
    out << siteText(*site) << "\n";
  } catch (const SiteError& e) {
    throw UsageError(std::string(set ? "site --set: " : "") + e.what());
  }
}

void runFeatures(std::ostream& out, const std::string& text, const std::optional<std::string>& minDiameter,
                 const std::string& format) {
  const double least = minDiameter ? parseNumber("--min-diameter", *minDiameter) : 0;
  RecordWriter writer(out, parseFormat(format), {"name", "latitude", "longitude", "diameterKm", "status"});
  for (const LunarFeature* f : gazetteer().search(text, least)) {
    writer.text(f->name);
    writer.number(f->latitudeDeg);
    writer.number(f->longitudeDeg);
    writer.number(f->diameterKm);
    writer.text(f->status);
    writer.endRecord();
  }
  writer.finish();
}

void runTerminator(std::ostream& out, std::ostream& err, const Common& c, const std::string& within,
                   const std::optional<std::string>& minDiameter) {
  if (c.model != "precise") throw UsageError("terminator needs the precise model");
  const Instant at = parseInstant("--at", c.from);
  const bool km = within.ends_with("km");
  const double limit = parseNumber("--within", km ? within.substr(0, within.size() - 2) : within);
  if (limit < 0) throw UsageError("--within: give a distance of 0 or more");
  TerminatorQuery q;
  q.limit = limit;
  q.limitKind = km ? TerminatorLimit::SurfaceKm : TerminatorLimit::LongitudeDeg;
  q.minDiameterKm = minDiameter ? parseNumber("--min-diameter", *minDiameter) : 0;
  const RecordFormat format = parseFormat(c.format);
  const Placing placing = parsePlacing(c);
  const LocalSeconds local = localOf(at.civil);
  UtcSeconds utc;
  try {
    utc = at.utcOffsetSeconds ? UtcSeconds{local.time_since_epoch() - *at.utcOffsetSeconds} : placing.zone->toUtc(local);
  } catch (const TimeZoneError& e) {
    throw UsageError(std::string("--at: ") + e.what());
  }
  const Gazetteer& names = gazetteer();
  const PreciseModel& model = preciseModel(err);
  PreciseEvaluation e;
  try {
    e = model.at(julianDayOf(utc));
  } catch (const PreciseModelError&) {
    throw UsageError("--at: " + at.date + " lies outside the precise model's years (0001 to 3002)");
  }
  q.subsolarLongitudeDeg = e.subsolarLongitudeDeg;
  q.subsolarLatitudeDeg = e.subsolarLatitudeDeg;
  RecordWriter writer(out, format,
                      {"name", "latitude", "longitude", "diameterKm", "terminator", "distanceDeg", "distanceKm",
                       "sunAltitude"});
  for (const TerminatorFeature& t : featuresNearTerminator(names.features(), q)) {
    writer.text(t.feature->name);
    writer.number(t.feature->latitudeDeg);
    writer.number(t.feature->longitudeDeg);
    writer.number(t.feature->diameterKm);
    writer.text(t.side == Terminator::Morning ? "morning" : "evening");
    if (std::isfinite(t.longitudeDistanceDeg)) {
      writer.number(t.longitudeDistanceDeg);
    } else {
      writer.missing();
    }
    writer.number(t.distanceKm);
    writer.number(t.sunAltitudeDeg);
    writer.endRecord();
  }
  writer.finish();
  if (e.source == EphemerisSource::Analytical)
    err << "lunarcalc-ephem: the ephemeris data files cover 1800 to 2399; the library's built-in analytical "
           "ephemeris served this instant\n";
}

}  // namespace lc
