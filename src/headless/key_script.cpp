#include "headless/key_script.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdio>

#include "screen/keyboard.h"

namespace lc {

KeyScriptError::KeyScriptError(int line, int column, const std::string& problem)
    : std::runtime_error(std::to_string(line) + ":" + std::to_string(column) + ": " + problem),
      line_(line),
      column_(column),
      problem_(problem) {}

namespace {

struct NamedKey {
  std::string_view name;  // lower case
  int value;
};

// Cursor and editing keys, F6 to F12 and Pause have no character and read
// as 0. F11 is missing: the window takes it to switch full screen.
constexpr std::array<NamedKey, 25> kNamedKeys{{
    {"f1", kKeyF1}, {"f2", kKeyF2},   {"f3", kKeyF3}, {"f4", kKeyF4}, {"f5", kKeyF5}, {"esc", 27},
    {"enter", 13},  {"backspace", 8}, {"up", 0},      {"down", 0},    {"left", 0},    {"right", 0},
    {"home", 0},    {"end", 0},       {"ins", 0},     {"del", 0},     {"pgup", 0},    {"pgdn", 0},
    {"f6", 0},      {"f7", 0},        {"f8", 0},      {"f9", 0},      {"f10", 0},     {"f12", 0},
    {"pause", 0},
}};

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string lowerCase(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

std::string byteText(unsigned char c) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "0x%02X", c);
  return buf;
}

// A token as the error shows it: bytes that are no printable ASCII (binary
// junk, other encodings) as \xNN, so the message stays readable.
std::string quoted(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 32 && byte <= 126) {
      out += c;
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", byte);
      out += buf;
    }
  }
  return out + "\"";
}

// Walks the script byte by byte, keeping the line and column of the next byte.
class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}
  bool done() const { return at_ >= text_.size(); }
  char peek() const { return text_[at_]; }
  std::size_t offset() const { return at_; }
  int line() const { return line_; }
  int column() const { return column_; }
  std::string_view from(std::size_t start) const { return text_.substr(start, at_ - start); }
  void advance() {
    if (text_[at_] == '\n') {
      ++line_;
      column_ = 1;
    } else {
      ++column_;
    }
    ++at_;
  }
  // Blanks and comments up to the next token.
  void skipSpace() {
    while (!done()) {
      if (isBlank(peek())) {
        advance();
      } else if (peek() == '#') {
        while (!done() && peek() != '\n') advance();
      } else {
        return;
      }
    }
  }
  bool atTokenEnd() const { return done() || isBlank(peek()) || peek() == '#'; }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
  int line_ = 1;
  int column_ = 1;
};

// A string token from its opening quote: one key per character.
void readString(Reader& in, std::vector<ScriptAction>& out) {
  const int line = in.line();
  const int column = in.column();
  const std::size_t start = in.offset();
  in.advance();
  while (true) {
    if (in.done() || in.peek() == '\n') {
      throw KeyScriptError(line, column, "string not closed on its line: " + std::string(in.from(start)));
    }
    char c = in.peek();
    if (c == '"') break;
    if (c == '\\') {
      const int escapeColumn = in.column();
      in.advance();
      c = in.done() || in.peek() == '\n' ? '\0' : in.peek();
      if (c != '"' && c != '\\') {
        const std::string escape = c == '\0' ? "\\" : std::string{'\\', c};
        throw KeyScriptError(line, escapeColumn, "unknown escape " + quoted(escape) + " in a string (only \\\" and \\\\)");
      }
    } else if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126) {
      throw KeyScriptError(line, in.column(),
                           "a string types printable ASCII characters only, not byte " +
                               byteText(static_cast<unsigned char>(c)));
    }
    out.emplace_back(ScriptKey{static_cast<unsigned char>(c)});
    in.advance();
  }
  in.advance();
  if (!in.atTokenEnd()) {
    throw KeyScriptError(line, in.column(), "white space expected after the string " + std::string(in.from(start)));
  }
}

ScriptAction pauseOf(std::string_view word, std::string_view count, int line, int column) {
  long long polls = 0;
  const auto [end, error] = std::from_chars(count.data(), count.data() + count.size(), polls);
  if (count.empty() || error != std::errc() || end != count.data() + count.size() || polls < 0) {
    throw KeyScriptError(line, column, "pass count must be a whole number from 0 up: " + quoted(word));
  }
  return ScriptPause{polls};
}

ScriptAction actionOf(std::string_view word, int line, int column) {
  const std::string lower = lowerCase(word);
  for (const NamedKey& key : kNamedKeys) {
    if (lower == key.name) return ScriptKey{key.value};
  }
  if (lower == "pass") return ScriptPause{1};
  if (lower.starts_with("pass:")) return pauseOf(word, word.substr(5), line, column);
  if (lower.starts_with("shot:")) {
    if (word.size() == 5) throw KeyScriptError(line, column, "shot needs a name: " + quoted(word));
    return ScriptShot{std::string(word.substr(5))};
  }
  throw KeyScriptError(line, column, "unknown key name " + quoted(word));
}

}  // namespace

std::vector<ScriptAction> parseKeyScript(std::string_view script) {
  std::vector<ScriptAction> out;
  Reader in(script);
  for (in.skipSpace(); !in.done(); in.skipSpace()) {
    if (in.peek() == '"') {
      readString(in, out);
      continue;
    }
    const int line = in.line();
    const int column = in.column();
    const std::size_t start = in.offset();
    while (!in.atTokenEnd()) in.advance();
    out.push_back(actionOf(in.from(start), line, column));
  }
  return out;
}

}  // namespace lc
