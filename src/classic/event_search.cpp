#include "classic/event_search.h"

#include "classic/sun_altitude.h"
#include "core/search.h"

namespace lc {

namespace {

// The colongitude moves about 0.5 degree an hour, and the Sun's altitude
// over a feature at most as fast: an hour's step holds one rise at most.
constexpr ScannedRise kHourlyScan{
    .from = 0, .until = 0, .step = 3600, .tolerance = 1, .largestRise = 90, .armBelow = std::nullopt, .resolution = 1,
    .fastestRate = 0};

struct Sample {
  double offset;  // target distance: negative before the event, 0 or more from it on
  float value;    // the quantity itself, degrees
};

Sample sampleAt(const EvaluationAt& engine, long long seconds, const EventTarget& target) {
  const Evaluation v = engine(civilTimeAt(seconds));
  if (target.kind == EventKind::Colongitude) {
    double d = v.colongitude - target.colongitudeDeg;  // brought into -180..180
    while (d > 180) d -= 360;
    while (d <= -180) d += 360;
    return {d, v.colongitude};
  }
  const float altitude = sunAltitudeDeg(v, target.latitudeDeg, target.longitudeDeg);
  const double above = double(altitude) - target.altitudeDeg;
  return {target.kind == EventKind::Sunset ? -above : above, altitude};
}

}  // namespace

void findEvents(const EvaluationAt& engine, const CivilTime& from, const CivilTime& until, int count,
                const EventTarget& target, const std::function<void(const CivilTime&, float)>& onEvent) {
  // Seconds since 01-01-0001 as doubles: exact, and the scan's steps and
  // midpoints whole seconds.
  const FunctionOfTime offset = [&](double t) { return sampleAt(engine, static_cast<long long>(t), target).offset; };
  ScannedRise scan = kHourlyScan;
  scan.from = static_cast<double>(secondsSinceEpoch(from));
  scan.until = static_cast<double>(secondsSinceEpoch(until));
  for (int found = 0; found < count && scan.from < scan.until; ++found) {
    const SearchResult rise = findRise(offset, scan);
    if (rise.status != SearchStatus::Found) return;
    const long long at = static_cast<long long>(rise.at);
    onEvent(civilTimeAt(at), sampleAt(engine, at, target).value);
    scan.from = rise.resumeAt;
    // The colongitude comes back to a value only after a whole turn, but
    // centuries away from the present the engine's single-precision values
    // move in steps of up to a few degrees and can fall back across the
    // target for an hour or two after reaching it. After an event the next
    // one counts only once the colongitude has come round to more than a
    // quarter turn short of the target.
    if (target.kind == EventKind::Colongitude) scan.armBelow = -90;
  }
}

}  // namespace lc
