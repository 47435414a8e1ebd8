#include "core/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/fatal_error.h"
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

}  // namespace

// The screen's form is kept where it reads back (so "8", "-4.5", ".5" stay
// as they always were); the reader takes no exponent, so small and large
// magnitudes get plain decimal digits instead.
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

InputTextFile::InputTextFile(const std::filesystem::path& name) : name_(name.string()) {
  // Opened without waiting, so that a FIFO in the file's place is refused
  // at once instead of blocking until someone writes to it.
  const int descriptor = ::open(name_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) {
    const int error = errno;
    if (error == ENOENT || error == ENOTDIR) fail("File not found");
    fail(withError("Cannot open file", error));
  }
  struct stat status {};
  if (::fstat(descriptor, &status) != 0) {
    const int error = errno;
    ::close(descriptor);
    fail(withError("Cannot open file", error));
  }
  if (!S_ISREG(status.st_mode)) {
    ::close(descriptor);
    fail("Not a regular file");
  }
  const int flags = ::fcntl(descriptor, F_GETFL);
  if (flags < 0 || ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0 ||
      (file_ = ::fdopen(descriptor, "rb")) == nullptr) {
    const int error = errno;
    ::close(descriptor);
    fail(withError("Cannot open file", error));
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

OutputTextFile::OutputTextFile(const std::filesystem::path& name) : name_(name.string()) {
  descriptor_ = ::open(name_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (descriptor_ < 0) fail("Cannot create file", errno);
}

OutputTextFile::OutputTextFile(int descriptor, const std::filesystem::path& name)
    : name_(name.string()), descriptor_(descriptor), cutAtEnd_(true) {}

OutputTextFile::~OutputTextFile() {
  if (descriptor_ >= 0) ::close(descriptor_);
}

void OutputTextFile::fail(const std::string& action, int error) const {
  throw FatalError(withError(action, error), name_);
}

void OutputTextFile::writeItems(const std::vector<Item>& items) {
  std::string line;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) line += ',';
    if (const float* number = std::get_if<float>(&items[i])) {
      const std::string text = readableNumberText(*number);
      if (text.empty()) throw FatalError("Number cannot be written: NaN", name_);
      line += text;
    } else {
      line += '"' + std::get<std::string>(items[i]) + '"';
    }
  }
  line += "\r\n";

  const char* data = line.data();
  std::size_t left = line.size();
  while (left > 0) {
    const ssize_t written = ::write(descriptor_, data, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      fail("Cannot write file", errno);
    }
    data += written;
    left -= static_cast<std::size_t>(written);
  }
  written_ += static_cast<off_t>(line.size());
}

void OutputTextFile::close() {
  if (descriptor_ < 0) return;
  const int descriptor = descriptor_;
  descriptor_ = -1;
  if (cutAtEnd_ && ::ftruncate(descriptor, written_) != 0) {
    const int error = errno;
    ::close(descriptor);
    fail("Cannot write file", error);
  }
  if (::fsync(descriptor) != 0) {
    const int error = errno;
    ::close(descriptor);
    fail("Cannot flush file", error);
  }
  if (::close(descriptor) != 0) fail("Cannot close file", errno);
}

}  // namespace lc
