/*
 * Returns the shared bitmap, painter and text grid to a known state together.
 */
#include "screen/screen.h"

namespace lc {

void Screen::setScreenMode() {
  bitmap.resetPalette();
  bitmap.fill(0);
  painter.resetWindow();
  text.setTextColour(15);
  text.home();
}

void Screen::setPalette(int index, long rgb) {
  // Masking wraps instead of clamping: a component of 64 becomes 0.
  bitmap.setPaletteEntry(index, Rgb6{static_cast<std::uint8_t>(rgb & 63), static_cast<std::uint8_t>((rgb >> 8) & 63),
                                     static_cast<std::uint8_t>((rgb >> 16) & 63)});
}

void Screen::clearScreen() {
  bitmap.fill(0);
  // The text colour survives, unlike in setScreenMode().
  text.home();
}

}  // namespace lc
