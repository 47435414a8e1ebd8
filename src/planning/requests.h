#pragma once
// The commands' arguments once checked, as both models' writers take them.

#include <optional>
#include <string>

#include "core/calendar.h"
#include "core/event_kind.h"
#include "core/instant.h"
#include "output/record_writer.h"
#include "planning/site.h"
#include "planning/time_zone.h"
#include "planning/visibility.h"

namespace lc {

// How far a search for events or phases without --to looks: 100 Julian
// years, days; the calendar's or the model's end comes first when nearer.
constexpr long long kSearchHorizonDays = 36525;

enum class OutputFormat { Csv, Json, Ics };

// An instant as typed: local date and time texts and their calendar fields.
struct Instant {
  std::string date;  // "mm-dd-yyyy"
  std::string time;  // "hh:mm:ss"
  CivilTime civil;
  std::optional<Seconds> utcOffsetSeconds;  // an offset typed with it (ISO 8601)
};

struct Feature {
  float latitudeDeg = 0, longitudeDeg = 0;  // selenographic, + north and east
  std::string name;                          // the gazetteer's name, or "LAT, LON" as typed
};

// Where the precise model's instants are shown: the zone of the local times
// (a fixed offset or a tz database zone) and the observer's site.
struct Placing {
  std::optional<TimeZone> zone;  // always set for the precise model
  std::optional<Site> site;
  bool refraction = true;  // altitudes as seen, as almanacs give them
};

struct TableRequest {
  float zone = 0;  // hours east of Greenwich (the classic model)
  Placing placing;
  Instant from;
  std::optional<Instant> to;             // inclusive
  std::optional<LocalSeconds> lastSeconds;  // --to on the wall clock
  long count = 0;                        // without --to
  Seconds stepSeconds{0};  // 1 s..24 h
  std::optional<Feature> feature;
  RecordFormat format = RecordFormat::Csv;
};

struct PhasesRequest {
  float zone = 0;
  Placing placing;
  Instant from;
  int count = 0;
  OutputFormat format = OutputFormat::Csv;
};

struct EventsRequest {
  EventKind kind = EventKind::Colongitude;
  float zone = 0;
  Placing placing;
  Instant from;
  std::optional<Instant> to;  // inclusive; else up to the calendar's end
  LocalSeconds lastSeconds;  // --to, or the calendar's end, on the wall clock
  int count = 0;              // at most this many
  double colongitudeDeg = 0;
  Feature feature;
  float altitudeDeg = 0;
  std::optional<VisibilityLimits> visibility;  // with a site: --moon-above, --sun-below
  OutputFormat format = OutputFormat::Csv;
};

struct SkyRequest {
  Placing placing;
  Instant from;  // its local day is the first
  int days = 1;
  OutputFormat format = OutputFormat::Csv;
};

struct TerminatorRequest {
  Placing placing;
  Instant at;
  double within = 5;     // limit, degrees of longitude or km
  bool withinKm = false;
  double minDiameterKm = 0;
  RecordFormat format = RecordFormat::Csv;
};

}  // namespace lc
