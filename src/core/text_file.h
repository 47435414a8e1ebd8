#pragma once
// Sequential text files of comma-separated items, the way the settings file
// is kept: numbers bare, texts in double quotes, lines ended by CR LF. Every
// failure throws FatalError naming the condition and the file.

#include <cstdio>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

namespace lc {

// Reading past the end of the file before an item begins throws "Input past
// end of file"; byte 26 (Ctrl-Z) counts as the end of the file. More than
// 4 KiB read without a line end between items throws "Line too long".
class InputTextFile {
 public:
  // "File not found" when the file does not exist, "Not a regular file"
  // for a directory, a device or a FIFO (refused without waiting on it).
  explicit InputTextFile(const std::filesystem::path& name);
  ~InputTextFile();
  InputTextFile(const InputTextFile&) = delete;
  InputTextFile& operator=(const InputTextFile&) = delete;

  // The next item, read as a number: its characters run to a comma, blank
  // or CR and convert like textNumber (0 when they hold no number).
  double readNumber();
  // The next item, read as a text: quoted, or up to a comma or CR without
  // its trailing blanks. A quote closes a quoted text only when blanks and
  // then a comma, a line end or the end of the file follow it; any other
  // quote belongs to the text.
  std::string readText();
  void close();

 private:
  int peek();
  int get();
  void skipBlanks();
  // Before an item: blanks skipped, the end of the file is an error.
  void beginItem();
  // After an item: blanks skipped, then one comma or line end taken.
  void endItem();
  void takeLineEnd();
  [[noreturn]] void fail(const std::string& condition) const;

  std::string name_;
  std::FILE* file_ = nullptr;
  std::size_t lineBytes_ = 0;  // bytes taken since the last line end
  bool ended_ = false;  // a Ctrl-Z was met: nothing after it is read
};

using TextFileItem = std::variant<float, std::string>;

// One line of items as InputTextFile reads them: numbers as numberText
// without its leading blank where InputTextFile reads that back to the same
// float, else in plain decimal digits that it does, texts in double quotes
// as they are, commas between, CR LF at the end. A NaN, which no text reads
// back as, throws FatalError naming `file`.
std::string textFileLine(const std::vector<TextFileItem>& items, const std::string& file);

}  // namespace lc
