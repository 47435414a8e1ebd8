#pragma once
// The title picture shown at start-up until a key is pressed.

#include "app/app_state.h"
#include "platform/services.h"

namespace lc {

// Draws the scene in pixel coordinates, animates colours 5 and 6 until a key
// and leaves that key in lastKey.
void showTitle(AppState& s, Services& io);

}  // namespace lc
