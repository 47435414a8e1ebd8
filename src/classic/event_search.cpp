#include "classic/event_search.h"

#include <algorithm>

#include "classic/sun_altitude.h"

namespace lc {

namespace {

constexpr long long kScanStep = 3600;  // s: the colongitude moves about 0.5 degree an hour

struct Sample {
  double offset;  // target distance: negative before the event, 0 or more from it on
  float value;    // the quantity itself, degrees
};

Sample sampleAt(const EvaluationAt& engine, long long seconds, const EventTarget& target) {
  const Evaluation v = engine(civilTimeAt(seconds));
  if (target.kind == EventTarget::Kind::Colongitude) {
    double d = v.colongitude - target.colongitudeDeg;  // brought into -180..180
    while (d > 180) d -= 360;
    while (d <= -180) d += 360;
    return {d, v.colongitude};
  }
  const float altitude = sunAltitudeDeg(v, target.latitudeDeg, target.longitudeDeg);
  const double above = double(altitude) - target.altitudeDeg;
  return {target.kind == EventTarget::Kind::Sunset ? -above : above, altitude};
}

// A step crosses the target when the distance turns from negative to
// non-negative without jumping half a turn (the colongitude's wrap at the
// opposite side of the circle).
bool crosses(const Sample& before, const Sample& after) {
  return before.offset < 0 && after.offset >= 0 && after.offset - before.offset < 90;
}

}  // namespace

void findEvents(const EvaluationAt& engine, const CivilTime& from, const CivilTime& until, int count,
                const EventTarget& target, const std::function<void(const CivilTime&, float)>& onEvent) {
  long long t = secondsSinceEpoch(from);
  Sample before = sampleAt(engine, t, target);
  int found = 0;
  // The colongitude comes back to a value only after a whole turn, but
  // centuries away from the present the engine's single-precision values
  // move in steps of up to a few degrees and can fall back across the
  // target for an hour or two after reaching it. After an event the next
  // one counts only once the colongitude has come round to more than a
  // quarter turn short of the target.
  bool armed = true;
  const long long last = secondsSinceEpoch(until);
  while (found < count && t < last) {
    const long long next = std::min(t + kScanStep, last);
    const Sample after = sampleAt(engine, next, target);
    if (target.kind == EventTarget::Kind::Colongitude && after.offset < -90) armed = true;
    if (armed && crosses(before, after)) {
      long long lo = t, hi = next;  // the event lies after lo, at or before hi
      Sample atHi = after;
      while (hi - lo > 1) {
        const long long mid = lo + (hi - lo) / 2;
        const Sample m = sampleAt(engine, mid, target);
        if (m.offset < 0) {
          lo = mid;
        } else {
          hi = mid;
          atHi = m;
        }
      }
      onEvent(civilTimeAt(hi), atHi.value);
      ++found;
      armed = target.kind != EventTarget::Kind::Colongitude;
    }
    t = next;
    before = after;
  }
}

}  // namespace lc
