// The planning tool's argument checks: table and events run with fuzzed
// option texts and a count of one, into a stream that keeps nothing. The
// errors the program reports (and exits on) are expected; anything else
// escaping is a fault. The gazetteer comes from $LUNARCALC_DATA_DIR.
#include <cstdint>
#include <optional>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "ephemeris/precise_model.h"
#include "planning/commands.h"
#include "ephemeris/ephemeris_files.h"
#include "output/record_writer.h"

namespace {

class Discard : public std::streambuf {
 protected:
  int overflow(int c) override { return traits_type::not_eof(c); }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

// Lines of the input, in order: from, zone, tz, site, model, step, feature,
// colongitude, altitude, sunset ("1"); an empty or missing line leaves the
// option out.
std::vector<std::optional<std::string>> fieldsOf(std::string_view input) {
  std::vector<std::optional<std::string>> fields;
  while (fields.size() < 10) {
    const std::size_t end = input.find('\n');
    const std::string_view line = input.substr(0, end);
    fields.push_back(line.empty() ? std::nullopt : std::optional<std::string>(line));
    if (end == std::string_view::npos) break;
    input.remove_prefix(end + 1);
  }
  fields.resize(10);
  return fields;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto f = fieldsOf(std::string_view(reinterpret_cast<const char*>(data), size));
  lc::Common c;
  c.from = f[0].value_or("");
  c.zone = f[1];
  c.tz = f[2];
  c.site = f[3];
  c.model = f[4].value_or("precise");
  c.count = 1;
  // A run without --site would read the user's site file.
  if (!c.site && c.model == "precise") c.site = "0,0";
  if (!c.zone && !c.tz) c.zone = "0";

  Discard sink;
  std::ostream out(&sink);
  try {
    lc::runTable(out, out, c, std::nullopt, f[5].value_or("1:00:00"), f[6]);
  } catch (const lc::UsageError&) {
  } catch (const lc::DataFilesError&) {
  } catch (const lc::PreciseModelError&) {
  } catch (const lc::OutputError&) {
  }
  lc::EventOptions e;
  e.feature = f[6];
  e.colongitude = f[7];
  e.altitude = f[8];
  e.sunset = f[9] == "1";
  if (!e.feature && !e.colongitude) return 0;
  try {
    lc::runEvents(out, out, c, e);
  } catch (const lc::UsageError&) {
  } catch (const lc::DataFilesError&) {
  } catch (const lc::PreciseModelError&) {
  } catch (const lc::OutputError&) {
  }
  return 0;
}
