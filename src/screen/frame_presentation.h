#pragma once
// What a window front end does with the framebuffer that needs no window:
// where the 640x480 frame goes in an output of any size, the true-colour
// form of the indexed pixels, and the deadlines of a steady frame pace.

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "screen/bitmap.h"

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

// How many times the frame goes into a window on a display whose usable area
// has the given size: the largest whole multiple that fits, at least 1.
int windowScale(int usableWidth, int usableHeight);

// A run of neighbouring pixel rows, [first, first + count).
struct RowSpan {
  int first = 0, count = 0;
  friend bool operator==(const RowSpan&, const RowSpan&) = default;
};

// Changes are found in tiles of kChangeTileWidth pixels of a row.
inline constexpr int kChangeTileWidth = 16;
inline constexpr int kTilesPerRow = kScreenWidth / kChangeTileWidth;

// What a window shows: the pixels last shown (640x480, or none when nothing
// was shown) and, for each tile, row by row, the palette entries on it (bit
// i for entry i), so that a new palette is looked for only where it shows.
struct ShownFrame {
  std::vector<std::uint8_t> pixels;
  std::vector<std::uint16_t> tileColours;
};

// The parts of the bitmap whose pixels differ from those shown (all of it
// when nothing was shown), as rectangles in frame pixels ordered top down,
// then left to right; `shown` becomes the bitmap. Changed tiles that touch,
// in a row or from one row to the next, make one rectangle, so an area
// changed in one piece is converted in one piece and nothing far from a
// change is.
std::vector<FrameRect> takeChangedAreas(const Bitmap& bitmap, ShownFrame& shown);

// Writes the area of the bitmap (frame pixels) into an output whose frame
// starts at `frame` (the output pixel of the frame's top-left corner),
// every pixel as a scale x scale block of its colour from `colours`;
// `pitch` counts the 32-bit pixels from one output row to the next.
void scaleArea(const Bitmap& bitmap, FrameRect area, int scale, const std::array<std::uint32_t, kPaletteSize>& colours,
               std::uint32_t* frame, std::size_t pitch);

// Rewrites, in a frame written by scaleArea, only the pixels shown whose
// palette index has a bit in `recoloured`, in their colours from `colours`:
// when only the palette changed (the title's light sources), a few pixels a
// row change, not the frame, and only the tiles that hold such an index are
// looked at. Returns the rows touched, as spans of neighbouring rows top
// down.
std::vector<RowSpan> recolourPixels(const ShownFrame& shown, std::uint16_t recoloured, int scale,
                                    const std::array<std::uint32_t, kPaletteSize>& colours, std::uint32_t* out,
                                    std::size_t pitch);

// A 6-bit colour channel spread over 0..255 (63 gives 255).
std::uint8_t expandChannel(std::uint8_t sixBit);

// The moment the next frame is due: one period after the previous one, or at
// once when that moment has already passed, so a late frame does not make
// the following ones hurry to catch up.
std::chrono::steady_clock::time_point nextFrameDue(std::chrono::steady_clock::time_point previousDue,
                                                   std::chrono::steady_clock::time_point now,
                                                   std::chrono::steady_clock::duration period);

// How long from `now` until just past the next whole second of the system
// clock, when the clock shown on the screen moves on: 1 ms past it, so that a
// wait of whole milliseconds never ends just short of it.
std::chrono::nanoseconds untilNextClockSecond(std::chrono::system_clock::time_point now);

}  // namespace lc
