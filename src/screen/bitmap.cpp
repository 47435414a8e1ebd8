#include "screen/bitmap.h"

#include <algorithm>

namespace lc {

const std::array<Rgb6, kPaletteSize>& defaultPalette() {
  static const std::array<Rgb6, kPaletteSize> palette{{
      {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},
      {42, 21, 0},  {42, 42, 42}, {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
      {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63},
  }};
  return palette;
}

Bitmap::Bitmap() : pixels_(static_cast<std::size_t>(kScreenWidth) * kScreenHeight, 0), palette_(defaultPalette()) {}

void Bitmap::fill(int colour) {
  const auto c = static_cast<std::uint8_t>(colour & 0x0F);
  if (std::any_of(pixels_.begin(), pixels_.end(), [c](std::uint8_t p) { return p != c; })) {
    std::fill(pixels_.begin(), pixels_.end(), c);
    ++revision_;
  }
}

void Bitmap::setPaletteEntry(int index, Rgb6 colour) {
  auto& entry = palette_[static_cast<std::size_t>(index & 0x0F)];
  if (!(entry == colour)) {
    entry = colour;
    ++revision_;
  }
}

void Bitmap::resetPalette() {
  for (int i = 0; i < kPaletteSize; ++i) setPaletteEntry(i, defaultPalette()[static_cast<std::size_t>(i)]);
}

}  // namespace lc
