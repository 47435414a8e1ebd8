#include "support/png_reader.h"

#include <png.h>

#include "screen/png_writer.h"

namespace lc {

std::optional<RgbImage> readPng(const std::filesystem::path& file, std::string* error) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  auto fail = [&]() -> std::optional<RgbImage> {
    if (error) *error = image.message;
    png_image_free(&image);
    return std::nullopt;
  };
  if (!png_image_begin_read_from_file(&image, file.c_str())) return fail();
  image.format = PNG_FORMAT_RGB;
  RgbImage out;
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.rgb.resize(PNG_IMAGE_SIZE(image));
  const png_color black{0, 0, 0};
  if (!png_image_finish_read(&image, &black, out.rgb.data(), 0, nullptr)) return fail();
  return out;
}

RgbImage rgbImageOf(const Bitmap& bitmap) {
  RgbImage out;
  out.width = kScreenWidth;
  out.height = kScreenHeight;
  out.rgb.resize(3 * bitmap.pixels().size());
  std::size_t at = 0;
  for (const std::uint8_t index : bitmap.pixels()) {
    const Rgb6 colour = bitmap.paletteEntry(index);
    out.rgb[at++] = eightBitLevel(colour.r);
    out.rgb[at++] = eightBitLevel(colour.g);
    out.rgb[at++] = eightBitLevel(colour.b);
  }
  return out;
}

}  // namespace lc
