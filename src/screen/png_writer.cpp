#include "screen/png_writer.h"

#include <png.h>

#include <array>

namespace lc {

std::uint8_t eightBitLevel(std::uint8_t sixBit) {
  return static_cast<std::uint8_t>((sixBit * 255 + 31) / 63);
}

bool writeIndexedPng(int width, int height, const std::vector<std::uint8_t>& pixels,
                     const std::array<Rgb6, kPaletteSize>& palette, const std::filesystem::path& file) {
  if (width <= 0 || height <= 0 || pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
    return false;
  }
  std::array<std::uint8_t, 3 * kPaletteSize> colourMap{};
  for (int i = 0; i < kPaletteSize; ++i) {
    const Rgb6 entry = palette[static_cast<std::size_t>(i)];
    const auto at = static_cast<std::size_t>(3 * i);
    colourMap[at] = eightBitLevel(entry.r);
    colourMap[at + 1] = eightBitLevel(entry.g);
    colourMap[at + 2] = eightBitLevel(entry.b);
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB_COLORMAP;
  // Sixteen entries make libpng choose 4 bits a pixel.
  image.colormap_entries = kPaletteSize;
  const int written = png_image_write_to_file(&image, file.c_str(), 0, pixels.data(), width, colourMap.data());
  png_image_free(&image);
  return written != 0;
}

bool writePng(const Bitmap& bitmap, const std::filesystem::path& file) {
  std::array<Rgb6, kPaletteSize> palette{};
  for (int i = 0; i < kPaletteSize; ++i) palette[static_cast<std::size_t>(i)] = bitmap.paletteEntry(i);
  return writeIndexedPng(kScreenWidth, kScreenHeight, bitmap.pixels(), palette, file);
}

}  // namespace lc
