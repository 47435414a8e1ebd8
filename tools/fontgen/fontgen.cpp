// Writes the 256 code page 437 glyphs (8x16) as a C++ table, taken from a
// PSF1 console font through its Unicode table. The few block and shade
// characters that such a font may lack are drawn here; any other missing
// character is an error, so a wrong font is noticed at build time.

#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/font.h"

namespace {

using Glyph = lc::Glyph;

std::optional<std::vector<std::uint8_t>> readGzip(const char* path) {
  gzFile in = gzopen(path, "rb");
  if (!in) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  std::array<std::uint8_t, 65536> chunk{};
  int n = 0;
  while ((n = gzread(in, chunk.data(), static_cast<unsigned>(chunk.size()))) > 0) bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + n);
  gzclose(in);
  if (n < 0) return std::nullopt;
  return bytes;
}

// Unicode character -> glyph of a PSF1 font with a Unicode table.
std::optional<std::map<char32_t, Glyph>> glyphsByUnicode(const std::vector<std::uint8_t>& f) {
  if (f.size() < 4 || f[0] != 0x36 || f[1] != 0x04 || f[3] != 16) return std::nullopt;
  const std::size_t count = (f[2] & 1) ? 512 : 256;
  if (!(f[2] & 6) || f.size() < 4 + count * 16) return std::nullopt;
  std::map<char32_t, Glyph> out;
  std::size_t pos = 4 + count * 16;
  for (std::size_t g = 0; g < count; ++g) {
    Glyph glyph{};
    for (std::size_t r = 0; r < 16; ++r) glyph[r] = f[4 + g * 16 + r];
    bool inSequence = false;  // combining sequences (after 0xFFFE) are not single characters
    while (pos + 1 < f.size()) {
      const unsigned u = f[pos] | (f[pos + 1] << 8);
      pos += 2;
      if (u == 0xFFFF) break;
      if (u == 0xFFFE) inSequence = true;
      if (!inSequence) out.emplace(static_cast<char32_t>(u), glyph);
    }
  }
  return out;
}

// Shades and half blocks, as the PC display draws them.
std::optional<Glyph> drawnGlyph(int code) {
  Glyph g{};
  for (int r = 0; r < 16; ++r) {
    std::uint8_t row = 0;
    switch (code) {
      case 0xB0: row = (r % 4 == 0) ? 0x88 : (r % 4 == 2) ? 0x22 : 0x00; break;
      case 0xB1: row = (r % 2 == 0) ? 0xAA : 0x55; break;
      case 0xB2: row = (r % 2 == 0) ? 0xDD : 0x77; break;
      case 0xDB: row = 0xFF; break;
      case 0xDC: row = r >= 8 ? 0xFF : 0x00; break;
      case 0xDD: row = 0xF0; break;
      case 0xDE: row = 0x0F; break;
      case 0xDF: row = r < 8 ? 0xFF : 0x00; break;
      default: return std::nullopt;
    }
    g[static_cast<std::size_t>(r)] = row;
  }
  return g;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: fontgen FONT.psf.gz OUTPUT.cpp\n");
    return 2;
  }
  const auto bytes = readGzip(argv[1]);
  if (!bytes) {
    std::fprintf(stderr, "fontgen: cannot read %s\n", argv[1]);
    return 1;
  }
  const auto font = glyphsByUnicode(*bytes);
  if (!font) {
    std::fprintf(stderr, "fontgen: %s is not a 16-line PSF1 font with a Unicode table\n", argv[1]);
    return 1;
  }
  std::array<Glyph, 256> glyphs{};
  bool complete = true;
  for (int code = 0; code < 256; ++code) {
    const char32_t u = lc::cp437ToUnicode(code);
    const auto drawn = drawnGlyph(code);
    if (u == 0) continue;  // code 0 shows nothing
    if (auto it = font->find(u); it != font->end()) {
      glyphs[static_cast<std::size_t>(code)] = it->second;
    } else if (drawn) {
      glyphs[static_cast<std::size_t>(code)] = *drawn;
    } else {
      std::fprintf(stderr, "fontgen: the font has no glyph for code %d (U+%04X)\n", code, static_cast<unsigned>(u));
      complete = false;
    }
  }
  if (!complete) return 1;
  std::FILE* out = std::fopen(argv[2], "w");
  if (!out) return 1;
  std::fprintf(out, "// Generated at build time from %s.\n#include \"platform/font.h\"\n\nnamespace lc {\n\n", argv[1]);
  std::fprintf(out, "const std::array<Glyph, 256>& cp437Font() {\n  static const std::array<Glyph, 256> glyphs{{\n");
  for (const auto& g : glyphs) {
    std::fprintf(out, "      {{");
    for (std::size_t r = 0; r < 16; ++r) std::fprintf(out, "0x%02X%s", g[r], r < 15 ? ", " : "");
    std::fprintf(out, "}},\n");
  }
  std::fprintf(out, "  }};\n  return glyphs;\n}\n\n}  // namespace lc\n");
  return std::fclose(out) == 0 ? 0 : 1;
}
