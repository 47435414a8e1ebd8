// Draws the program's icon: the phase picture of a waxing gibbous Moon, as
// the program paints it, cut out square round the disc and scaled to each
// size asked for. Usage: icongen <output directory> <size>...
// Writes lunarcalc-<size>.png for each size.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "ui/moon_picture.h"
#include "screen/bitmap.h"
#include "screen/painter.h"
#include "screen/png_writer.h"

namespace {

// Degrees of the phase measure: between first quarter (0) and full (90).
constexpr float kWaxingGibbous = 50.0f;
constexpr int kBackground = 0;

struct Square {
  int left = 0, top = 0, side = 0;
};

// The smallest square holding every pixel that is not background, with a
// margin of a twentieth of its side each way, clipped to nothing: pixels
// outside the screen read as background.
Square discSquare(const lc::Bitmap& bitmap) {
  int minX = lc::kScreenWidth, minY = lc::kScreenHeight, maxX = -1, maxY = -1;
  for (int y = 0; y < lc::kScreenHeight; ++y) {
    for (int x = 0; x < lc::kScreenWidth; ++x) {
      if (bitmap.at(x, y) == kBackground) continue;
      minX = std::min(minX, x);
      maxX = std::max(maxX, x);
      minY = std::min(minY, y);
      maxY = std::max(maxY, y);
    }
  }
  const int extent = std::max(maxX - minX, maxY - minY) + 1;
  const int margin = extent / 20;
  const int side = extent + 2 * margin;
  return {(minX + maxX + 1 - side) / 2, (minY + maxY + 1 - side) / 2, side};
}

int pixelAt(const lc::Bitmap& bitmap, int x, int y) {
  return lc::Bitmap::contains(x, y) ? bitmap.at(x, y) : kBackground;
}

// Each pixel of the icon takes the colour most of its source pixels have
// (the lowest index on a tie); when scaling up, the one source pixel under it.
std::vector<std::uint8_t> scaled(const lc::Bitmap& bitmap, Square from, int size) {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
  const auto edge = [&](int i) { return from.side * i / size; };
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      std::array<int, lc::kPaletteSize> votes{};
      const int x0 = edge(x), y0 = edge(y);
      const int x1 = std::max(x0 + 1, edge(x + 1)), y1 = std::max(y0 + 1, edge(y + 1));
      for (int sy = y0; sy < y1; ++sy) {
        for (int sx = x0; sx < x1; ++sx) ++votes[static_cast<std::size_t>(pixelAt(bitmap, from.left + sx, from.top + sy))];
      }
      const auto winner = std::max_element(votes.begin(), votes.end()) - votes.begin();
      pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)] =
          static_cast<std::uint8_t>(winner);
    }
  }
  return pixels;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: icongen <output directory> <size>...\n";
    return 2;
  }
  lc::Bitmap bitmap;
  lc::Painter painter(bitmap);
  // As the program's main loop sets the picture up, then one full redraw.
  painter.setWorldWindow(0, 0, lc::kScreenWidth - 1, lc::kScreenHeight - 1);
  lc::drawEmptyDisc(painter);
  lc::PictureSweep sweep;
  lc::updateMoonPicture(sweep, kWaxingGibbous, lc::PictureMode{true, false}, painter);

  const Square square = discSquare(bitmap);
  std::array<lc::Rgb6, lc::kPaletteSize> palette{};
  for (int i = 0; i < lc::kPaletteSize; ++i) palette[static_cast<std::size_t>(i)] = bitmap.paletteEntry(i);

  const std::filesystem::path directory = argv[1];
  std::filesystem::create_directories(directory);
  for (int i = 2; i < argc; ++i) {
    const int size = std::atoi(argv[i]);
    if (size < 16 || size > 1024) {
      std::cerr << "icongen: size " << argv[i] << " is not between 16 and 1024\n";
      return 2;
    }
    const auto file = directory / ("lunarcalc-" + std::to_string(size) + ".png");
    if (!lc::writeIndexedPng(size, size, scaled(bitmap, square, size), palette, file)) {
      std::cerr << "icongen: cannot write " << file.string() << "\n";
      return 1;
    }
  }
  return 0;
}
