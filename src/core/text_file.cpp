#include "core/text_file.h"


#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/fatal_error.h"
#include "core/guarded_read.h"
#include "core/text_format.h"

namespace lc {

namespace {

constexpr int kEndOfFileMark = 26;  // Ctrl-Z: the old end-of-text byte

// A settings line is a few dozen bytes; a longer one is no file of ours,
// and reading it on without a bound could take all memory.
constexpr std::size_t kMaxLineBytes = 4096;

bool isLineEnd(int c) { return c == '\r' || c == '\n'; }

std::string withError(const std::string& condition, int error) { return condition + ": " + std::strerror(error); }

bool readsBackAs(const std::string& text, float x) {
  return std::bit_cast<std::uint32_t>(static_cast<float>(textNumber(text))) == std::bit_cast<std::uint32_t>(x);
}

// The number as the reader reads it back to the same float, bit for bit.
// The screen's form is kept where it does (so "8", "-4.5", ".5" stay as
// they always were); the reader takes no exponent, so small and large
// magnitudes get plain decimal digits instead. Empty for NaN, which no text
// reads back as.
std::string readableNumberText(float x) {
  if (std::isnan(x)) return {};
  if (std::signbit(x) && x == 0) return "-0";
  std::string text = trimmedNumberText(x);
  if (readsBackAs(text, x)) return text;
  if (std::isinf(x)) {
    // Whole digits past the range of a float read back as infinity.
    return std::string(std::signbit(x) ? "-1" : "1") + std::string(39, '0');
  }
  // The shortest plain decimal that gives back the float; the reader goes
  // through a double first, so should that round twice, the double's exact
  // digits go instead.
  char digits[64];
  const auto shortest = std::to_chars(digits, digits + sizeof digits, x, std::chars_format::fixed);
  text.assign(digits, shortest.ptr);
  if (!readsBackAs(text, x)) {
    const auto exact = std::to_chars(digits, digits + sizeof digits, static_cast<double>(x), std::chars_format::fixed);
    text.assign(digits, exact.ptr);
  }
  return text;
}

}  // namespace

InputTextFile::InputTextFile(const std::filesystem::path& name) : name_(name.string()) {
  try {
    FileDescriptor in = openRegularFile(name);
    file_ = ::fdopen(in.get(), "rb");
    if (file_ == nullptr) fail(withError("Cannot open file", errno));
    in.release();
  } catch (const ReadError& e) {
    if (e.fault() == ReadFault::NotRegularFile) fail("Not a regular file");
    if (e.error() == ENOENT || e.error() == ENOTDIR) fail("File not found");
    fail(withError("Cannot open file", e.error()));
  }
}

InputTextFile::~InputTextFile() {
  if (file_ != nullptr) std::fclose(file_);
}

void InputTextFile::close() {
  if (file_ == nullptr) return;
  std::fclose(file_);  // read only: nothing to lose on close
  file_ = nullptr;
}

void InputTextFile::fail(const std::string& condition) const { throw FatalError(condition, name_); }

int InputTextFile::peek() {
  if (ended_ || file_ == nullptr) return EOF;
  const int c = std::getc(file_);
  if (c == EOF) {
    if (std::ferror(file_)) fail(withError("Cannot read file", errno));
    return EOF;
  }
  if (c == kEndOfFileMark) {
    ended_ = true;
    return EOF;
  }
  std::ungetc(c, file_);
  return c;
}

int InputTextFile::get() {
  const int c = peek();
  if (c == EOF) return c;
  std::getc(file_);
  if (++lineBytes_ > kMaxLineBytes) fail("Line too long");
  return c;
}

void InputTextFile::skipBlanks() {
  while (peek() == ' ') get();
}

void InputTextFile::beginItem() {
  skipBlanks();
  if (peek() == EOF) fail("Input past end of file");
}

void InputTextFile::takeLineEnd() {
  if (get() == '\r' && peek() == '\n') get();
  lineBytes_ = 0;
}

void InputTextFile::endItem() {
  skipBlanks();
  const int c = peek();
  if (c == ',') {
    get();
  } else if (isLineEnd(c)) {
    takeLineEnd();
  }
}

double InputTextFile::readNumber() {
  beginItem();
  std::string item;
  for (int c = peek(); c != EOF && c != ',' && c != ' ' && !isLineEnd(c); c = peek()) item += static_cast<char>(get());
  endItem();
  return textNumber(item);
}

std::string InputTextFile::readText() {
  beginItem();
  std::string text;
  if (peek() == '"') {
    get();
    for (int c = get(); c != EOF; c = get()) {
      if (c != '"') {
        text += static_cast<char>(c);
        continue;
      }
      // A quote followed by anything but a separator is part of the name.
      std::string blanks;
      while (peek() == ' ') blanks += static_cast<char>(get());
      const int next = peek();
      if (next == ',' || isLineEnd(next) || next == EOF) break;
      text += '"';
      text += blanks;
    }
  } else {
    for (int c = peek(); c != EOF && c != ',' && !isLineEnd(c); c = peek()) text += static_cast<char>(get());
    text.erase(text.find_last_not_of(' ') + 1);
  }
  endItem();
  return text;
}

std::string textFileLine(const std::vector<TextFileItem>& items, const std::string& file) {
  std::string line;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) line += ',';
    if (const float* number = std::get_if<float>(&items[i])) {
      const std::string text = readableNumberText(*number);
      if (text.empty()) throw FatalError("Number cannot be written: NaN", file);
      line += text;
    } else {
      line += '"' + std::get<std::string>(items[i]) + '"';
    }
  }
  return line + "\r\n";
}

}  // namespace lc
