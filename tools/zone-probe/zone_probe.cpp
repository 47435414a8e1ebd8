// A developer's probe of the planner's time zones, for tools/compare-zones.sh:
// reads one question a line on standard input and writes one answer a line,
// through the program's own TimeZone.
//   zone NAME          loads the zone; answers "ok" or the error
//   u SECONDS          the offset east of UTC, in seconds, at a UTC instant
//                      (seconds from 1970-01-01 00:00:00 UTC)
//   l SECONDS          the UTC instant of a wall-clock time (seconds from
//                      1970-01-01 00:00:00 of that clock), or "gap"
//   t FROM TO          the instants in FROM..TO where the offset changes,
//                      found on a 3-hour grid and bisected to the second,
//                      one a line, then "end"

#include <iostream>
#include <optional>
#include <sstream>
#include <string>

#include "core/instant.h"
#include "planning/time_zone.h"

namespace {

using lc::Seconds;
using lc::UtcSeconds;

void writeChanges(const lc::TimeZone& zone, UtcSeconds from, UtcSeconds to, std::ostream& out) {
  const Seconds grid{3 * 3600};
  for (UtcSeconds a = from; a < to; a += grid) {
    UtcSeconds lo = a, hi = a + grid;  // a change after lo, at or before hi
    if (zone.utcOffset(lo) == zone.utcOffset(hi)) continue;
    while (hi - lo > Seconds{1}) {
      const UtcSeconds mid = lo + (hi - lo) / 2;
      (zone.utcOffset(mid) == zone.utcOffset(lo) ? lo : hi) = mid;
    }
    out << hi.time_since_epoch().count() << '\n';
  }
  out << "end\n";
}

}  // namespace

int main() {
  std::ios::sync_with_stdio(false);
  std::optional<lc::TimeZone> zone;
  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream in(line);
    std::string what;
    in >> what;
    if (what == "zone") {
      std::string name;
      in >> name;
      try {
        zone = lc::TimeZone::named(name);
        std::cout << "ok\n";
      } catch (const lc::TimeZoneError& e) {
        std::cout << e.what() << '\n';
      }
      continue;
    }
    long long a = 0, b = 0;
    in >> a;
    if (what == "t") in >> b;
    if (!zone || in.fail()) {
      std::cerr << "zone-probe: cannot answer \"" << line << "\"\n";
      return 2;
    }
    if (what == "u") {
      std::cout << zone->utcOffset(UtcSeconds{Seconds{a}}).count() << '\n';
    } else if (what == "l") {
      try {
        std::cout << zone->toUtc(lc::LocalSeconds{Seconds{a}}).time_since_epoch().count() << '\n';
      } catch (const lc::TimeZoneError&) {
        std::cout << "gap\n";
      }
    } else if (what == "t") {
      writeChanges(*zone, UtcSeconds{Seconds{a}}, UtcSeconds{Seconds{b}}, std::cout);
    } else {
      std::cerr << "zone-probe: unknown question \"" << line << "\"\n";
      return 2;
    }
  }
  return 0;
}
