// lunarcalc-ephem: planning tables from the command line, on the precise
// model or on the very engine the interactive program shows.

#include <CLI/CLI.hpp>

#include <algorithm>
#include <iostream>
#include <optional>
#include <string>

#include "ephemeris/precise_model.h"
#include "planning/commands.h"
#include "ephemeris/ephemeris_files.h"
#include "output/record_writer.h"
#include "core/quoted_text.h"

namespace lc {
namespace {

// What every command of the models shares, but the instant.
void addPlacing(CLI::App* command, Common& c) {
  command->add_option("--zone", c.zone,
                      "time zone in hours east of Greenwich: -12..+14 (classic: -13 < Z < 13); default: MARELO.DAT "
                      "here, else 0");
  command->add_option("--tz", c.tz, "time zone of the tz database, e.g. America/New_York, daylight saving followed");
  command->add_option("--site", c.site,
                      "the observer's site LAT,LON[,HEIGHT_M], geodetic degrees + north and east, metres (default: "
                      "the site saved by \"site --set\")");
  command->add_flag("--no-refraction", c.noRefraction, "geometric altitudes (default: as seen, with refraction)");
  command->add_option("--model", c.model,
                      "precise (default: the Swiss Ephemeris and the IAU rotation of the Moon, years 0001 to 3002) or "
                      "classic (the calculator's own engine, exactly what its screen shows, years 0001 to 9999)");
}

void addCommon(CLI::App* command, Common& c) {
  command->add_option("--from", c.from,
                      "first instant, local time: \"MM-DD-YYYY hh:mm:ss\" or ISO 8601 \"2027-01-15T21:00\"")
      ->required();
  addPlacing(command, c);
  command->add_option("--format", c.format,
                      "csv (RFC 4180 with a header row), json (one array of objects); phases, events and sky also "
                      "ics (an RFC 5545 calendar)");
}

// The program, the libraries and the data files that serve it.
void printVersion() {
  std::cout << "lunarcalc-ephem " LUNARCALC_VERSION "\n"
            << "precise model: Swiss Ephemeris " << ephemerisLibraryVersion() << " with the IAU 2009 rotation of the Moon;\n";
  try {
    const EphemerisFiles found = findEphemerisFiles();
    std::cout << "  the data files that serve, from " << found.directory << " (sepl_18.se1 and semo_18.se1: 1800 to 2399):\n";
    for (const EphemerisFile& f : found.files)
      std::cout << "    " << f.path << (f.verified ? " (verified: " : " (cannot be verified: not one of ")
                << kKnownDataPackage << ")\n";
  } catch (const DataFilesError& e) {
    std::cout << "  data files not found in " << ephemerisSearchPath() << ": " << oneLine(e.what()) << ",\n";
  }
  std::cout << "  the library's built-in analytical ephemeris for the other years from 0001 to 3002\n"
            << "classic model: the calculator's own low-precision series, single precision\n";
}

int run(int argc, char** argv) {
  CLI::App app{"lunarcalc-ephem: planning tables of the Moon from the command line.\n"
               "Instants are local times of the time zone; dates MM-DD-YYYY, times hh:mm:ss."};
  app.require_subcommand(0, 1);  // none with --version
  app.set_help_all_flag("--help-all", "print the options of every command");
  app.footer(
      "Models: precise by default; its data files are searched in $SE_EPHE_PATH, else\n"
      "/usr/share/libswe/ephe (Debian's swe-basic-data). --version tells what serves.\n"
      "Examples:\n"
      "  lunarcalc-ephem table --from \"12-01-2026 21:00:00\" --count 31 --step 24:00:00 --zone 1\n"
      "  lunarcalc-ephem phases --from \"12-22-2026 00:00:00\" --count 12 --format json\n"
      "  lunarcalc-ephem events --from \"12-01-2026 00:00:00\" --count 3 --colongitude 358\n"
      "  lunarcalc-ephem events --from \"12-01-2026 00:00:00\" --count 3 --feature 9.6,-20.1\n"
      "  lunarcalc-ephem events --from \"12-01-2026 00:00:00\" --count 3 --feature 9.6,-20.1 --sunset\n"
      "  lunarcalc-ephem table --from \"12-01-2026 21:00:00\" --count 31 --step 24:00:00 --model classic\n"
      "Precise times carry seconds; the classic model's events and phases keep the\n"
      "minutes its screen shows.\n"
      "Numbers print with the fewest digits that read back as the same value:\n"
      "at most 9 significant digits for single-precision values, 17 for julianDay.\n"
      "Bad arguments give one line on standard error and exit status 2; output that\n"
      "cannot be written, or data files that cannot be read, exit status 1.");
  bool version = false;
  app.add_flag("--version", version, "print the version, the models and the data files that serve them");

  Common table, phases, events;
  std::optional<std::string> to, featureTable;
  EventOptions eventOptions;
  std::string step;

  CLI::App* tableCmd = app.add_subcommand("table", "one row per instant, stepping by --step");
  addCommon(tableCmd, table);
  auto* toOpt = tableCmd->add_option("--to", to, "last instant (inclusive)");
  auto* countOpt = tableCmd->add_option("--count", table.count, "number of rows");
  toOpt->excludes(countOpt);
  tableCmd->add_option("--step", step, "increment hh:mm:ss, 00:00:01..23:59:59, or 24:00:00 for one day")->required();
  tableCmd->add_option("--feature", featureTable, "LAT,LON of a lunar feature (degrees): adds the Sun's altitude");
  tableCmd->callback([&] {
    if (!to && !tableCmd->count("--count")) throw UsageError("table: give --to or --count");
  });

  CLI::App* phasesCmd =
      app.add_subcommand("phases", "the next principal phases (with --model classic: as F5 lists them)");
  addCommon(phasesCmd, phases);
  phases.count = 12;
  phasesCmd->add_option("--count", phases.count, "number of phases (default 12)");

  CLI::App* eventsCmd =
      app.add_subcommand("events", "when the colongitude reaches C, or the Sun rises or sets over a feature");
  addCommon(eventsCmd, events);
  auto* eventCountOpt = eventsCmd->add_option("--count", events.count, "number of events, searched for up to 100 years on");
  auto* eventToOpt = eventsCmd->add_option("--to", eventOptions.to, "last instant (inclusive), instead of --count");
  eventToOpt->excludes(eventCountOpt);
  auto* colOpt =
      eventsCmd->add_option("--colongitude", eventOptions.colongitude, "colongitude C to reach, degrees, 0 <= C < 360");
  auto* featOpt = eventsCmd->add_option("--feature", eventOptions.feature, "LAT,LON of a lunar feature (degrees)");
  auto* altOpt = eventsCmd->add_option("--altitude", eventOptions.altitude,
                                       "the Sun's altitude to rise (or set) through (default 0)");
  auto* sunsetOpt = eventsCmd->add_flag("--sunset", eventOptions.sunset, "the Sun going down over the feature");
  eventsCmd->add_option("--moon-above", eventOptions.moonAbove,
                        "with a site: observable only with the Moon above this altitude (degrees; default 0)");
  eventsCmd->add_option("--sun-below", eventOptions.sunBelow,
                        "with a site: observable only with the Sun below this altitude (degrees; default -6)");
  colOpt->excludes(featOpt);
  altOpt->needs(featOpt);
  sunsetOpt->needs(featOpt);
  eventsCmd->callback([&] {
    if (!eventOptions.colongitude && !eventOptions.feature) throw UsageError("events: give --colongitude or --feature");
    if (!eventOptions.to && !eventsCmd->count("--count")) throw UsageError("events: give --to or --count");
  });

  Common sky;
  int days = 1;
  CLI::App* skyCmd = app.add_subcommand("sky", "each local day's moonrise, transit and moonset, sunrise and sunset, "
                                               "and twilights at the site (precise model)");
  addCommon(skyCmd, sky);
  skyCmd->add_option("--days", days, "number of days (default 1)");

  std::optional<std::string> siteToSet;
  CLI::App* siteCmd = app.add_subcommand("site", "print the saved site, or save one with --set");
  siteCmd->add_option("--set", siteToSet, "LAT,LON[,HEIGHT_M] to save in $XDG_CONFIG_HOME/lunarcalc/site");

  std::string featureText, featureFormat = "csv";
  std::optional<std::string> featureMinDiameter, terminatorMinDiameter;
  CLI::App* featuresCmd = app.add_subcommand("features", "the gazetteer's named features whose names contain TEXT");
  featuresCmd->add_option("text", featureText, "part of a name (case and accents do not matter)")->required();
  featuresCmd->add_option("--min-diameter", featureMinDiameter, "only features at least this wide (km)");
  featuresCmd->add_option("--format", featureFormat, "csv or json");

  Common terminator;
  std::string within = "5";
  CLI::App* terminatorCmd = app.add_subcommand(
      "terminator", "the named features near the morning or evening terminator at an instant (precise model)");
  terminatorCmd->add_option("--at", terminator.from, "the instant, local time")->required();
  addPlacing(terminatorCmd, terminator);
  terminatorCmd->add_option("--within", within,
                            "how near: degrees of selenographic longitude (default 5), or km along the surface: 50km");
  terminatorCmd->add_option("--min-diameter", terminatorMinDiameter, "only features at least this wide (km)");
  terminatorCmd->add_option("--format", terminator.format, "csv or json");

  try {
    const std::string first = argc > 1 ? argv[1] : "";
    constexpr const char* kCommands[] = {"table", "phases", "events", "sky", "site", "features", "terminator"};
    if (!first.empty() && first[0] != '-' &&
        std::find(std::begin(kCommands), std::end(kCommands), first) == std::end(kCommands))
      throw UsageError("unknown command " + quotedArgument(argv[1]) + " (expected table, phases, events, sky, site, features or terminator)");
    app.parse(argc, argv);
    if (version) {
      printVersion();
      return 0;
    }
    if (app.get_subcommands().empty())
      throw UsageError("give a command: table, phases, events, sky, site, features or terminator (--help lists them)");
    if (tableCmd->parsed()) runTable(std::cout, std::cerr, table, to, step, featureTable);
    if (phasesCmd->parsed()) runPhases(std::cout, std::cerr, phases);
    if (eventsCmd->parsed()) runEvents(std::cout, std::cerr, events, eventOptions);
    if (skyCmd->parsed()) runSky(std::cout, std::cerr, sky, days);
    if (siteCmd->parsed()) runSite(std::cout, siteToSet);
    if (featuresCmd->parsed()) runFeatures(std::cout, featureText, featureMinDiameter, featureFormat);
    if (terminatorCmd->parsed()) runTerminator(std::cout, std::cerr, terminator, within, terminatorMinDiameter);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    std::cerr << "lunarcalc-ephem: " << oneLine(e.what()) << "\n";
    return 2;
  } catch (const UsageError& e) {
    std::cerr << "lunarcalc-ephem: " << oneLine(e.what()) << "\n";
    return 2;
  } catch (const OutputError& e) {
    std::cerr << "lunarcalc-ephem: " << oneLine(e.what()) << "\n";
    return 1;
  } catch (const DataFilesError& e) {
    std::cerr << "lunarcalc-ephem: " << oneLine(e.what()) << "\n";
    return 1;
  } catch (const PreciseModelError& e) {
    std::cerr << "lunarcalc-ephem: " << oneLine(e.what()) << "\n";
    return 1;
  }
  return 0;
}

}  // namespace
}  // namespace lc

int main(int argc, char** argv) { return lc::run(argc, argv); }
