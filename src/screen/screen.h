#pragma once
// The display as the program sees it: the framebuffer, the painter for
// graphics and the text grid, with the operations that touch more than one.

#include <span>

#include "screen/bitmap.h"
#include "screen/painter.h"
#include "screen/text_grid.h"

namespace lc {

class Screen {
 public:
  Screen() : painter(bitmap), text(bitmap) {}
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  // 640x480, 16 colours, default palette, all pixels 0, pixel coordinates,
  // text colour 15 and the cursor at row 1, column 1.
  void setScreenMode();
  // rgb = blue * 65536 + green * 256 + red, each 0..63.
  void setPalette(int index, long rgb);
  static long rgb(int red, int green, int blue) { return 65536L * blue + 256L * green + red; }
  // One entry of a palette table, each component 0..63.
  struct PaletteSetting {
    int index;
    int red, green, blue;
  };
  // Programs the entries of the table in its order.
  void setPalettes(std::span<const PaletteSetting> settings) {
    for (const PaletteSetting& p : settings) setPalette(p.index, rgb(p.red, p.green, p.blue));
  }
  // All pixels colour 0, cursor to row 1, column 1.
  void clearScreen();
  // Plots the point in the text colour; the pen moves there.
  void setPixel(double x, double y) { painter.setPixel(x, y, text.textColour()); }

  Bitmap bitmap;
  Painter painter;
  TextGrid text;
};

}  // namespace lc
