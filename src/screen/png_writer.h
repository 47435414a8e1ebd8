#pragma once
// The screen as a PNG file, for the headless runner's shots and for tests.

#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "screen/bitmap.h"

namespace lc {

// A 6-bit palette level (0..63) at 8 bits: v * 255 / 63 rounded to the
// nearest, so 0, 21, 42 and 63 become 0, 85, 170 and 255.
std::uint8_t eightBitLevel(std::uint8_t sixBit);

// Writes the 640x480 screen as an indexed PNG: 4 bits a pixel, the pixel
// values kept as they are, the bitmap's palette at 8 bits a level. False
// when the file cannot be written.
bool writePng(const Bitmap& bitmap, const std::filesystem::path& file);

// Any picture of width x height palette indices (rows from the top, each
// index 0..15) the same way, for pictures that are not the screen.
bool writeIndexedPng(int width, int height, const std::vector<std::uint8_t>& pixels,
                     const std::array<Rgb6, kPaletteSize>& palette, const std::filesystem::path& file);

}  // namespace lc
