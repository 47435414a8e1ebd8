#include "platform/text_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/fatal_error.h"
#include "platform/text_format.h"

namespace lc {

namespace {

constexpr int kEndOfFileMark = 26;  // Ctrl-Z: the old end-of-text byte

bool isLineEnd(int c) { return c == '\r' || c == '\n'; }

std::string withError(const std::string& condition, int error) { return condition + ": " + std::strerror(error); }

}  // namespace

InputTextFile::InputTextFile(const std::filesystem::path& name) : name_(name.string()) {
  file_ = std::fopen(name_.c_str(), "rb");
  if (file_ == nullptr) {
    const int error = errno;
    if (error == ENOENT || error == ENOTDIR) fail("File not found");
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
  if (c != EOF) std::getc(file_);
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
      line += trimmedNumberText(*number);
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
}

void OutputTextFile::close() {
  if (descriptor_ < 0) return;
  const int descriptor = descriptor_;
  descriptor_ = -1;
  if (::fsync(descriptor) != 0) {
    const int error = errno;
    ::close(descriptor);
    fail("Cannot flush file", error);
  }
  if (::close(descriptor) != 0) fail("Cannot close file", errno);
}

}  // namespace lc
