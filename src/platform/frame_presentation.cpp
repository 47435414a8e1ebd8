#include "platform/frame_presentation.h"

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

std::uint8_t expandChannel(std::uint8_t sixBit) {
  const unsigned v = std::min<unsigned>(sixBit, 63u);
  return static_cast<std::uint8_t>((v * 255u + 31u) / 63u);  // nearest of v * 255 / 63
}

void convertToArgb(const Bitmap& bitmap, std::vector<std::uint32_t>& out) {
  std::uint32_t colours[kPaletteSize];
  for (int i = 0; i < kPaletteSize; ++i) {
    const Rgb6 c = bitmap.paletteEntry(i);
    colours[i] = 0xFF000000u | std::uint32_t{expandChannel(c.r)} << 16 | std::uint32_t{expandChannel(c.g)} << 8 |
                 std::uint32_t{expandChannel(c.b)};
  }
  const auto& pixels = bitmap.pixels();
  out.resize(pixels.size());
  std::transform(pixels.begin(), pixels.end(), out.begin(), [&](std::uint8_t p) { return colours[p & 0x0F]; });
}

std::chrono::steady_clock::time_point nextFrameDue(std::chrono::steady_clock::time_point previousDue,
                                                   std::chrono::steady_clock::time_point now,
                                                   std::chrono::steady_clock::duration period) {
  return std::max(previousDue + period, now);
}

}  // namespace lc
