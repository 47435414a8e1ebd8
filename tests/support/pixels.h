#pragma once
// Reading a framebuffer back in drawing tests: pixel sets, counts and small
// pictures of a region.

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "screen/bitmap.h"

namespace lc::test {

using Pixel = std::pair<int, int>;  // x, y in physical pixels
using PixelSet = std::set<Pixel>;

// Every pixel of the colour.
inline PixelSet pixelsOf(const Bitmap& bitmap, int colour) {
  PixelSet out;
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x)
      if (bitmap.at(x, y) == colour) out.insert({x, y});
  return out;
}

// Every pixel that is not colour 0.
inline PixelSet drawnPixels(const Bitmap& bitmap) {
  PixelSet out;
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x)
      if (bitmap.at(x, y) != 0) out.insert({x, y});
  return out;
}

inline int countColour(const Bitmap& bitmap, int colour) {
  int n = 0;
  for (std::uint8_t p : bitmap.pixels()) n += p == colour;
  return n;
}

// The region as text, one line per row ending in '\n': '.' for colour 0,
// otherwise the colour as a hexadecimal digit.
inline std::string picture(const Bitmap& bitmap, int left, int top, int width, int height) {
  std::string out;
  for (int y = top; y < top + height; ++y) {
    for (int x = left; x < left + width; ++x) {
      const int c = bitmap.at(x, y);
      out += c == 0 ? '.' : "0123456789ABCDEF"[c];
    }
    out += '\n';
  }
  return out;
}

// The number of 8-connected pieces the pixels make.
inline int pieces(const PixelSet& pixels) {
  PixelSet left = pixels;
  int count = 0;
  while (!left.empty()) {
    ++count;
    std::vector<Pixel> todo{*left.begin()};
    left.erase(left.begin());
    while (!todo.empty()) {
      const Pixel p = todo.back();
      todo.pop_back();
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const auto it = left.find({p.first + dx, p.second + dy});
          if (it == left.end()) continue;
          todo.push_back(*it);
          left.erase(it);
        }
    }
  }
  return count;
}

}  // namespace lc::test
