#include "screen/frame_presentation.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace lc {

FrameRect fitFrame(int outputWidth, int outputHeight) {
  if (outputWidth <= 0 || outputHeight <= 0) return {};
  const int scale = std::min(outputWidth / kScreenWidth, outputHeight / kScreenHeight);
  FrameRect r;
  if (scale >= 1) {
    r.width = kScreenWidth * scale;
    r.height = kScreenHeight * scale;
  } else if (outputWidth * 3 <= outputHeight * 4) {
    r.width = outputWidth;  // narrower than 4:3: the width decides
    r.height = outputWidth * 3 / 4;
  } else {
    r.height = outputHeight;
    r.width = outputHeight * 4 / 3;
  }
  r.x = (outputWidth - r.width) / 2;
  r.y = (outputHeight - r.height) / 2;
  return r;
}

bool isWholeMultiple(const FrameRect& rect) {
  return rect.width >= kScreenWidth && rect.width % kScreenWidth == 0 && rect.height % kScreenHeight == 0 &&
         rect.width / kScreenWidth == rect.height / kScreenHeight;
}

int windowScale(int usableWidth, int usableHeight) {
  return std::max(1, std::min(usableWidth / kScreenWidth, usableHeight / kScreenHeight));
}

namespace {

static_assert(kTilesPerRow * kChangeTileWidth == kScreenWidth && kTilesPerRow <= 64);

// Tiles first..last of rows top..bottom.
struct TileBox {
  int first, last, top, bottom;
};

bool touch(const TileBox& a, const TileBox& b) { return a.first <= b.last + 1 && b.first <= a.last + 1; }

void absorb(TileBox& into, const TileBox& other) {
  into.first = std::min(into.first, other.first);
  into.last = std::max(into.last, other.last);
  into.top = std::min(into.top, other.top);
}

// One bit for each tile of the row whose pixels differ, compared eight
// pixels at a time.
std::uint64_t changedTiles(const std::uint8_t* now, const std::uint8_t* was) {
  static_assert(kChangeTileWidth % 8 == 0);
  std::uint64_t tiles = 0;
  for (int t = 0; t < kTilesPerRow; ++t) {
    for (int word = 0; word < kChangeTileWidth / 8; ++word) {
      const auto at = static_cast<std::ptrdiff_t>(t * kChangeTileWidth + 8 * word);
      std::uint64_t a = 0, b = 0;
      std::memcpy(&a, now + at, 8);
      std::memcpy(&b, was + at, 8);
      if (a != b) {
        tiles |= std::uint64_t{1} << t;
        break;
      }
    }
  }
  return tiles;
}

// The palette entries on a tile.
std::uint16_t coloursOf(const std::uint8_t* tile) {
  std::uint16_t colours = 0;
  for (int x = 0; x < kChangeTileWidth; ++x) colours = static_cast<std::uint16_t>(colours | 1u << (tile[x] & 0x0F));
  return colours;
}

// Takes the tiles of row y into `shown`: all of them, or those with a bit.
void showTiles(const std::uint8_t* row, int y, std::uint64_t tiles, ShownFrame& shown) {
  const auto begin = static_cast<std::size_t>(y) * kScreenWidth;
  for (int t = 0; t < kTilesPerRow; ++t) {
    if ((tiles >> t & 1) == 0) continue;
    const auto at = static_cast<std::size_t>(t) * kChangeTileWidth;
    std::copy_n(row + at, kChangeTileWidth, shown.pixels.begin() + static_cast<std::ptrdiff_t>(begin + at));
    shown.tileColours[static_cast<std::size_t>(y) * kTilesPerRow + static_cast<std::size_t>(t)] = coloursOf(row + at);
  }
}

constexpr std::uint64_t kAllTiles = (std::uint64_t{1} << kTilesPerRow) - 1;

// Boxes still growing take in every run of the next row that touches them,
// and a run that touches several joins them; a box no run touches is done.
class BoxGrower {
 public:
  void addRow(int y, std::uint64_t tiles) {
    grown_.clear();
    for (int t = 0; t < kTilesPerRow;) {
      if ((tiles >> t & 1) == 0) {
        ++t;
        continue;
      }
      TileBox box{t, t, y, y};
      while (t < kTilesPerRow && (tiles >> t & 1) != 0) box.last = t++;
      grow(box, open_);
      grow(box, grown_);
      grown_.push_back(box);
    }
    done_.insert(done_.end(), open_.begin(), open_.end());
    open_.swap(grown_);
  }

