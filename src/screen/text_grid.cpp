#include "screen/text_grid.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <unordered_map>

#include "screen/font.h"

namespace lc {

namespace {

constexpr int kCellWidth = 8;
constexpr int kCellHeight = 16;
// The column of the cursor once a character has gone into column 80: the
// wrap to the next row waits for the next character, so a full line followed
// by a line end moves down one row, not two.
constexpr int kPastLineEnd = kTextColumns + 1;

}  // namespace

TextGrid::TextGrid(Bitmap& bitmap) : bitmap_(bitmap) {}

void TextGrid::home() {
  row_ = 1;
  column_ = 1;
}

void TextGrid::setTextColour(int colour) { colour_ = colour & 0x0F; }

void TextGrid::moveCursor(int row) {
  row_ = std::clamp(row, 1, kTextRows);
  // A wrap still waiting belonged to the old row; on the new one the cursor
  // stands where the wrap would have put it, in column 1.
  if (column_ == kPastLineEnd) column_ = 1;
}

void TextGrid::moveCursor(int row, int column) {
  moveCursor(row);
  column_ = std::clamp(column, 1, kTextColumns);
}

void TextGrid::printText(std::string_view text, bool lineEnd) {
  for (char c : text) {
    if (column_ == kPastLineEnd) newLine();
    putCell(static_cast<unsigned char>(c));
    ++column_;
  }
  if (lineEnd) newLine();
}

void TextGrid::tabTo(int column) {
  const int target = std::min(column, kPastLineEnd);
  while (column_ < target) {
    putCell(' ');
    ++column_;
  }
}

void TextGrid::newLine() {
  column_ = 1;
  row_ = std::min(row_ + 1, kTextRows);  // the last row is reused, never scrolled
}

void TextGrid::putCell(int code) {
  const Glyph& glyph = cp437Font()[static_cast<std::size_t>(code & 0xFF)];
  const int left = (column_ - 1) * kCellWidth;
  const int top = (row_ - 1) * kCellHeight;
  for (int y = 0; y < kCellHeight; ++y) {
    const unsigned bits = glyph[static_cast<std::size_t>(y)];
    for (int x = 0; x < kCellWidth; ++x) bitmap_.set(left + x, top + y, (bits & (0x80u >> x)) ? colour_ : 0);
  }
}

namespace {

struct GlyphHash {
  std::size_t operator()(const Glyph& g) const {
    std::uint64_t h = 14695981039346656037ull;  // FNV-1a over the 16 rows
    for (std::uint8_t row : g) h = (h ^ row) * 1099511628211ull;
    return static_cast<std::size_t>(h);
  }
};

using GlyphCodes = std::unordered_map<Glyph, int, GlyphHash>;

// Each distinct glyph to the code that names it: printable ASCII first, so a
// glyph shared by several codes reads as the plain character, then the other
// codes in order.
const GlyphCodes& glyphCodes() {
  static const GlyphCodes codes = [] {
    GlyphCodes map;
    const auto& font = cp437Font();
    for (int code = 32; code <= 126; ++code) map.emplace(font[static_cast<std::size_t>(code)], code);
    for (int code = 0; code < 256; ++code) map.emplace(font[static_cast<std::size_t>(code)], code);
    return map;
  }();
  return codes;
}

void appendUtf8(std::string& out, char32_t u) {
  if (u < 0x80) {
    out += static_cast<char>(u);
  } else if (u < 0x800) {
    out += static_cast<char>(0xC0 | (u >> 6));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else if (u < 0x10000) {
    out += static_cast<char>(0xE0 | (u >> 12));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (u >> 18));
    out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  }
}

constexpr char32_t kUnreadable = 0xFFFD;

// The character a cell shows: its single non-zero colour must cover exactly
// the pixels of one glyph.
char32_t cellCharacter(const Bitmap& bitmap, int row, int column) {
  const int left = column * kCellWidth;
  const int top = row * kCellHeight;
  const std::uint8_t* pixels = bitmap.pixels().data();
  int ink = 0;
  Glyph mask{};
  for (int y = 0; y < kCellHeight; ++y) {
    const std::uint8_t* line = pixels + static_cast<std::size_t>(top + y) * kScreenWidth + static_cast<std::size_t>(left);
    std::uint8_t bits = 0;
    for (int x = 0; x < kCellWidth; ++x) {
      const int c = line[x];
      if (c == 0) continue;
      if (ink != 0 && c != ink) return kUnreadable;
      ink = c;
      bits = static_cast<std::uint8_t>(bits | (0x80u >> x));
    }
    mask[static_cast<std::size_t>(y)] = bits;
  }
  if (ink == 0) return U' ';
  const auto& codes = glyphCodes();
  const auto it = codes.find(mask);
  if (it == codes.end()) return kUnreadable;
  const char32_t u = cp437ToUnicode(it->second);
  return (u == 0 || u == 0xA0) ? U' ' : u;
}

}  // namespace

std::string screenText(const Bitmap& bitmap) {
  std::string out;
  out.reserve(static_cast<std::size_t>(kTextRows) * (kTextColumns * 3 + 1));
  for (int row = 0; row < kTextRows; ++row) {
    for (int column = 0; column < kTextColumns; ++column) appendUtf8(out, cellCharacter(bitmap, row, column));
    out += '\n';
  }
  return out;
}

}  // namespace lc
