#pragma once
// The platform as the rest of the program sees it, handed to every operation
// that shows, reads keys, asks the clock or touches the settings file.

#include <filesystem>

#include "platform/clock.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/screen.h"

namespace lc {

inline const std::filesystem::path kSettingsFile = "MARELO.DAT";

struct Services {
  Screen& screen;
  Keyboard& keyboard;
  Clock& clock;
  Display& display;
  std::filesystem::path settingsFile = kSettingsFile;
};

}  // namespace lc
