#pragma once
// The title picture shown at start-up until a key is pressed.

#include <string>

#include "ui/services.h"

namespace lc {

// Draws the scene in pixel coordinates, animates colours 5 and 6 until a key
// and returns that key's text.
std::string showTitle(Services& io);

}  // namespace lc
