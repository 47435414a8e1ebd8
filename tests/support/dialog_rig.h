#pragma once
// The program's screen, keys and clock as the dialogs find them on the main
// screen (world window set), with the settings file in a directory of its own.

#include "support/program_rig.h"
#include "support/temp_dir.h"

namespace lc::test {

struct DialogRig : ProgramRig {
  DialogRig() {
    io.settingsFile = dir.path() / "MARELO.DAT";
    screen.painter.setWorldWindow(0, 0, 639, 479);
  }

  // Colour of the pixel at world (x, y).
  int worldPixel(int x, int y) const { return screen.bitmap.at(x, 479 - y); }

  TempDir dir;
};

}  // namespace lc::test
