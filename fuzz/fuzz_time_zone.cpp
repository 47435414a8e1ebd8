// The planner's zone texts on arbitrary input: ISO 8601 instants, which must
// come back the same when written and read again, and tz database names,
// whose zones must take a wall-clock time to UTC and back (or name the gap
// the clocks skip). The first byte chooses which.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "core/instant.h"
#include "planning/time_zone.h"

namespace {

void check(bool holds, const char* what, const std::string& text) {
  if (holds) return;
  std::fprintf(stderr, "%s: \"%s\"\n", what, text.c_str());
  std::abort();
}

void isoRoundTrip(const std::string& text) {
  lc::IsoInstant first;
  try {
    first = lc::parseIsoInstant(text);
  } catch (const lc::TimeZoneError&) {
    return;
  }
  const lc::Seconds offset = first.utcOffsetSeconds.value_or(lc::Seconds{0});
  const std::string written = lc::isoLocal(lc::localOf(first.local), offset);
  const lc::IsoInstant again = lc::parseIsoInstant(written);
  check(again.local == first.local, "the instant changed when written and read again", text);
  check(again.utcOffsetSeconds.value_or(lc::Seconds{0}) == offset, "the offset changed when written and read again",
        text);
}

// A zone by name; for an accepted one, wall-clock times spread over the
// calendar go to UTC and back.
void zoneRoundTrip(const std::string& text) {
  // No zone name comes near this long; longer texts only cost file lookups.
  if (text.size() > 64) return;
  std::optional<lc::TimeZone> zone;
  try {
    zone = lc::TimeZone::named(text);
  } catch (const lc::TimeZoneError&) {
    return;
  }
  for (int year : {1, 1900, 1970, 2027, 2400, 9999}) {
    const lc::LocalSeconds local = lc::localOf(lc::CivilTime{year, 6, 15, 12, 0, 0});
    try {
      const lc::UtcSeconds utc = zone->toUtc(local);
      check(zone->toLocal(utc) == local, "a wall-clock time did not come back from UTC", text);
    } catch (const lc::TimeZoneError&) {
      // A time the clocks skip: named as a gap, which is what users see.
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] % 2 == 0) {
    isoRoundTrip(text);
  } else {
    zoneRoundTrip(text);
  }
  return 0;
}
