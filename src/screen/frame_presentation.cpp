#include "screen/frame_presentation.h"

#include <algorithm>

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

std::vector<RowSpan> takeChangedRows(const Bitmap& bitmap, std::vector<std::uint8_t>& shown) {
  const auto& pixels = bitmap.pixels();
  std::vector<RowSpan> spans;
  if (shown.size() != pixels.size()) {
    shown = pixels;
    spans.push_back({0, kScreenHeight});
    return spans;
  }
  for (int y = 0; y < kScreenHeight; ++y) {
    const auto begin = static_cast<std::ptrdiff_t>(y) * kScreenWidth;
    if (std::equal(pixels.begin() + begin, pixels.begin() + begin + kScreenWidth, shown.begin() + begin)) continue;
    std::copy(pixels.begin() + begin, pixels.begin() + begin + kScreenWidth, shown.begin() + begin);
    if (!spans.empty() && spans.back().first + spans.back().count == y) {
      ++spans.back().count;
    } else {
      spans.push_back({y, 1});
    }
  }
  return spans;
}

void scaleRows(const Bitmap& bitmap, RowSpan rows, int scale, const std::array<std::uint32_t, kPaletteSize>& colours,
               std::uint32_t* out, std::size_t pitch) {
  const auto& pixels = bitmap.pixels();
  const auto width = static_cast<std::size_t>(kScreenWidth) * static_cast<std::size_t>(scale);
  for (int y = rows.first; y < rows.first + rows.count; ++y) {
    std::uint32_t* line = out;
    const std::uint8_t* source = pixels.data() + static_cast<std::size_t>(y) * kScreenWidth;
    for (int x = 0; x < kScreenWidth; ++x) line = std::fill_n(line, scale, colours[source[x] & 0x0F]);
    // The other rows of the block repeat the first.
    for (int copy = 1; copy < scale; ++copy) std::copy_n(out, width, out + static_cast<std::size_t>(copy) * pitch);
    out += static_cast<std::size_t>(scale) * pitch;
  }
}

std::vector<RowSpan> recolourPixels(const std::vector<std::uint8_t>& shown, std::uint16_t recoloured, int scale,
                                    const std::array<std::uint32_t, kPaletteSize>& colours, std::uint32_t* out,
                                    std::size_t pitch) {
  std::vector<RowSpan> rows;
  const auto block = static_cast<std::size_t>(scale);
  for (int y = 0; y < kScreenHeight; ++y) {
    const std::uint8_t* source = shown.data() + static_cast<std::size_t>(y) * kScreenWidth;
    std::uint32_t* line = out + static_cast<std::size_t>(y) * block * pitch;
    bool touched = false;
    for (int x = 0; x < kScreenWidth; ++x) {
      const int index = source[x] & 0x0F;
      if ((recoloured >> index & 1) == 0) continue;
      touched = true;
      for (std::size_t row = 0; row < block; ++row)
        std::fill_n(line + row * pitch + static_cast<std::size_t>(x) * block, block, colours[static_cast<std::size_t>(index)]);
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
