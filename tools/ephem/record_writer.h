#pragma once
// Streams records as CSV (RFC 4180, a header row first) or as one JSON
// array of objects with the same keys, one record at a time, so a table of
// any length runs in bounded memory.

#include <ostream>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace lc {

enum class RecordFormat { Csv, Json };

// The stream refused the records (a full disk, a closed pipe): thrown as
// soon as the failure shows, so a long table stops there.
struct OutputError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A field is either text or a number already formatted to its digits.
struct Field {
  std::string text;
  bool isNumber = false;
};
Field textField(std::string text);
Field floatField(float value);    // 9 significant digits: round-trips a single
Field doubleField(double value);  // 17 significant digits
Field intField(long value);

class RecordWriter {
 public:
  RecordWriter(std::ostream& out, RecordFormat format, std::vector<std::string> keys);
  void write(const std::vector<Field>& record);
  // Ends the output (the JSON array's bracket); call once after the last record.
  void finish();

 private:
  void checkWritten() const;

  std::ostream& out_;
  RecordFormat format_;
  std::vector<std::string> keys_;
  bool first_ = true;
};

}  // namespace lc
