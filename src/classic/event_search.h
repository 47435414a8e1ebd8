#pragma once
// The next instants when the colongitude reaches a value, or when the Sun
// rises or sets through an altitude over a lunar feature: the one search's
// scan in hourly steps until the quantity passes the target, then bisection
// to the second. These are the calculator's own events, so the scan stays:
// its steps and midpoints decide which second the single-precision engine
// shows.

#include <functional>

#include "core/calendar.h"
#include "core/event_kind.h"
#include "classic/engine.h"

namespace lc {

struct EventTarget {
  EventKind kind = EventKind::Colongitude;
  double colongitudeDeg = 0;  // 0..360
  float latitudeDeg = 0;      // -90..90
  float longitudeDeg = 0;     // -180..180
  float altitudeDeg = 0;      // -90..90: what the Sun rises or sets through
};

// The engine as the search sees it: everything of a local instant.
using EvaluationAt = std::function<Evaluation(const CivilTime&)>;

// Local instants after `from` up to `until` (inclusive), at most `count`, in
// order. onEvent gets the instant, to the second, and the quantity there
// (colongitude or altitude, degrees).
void findEvents(const EvaluationAt& engine, const CivilTime& from, const CivilTime& until, int count,
                const EventTarget& target, const std::function<void(const CivilTime&, float)>& onEvent);

}  // namespace lc