  std::vector<FrameRect> finish() {
    done_.insert(done_.end(), open_.begin(), open_.end());
    std::vector<FrameRect> rects;
    for (const TileBox& b : done_)
      rects.push_back(FrameRect{b.first * kChangeTileWidth, b.top, (b.last - b.first + 1) * kChangeTileWidth,
                                b.bottom - b.top + 1});
    std::sort(rects.begin(), rects.end(),
              [](const FrameRect& a, const FrameRect& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    return rects;
  }

 private:
  // Takes into the box every one of `boxes` it touches, until none is left
  // that does (a taken box may widen it to touch another).
  static void grow(TileBox& box, std::vector<TileBox>& boxes) {
    for (bool took = true; took;) {
      took = false;
      for (auto it = boxes.begin(); it != boxes.end();) {
        if (touch(box, *it)) {
          absorb(box, *it);
          it = boxes.erase(it);
          took = true;
        } else {
          ++it;
        }
      }
    }
  }

  std::vector<TileBox> open_, grown_, done_;
};

}  // namespace

std::vector<FrameRect> takeChangedAreas(const Bitmap& bitmap, ShownFrame& shown) {
  const auto& pixels = bitmap.pixels();
  if (shown.pixels.size() != pixels.size()) {
    shown.pixels.assign(pixels.size(), 0);
    shown.tileColours.assign(static_cast<std::size_t>(kTilesPerRow) * kScreenHeight, 0);
    for (int y = 0; y < kScreenHeight; ++y)
      showTiles(pixels.data() + static_cast<std::ptrdiff_t>(y) * kScreenWidth, y, kAllTiles, shown);
    return {FrameRect{0, 0, kScreenWidth, kScreenHeight}};
  }
  BoxGrower boxes;
  for (int y = 0; y < kScreenHeight; ++y) {
    const auto begin = static_cast<std::ptrdiff_t>(y) * kScreenWidth;
    const std::uint8_t* now = pixels.data() + begin;
    const std::uint8_t* was = shown.pixels.data() + begin;
    std::uint64_t tiles = 0;
    if (!std::equal(now, now + kScreenWidth, was)) {
      tiles = changedTiles(now, was);
      showTiles(now, y, tiles, shown);
    }
    boxes.addRow(y, tiles);
  }
  return boxes.finish();
}

void scaleArea(const Bitmap& bitmap, FrameRect area, int scale, const std::array<std::uint32_t, kPaletteSize>& colours,
               std::uint32_t* frame, std::size_t pitch) {
  const auto& pixels = bitmap.pixels();
  const auto block = static_cast<std::size_t>(scale);
  const auto width = static_cast<std::size_t>(area.width) * block;
  std::uint32_t* out = frame + static_cast<std::size_t>(area.y) * block * pitch + static_cast<std::size_t>(area.x) * block;
  for (int y = area.y; y < area.y + area.height; ++y) {
    std::uint32_t* line = out;
    const std::uint8_t* source = pixels.data() + static_cast<std::size_t>(y) * kScreenWidth;
    for (int x = area.x; x < area.x + area.width; ++x) line = std::fill_n(line, scale, colours[source[x] & 0x0F]);
    // The other rows of the block repeat the first.
    for (std::size_t copy = 1; copy < block; ++copy) std::copy_n(out, width, out + copy * pitch);
    out += block * pitch;
  }
}

std::vector<RowSpan> recolourPixels(const ShownFrame& shown, std::uint16_t recoloured, int scale,
                                    const std::array<std::uint32_t, kPaletteSize>& colours, std::uint32_t* out,
                                    std::size_t pitch) {
  std::vector<RowSpan> rows;
  const auto block = static_cast<std::size_t>(scale);
  for (int y = 0; y < kScreenHeight; ++y) {
    const std::uint16_t* tileColours = shown.tileColours.data() + static_cast<std::size_t>(y) * kTilesPerRow;
    const std::uint8_t* source = shown.pixels.data() + static_cast<std::size_t>(y) * kScreenWidth;
    std::uint32_t* line = out + static_cast<std::size_t>(y) * block * pitch;
    bool touched = false;
    for (int t = 0; t < kTilesPerRow; ++t) {
      if ((tileColours[t] & recoloured) == 0) continue;
      touched = true;
      for (int x = t * kChangeTileWidth; x < (t + 1) * kChangeTileWidth; ++x) {
        const int index = source[x] & 0x0F;
        if ((recoloured >> index & 1) == 0) continue;
        for (std::size_t row = 0; row < block; ++row)
          std::fill_n(line + row * pitch + static_cast<std::size_t>(x) * block, block, colours[static_cast<std::size_t>(index)]);
      }
    }
    if (!touched) continue;
    if (!rows.empty() && rows.back().first + rows.back().count == y) {
      ++rows.back().count;
    } else {
      rows.push_back(RowSpan{y, 1});
    }
  }
  return rows;
}

std::uint8_t expandChannel(std::uint8_t sixBit) {
  const unsigned v = std::min<unsigned>(sixBit, 63u);
  return static_cast<std::uint8_t>((v * 255u + 31u) / 63u);  // nearest of v * 255 / 63
}

std::chrono::steady_clock::time_point nextFrameDue(std::chrono::steady_clock::time_point previousDue,
                                                   std::chrono::steady_clock::time_point now,
                                                   std::chrono::steady_clock::duration period) {
  return std::max(previousDue + period, now);
}

std::chrono::nanoseconds untilNextClockSecond(std::chrono::system_clock::time_point now) {
  const auto next = std::chrono::floor<std::chrono::seconds>(now) + std::chrono::seconds(1);
  return std::chrono::duration_cast<std::chrono::nanoseconds>(next - now) + std::chrono::milliseconds(1);
}

}  // namespace lc
