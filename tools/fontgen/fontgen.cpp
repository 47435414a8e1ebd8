// Writes the 256 code page 437 glyphs (8x16) as a C++ table, taken from PSF1
// console fonts through their Unicode tables. The fonts are searched in the
// order given, so a font whose symbols are drawn faithfully comes first and a
// broader one fills in the letters it lacks. Any character no font has is an
// error, so a wrong font is noticed at build time.

#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "screen/font.h"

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

// Characters that console fonts commonly carry under a near-identical code
// point: the PC's pointers are the fonts' triangles.
const std::map<char32_t, char32_t> kAlternatives = {{0x25BA, 0x25B6}, {0x25C4, 0x25C0}};

using FontMap = std::map<char32_t, Glyph>;

std::optional<Glyph> findGlyph(const std::vector<FontMap>& fonts, char32_t u) {
  std::vector<char32_t> candidates{u};
  if (auto alt = kAlternatives.find(u); alt != kAlternatives.end()) candidates.push_back(alt->second);
  for (char32_t c : candidates)
    for (const auto& font : fonts)
      if (auto it = font.find(c); it != font.end()) return it->second;
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: fontgen OUTPUT.cpp FONT.psf.gz...\n");
    return 2;
  }
  std::vector<FontMap> fonts;
  for (int i = 2; i < argc; ++i) {
    const auto bytes = readGzip(argv[i]);
    if (!bytes) {
      std::fprintf(stderr, "fontgen: cannot read %s\n", argv[i]);
      return 1;
    }
    auto font = glyphsByUnicode(*bytes);
    if (!font) {
      std::fprintf(stderr, "fontgen: %s is not a 16-line PSF1 font with a Unicode table\n", argv[i]);
      return 1;
    }
    fonts.push_back(std::move(*font));
  }
  std::array<Glyph, 256> glyphs{};
  bool complete = true;
  for (int code = 1; code < 256; ++code) {  // code 0 shows nothing
    const char32_t u = lc::cp437ToUnicode(code);
    if (auto glyph = findGlyph(fonts, u)) {
      glyphs[static_cast<std::size_t>(code)] = *glyph;
    } else {
      std::fprintf(stderr, "fontgen: no font has a glyph for code %d (U+%04X)\n", code, static_cast<unsigned>(u));
      complete = false;
    }
  }
  if (!complete) return 1;
  std::FILE* out = std::fopen(argv[1], "w");
  if (!out) return 1;
  std::fprintf(out, "// Generated at build time from console fonts.\n#include \"screen/font.h\"\n\nnamespace lc {\n\n");
  std::fprintf(out, "const std::array<Glyph, 256>& cp437Font() {\n  static const std::array<Glyph, 256> glyphs{{\n");
  for (const auto& g : glyphs) {
    std::fprintf(out, "      {{");
    for (std::size_t r = 0; r < 16; ++r) std::fprintf(out, "0x%02X%s", g[r], r < 15 ? ", " : "");
    std::fprintf(out, "}},\n");
  }
  std::fprintf(out, "  }};\n  return glyphs;\n}\n\n}  // namespace lc\n");
  return std::fclose(out) == 0 ? 0 : 1;
}
