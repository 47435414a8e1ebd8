#pragma once
// F3: time zone and place, saved in the settings file when they change.

#include "app/app_state.h"
#include "platform/services.h"

namespace lc {

void timeZoneDialog(AppState& s, Services& io);

}  // namespace lc
