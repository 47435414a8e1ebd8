#pragma once
// The platform as the rest of the program sees it, handed to every operation
// that shows, reads keys, asks the clock or touches the settings file.

#include <filesystem>

#include "core/clock.h"
#include "settings/settings_file.h"
#include "screen/display.h"
#include "screen/keyboard.h"
#include "screen/screen.h"

namespace lc {

struct Services {
  Screen& screen;
  Keyboard& keyboard;
  Clock& clock;
  Display& display;
  std::filesystem::path settingsFile = kSettingsFile;
};

}  // namespace lc
