#include "core/quoted_text.h"

#include <cstdio>

namespace lc {

std::string escapedText(std::string_view text, std::size_t length) {
  std::string out;
  for (const char c : text) {
    std::string piece;
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\n') {
      piece = "\\n";
    } else if (c == '\t') {
      piece = "\\t";
    } else if (c == '\r') {
      piece = "\\r";
    } else if (byte < 0x20 || byte == 0x7f) {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", byte);
      piece = hex;
    } else {
      piece = std::string(1, c);
    }
    if (out.size() + piece.size() > length) {
      // Never end inside a UTF-8 sequence: drop continuation bytes and the
      // lead byte they belong to.
      while (!out.empty() && (static_cast<unsigned char>(out.back()) & 0xC0) == 0x80) out.pop_back();
      if (!out.empty() && static_cast<unsigned char>(out.back()) >= 0xC0) out.pop_back();
      return out + "…";
    }
    out += piece;
  }
  return out;
}

std::string quotedArgument(std::string_view text) {
  std::string quoted(1, '"');
  quoted += escapedText(text, kQuotedLength);
  quoted += '"';
  return quoted;
}

std::string oneLine(std::string_view message) { return escapedText(message, kMessageLength); }

}  // namespace lc
