#pragma once
// What a window front end does with the framebuffer that needs no window:
// where the 640x480 frame goes in an output of any size, the true-colour
// form of the indexed pixels, and the deadlines of a steady frame pace.

#include <chrono>
#include <cstdint>
#include <vector>

#include "platform/bitmap.h"

namespace lc {

struct FrameRect {
  int x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(const FrameRect&, const FrameRect&) = default;
};

// The frame centred in an output of the given size, 4:3 kept: the largest
// whole multiple of 640x480 that fits, or, in an output smaller than one
// frame, the largest 4:3 rectangle. The rest of the output stays black.
FrameRect fitFrame(int outputWidth, int outputHeight);

// True when fitFrame's rectangle is a whole multiple of the frame, so that
// every frame pixel covers the same number of output pixels.
bool isWholeMultiple(const FrameRect& rect);

// A 6-bit colour channel spread over 0..255 (63 gives 255).
std::uint8_t expandChannel(std::uint8_t sixBit);

// Every pixel of the bitmap as 0xAARRGGBB through its palette, row by row.
void convertToArgb(const Bitmap& bitmap, std::vector<std::uint32_t>& out);

// The moment the next frame is due: one period after the previous one, or at
// once when that moment has already passed, so a late frame does not make
// the following ones hurry to catch up.
std::chrono::steady_clock::time_point nextFrameDue(std::chrono::steady_clock::time_point previousDue,
                                                   std::chrono::steady_clock::time_point now,
                                                   std::chrono::steady_clock::duration period);

}  // namespace lc
