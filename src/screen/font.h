#pragma once
// The code page 437 glyphs, 8x16, one byte per pixel row, most significant
// bit leftmost. Built from a Debian console font when the project is built.

#include <array>
#include <cstdint>

namespace lc {

using Glyph = std::array<std::uint8_t, 16>;
const std::array<Glyph, 256>& cp437Font();

// The Unicode character that code page 437 code c stands for.
char32_t cp437ToUnicode(int code);

}  // namespace lc
