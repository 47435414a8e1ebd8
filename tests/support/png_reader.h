#pragma once
// PNG files read back as plain 8-bit RGB, so that a screen can be compared
// with a stored picture whatever way that picture was saved.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "screen/bitmap.h"

namespace lc {

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // red, green, blue of each pixel, rows from the top

  std::size_t offset(int x, int y) const {
    return 3 * (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x));
  }
  friend bool operator==(const RgbImage&, const RgbImage&) = default;
};

// Any PNG as 8-bit RGB: a palette expanded, grey widened, 16-bit levels
// reduced, alpha composed over black. Empty, with the reason in `error` when
// one is given, if the file cannot be read.
std::optional<RgbImage> readPng(const std::filesystem::path& file, std::string* error = nullptr);

// The screen as its PNG (writePng) reads back.
RgbImage rgbImageOf(const Bitmap& bitmap);

}  // namespace lc
