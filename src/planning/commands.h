#pragma once
// The planning tool's seven commands (table, phases, events, sky, site,
// features, terminator), validated and written to a stream.

#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>

namespace lc {

// A bad argument: one line on standard error, exit status 2.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The options every command shares, as typed.
struct Common {
  std::string from;                 // "MM-DD-YYYY hh:mm:ss", local time
  std::optional<std::string> zone;  // hours east of Greenwich; default: MARELO.DAT here, else 0
  std::string format = "csv";       // csv or json; ics too for phases, events and sky
  std::string model = "precise";    // precise or classic
  std::optional<std::string> tz;    // a tz database zone, instead of --zone (precise)
  std::optional<std::string> site;  // LAT,LON[,HEIGHT_M] (precise); default: the saved site
  bool noRefraction = false;        // geometric altitudes
  int count = 0;
};

// What events looks for: the colongitude, or the Sun rising (setting) over
// a feature through an altitude.
struct EventOptions {
  std::optional<std::string> to;  // the last instant, instead of a count
  std::optional<std::string> colongitude;
  std::optional<std::string> feature;
  std::optional<std::string> altitude;
  bool sunset = false;
  std::optional<std::string> moonAbove;  // visibility at the site: degrees
  std::optional<std::string> sunBelow;
};

// Every argument is checked before anything is written; records go to
// `out`, notes on the ephemeris to `err`.
void runTable(std::ostream& out, std::ostream& err, const Common& c, const std::optional<std::string>& to,
              const std::string& step, const std::optional<std::string>& feature);
void runPhases(std::ostream& out, std::ostream& err, const Common& c);
void runEvents(std::ostream& out, std::ostream& err, const Common& c, const EventOptions& e);
// Each local day's rise, transit and set times and twilights at the site.
void runSky(std::ostream& out, std::ostream& err, const Common& c, int days);
// Prints the saved site, or with `set` saves one.
void runSite(std::ostream& out, const std::optional<std::string>& set);
// The gazetteer's names containing `text`.
void runFeatures(std::ostream& out, const std::string& text, const std::optional<std::string>& minDiameter,
                 const std::string& format);
// The named features near the terminator at the instant c.from: `within`
// degrees of longitude, or "NNkm" along the surface.
void runTerminator(std::ostream& out, std::ostream& err, const Common& c, const std::string& within,
                   const std::optional<std::string>& minDiameter);

}  // namespace lc
