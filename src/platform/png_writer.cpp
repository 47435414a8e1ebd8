#include "platform/png_writer.h"

#include <png.h>

#include <array>

namespace lc {

std::uint8_t eightBitLevel(std::uint8_t sixBit) {
  return static_cast<std::uint8_t>((sixBit * 255 + 31) / 63);
}

bool writePng(const Bitmap& bitmap, const std::filesystem::path& file) {
  std::array<std::uint8_t, 3 * kPaletteSize> colourMap{};
  for (int i = 0; i < kPaletteSize; ++i) {
    const Rgb6 entry = bitmap.paletteEntry(i);
    const auto at = static_cast<std::size_t>(3 * i);
    colourMap[at] = eightBitLevel(entry.r);
    colourMap[at + 1] = eightBitLevel(entry.g);
    colourMap[at + 2] = eightBitLevel(entry.b);
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = kScreenWidth;
  image.height = kScreenHeight;
  image.format = PNG_FORMAT_RGB_COLORMAP;
  // Sixteen entries make libpng choose 4 bits a pixel.
  image.colormap_entries = kPaletteSize;
  const int written = png_image_write_to_file(&image, file.c_str(), 0, bitmap.pixels().data(), kScreenWidth,
                                              colourMap.data());
  png_image_free(&image);
  return written != 0;
}

}  // namespace lc
