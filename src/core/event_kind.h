#pragma once
// What an event search looks for: the colongitude reaching a value, or the
// Sun rising or setting through an altitude over a lunar feature.

namespace lc {

enum class EventKind { Colongitude, Sunrise, Sunset };

}  // namespace lc
