#pragma once
// F5: the next twelve principal phases.

#include "app/app_state.h"
#include "platform/services.h"

namespace lc {

void phaseSearch(AppState& s, Services& io);

}  // namespace lc
