#include "output/record_writer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <type_traits>

namespace lc {

namespace {

// The block handed to the stream at once: large enough that the stream's
// cost per call vanishes beside the rows, small enough to stay in cache.
constexpr std::size_t kBlockBytes = 64 * 1024;

bool needsCsvQuotes(std::string_view text) { return text.find_first_of(",\"\r\n") != std::string_view::npos; }

bool needsJsonEscape(char c) { return c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20; }

// The two-character escapes JSON has; the other control characters take \u00XX.
char shortEscape(char c) {
  switch (c) {
    case '"': return '"';
    case '\\': return '\\';
    case '\b': return 'b';
    case '\f': return 'f';
    case '\n': return 'n';
    case '\r': return 'r';
    case '\t': return 't';
    default: return 0;
  }
}

}  // namespace

RecordFormatter::RecordFormatter(RecordFormat format, const std::vector<std::string>& keys) : format_(format) {
  for (std::size_t i = 0; i < keys.size(); ++i) {
    // Each opening is built in text_ and moved out, so keys escape as texts do.
    text_.clear();
    if (format_ == RecordFormat::Csv) {
      if (i) text_ += ',';
    } else {
      text_ += i ? ',' : '{';
      appendJsonText(keys[i]);
      text_ += ':';
    }
    fieldOpenings_.push_back(text_);
  }
  text_.clear();
}

void RecordFormatter::text(std::string_view value) {
  beginField();
  if (format_ == RecordFormat::Csv)
    appendCsvText(value);
  else
    appendJsonText(value);
}

void RecordFormatter::number(float value) { appendNumber(value); }
void RecordFormatter::number(double value) { appendNumber(value); }
void RecordFormatter::number(long value) { appendNumber(value); }

void RecordFormatter::endRecord() {
  if (format_ == RecordFormat::Json) text_ += '}';
  else text_ += "\r\n";
  field_ = 0;
  firstRecord_ = false;
}

void RecordFormatter::restart(bool opensOutput) {
  text_.clear();
  field_ = 0;
  firstRecord_ = opensOutput;
}

void RecordFormatter::appendRecords(std::string_view records) {
  text_ += records;
  if (!records.empty()) firstRecord_ = false;
}

void RecordFormatter::missing() {
  beginField();
  if (format_ == RecordFormat::Json) text_ += "null";
}

void RecordFormatter::beginField() {
  if (field_ == 0 && format_ == RecordFormat::Json) text_ += firstRecord_ ? "\n" : ",\n";
  text_ += fieldOpenings_.at(field_);  // one field per key
  ++field_;
}

void RecordFormatter::appendCsvText(std::string_view value) {
  if (!needsCsvQuotes(value)) {
    text_ += value;
    return;
  }
  text_ += '"';
  for (char c : value) {
    if (c == '"') text_ += '"';
    text_ += c;
  }
  text_ += '"';
}

void RecordFormatter::appendJsonText(std::string_view value) {
  text_ += '"';
  for (char c : value) {
    if (!needsJsonEscape(c)) {
      text_ += c;
    } else if (const char e = shortEscape(c)) {
      text_ += '\\';
      text_ += e;
    } else {
      constexpr char kHex[] = "0123456789abcdef";
      text_ += "\\u00";
      text_ += kHex[(c >> 4) & 0xf];
      text_ += kHex[c & 0xf];
    }
  }
  text_ += '"';
}

template <typename Number>
void RecordFormatter::appendNumber(Number value) {
  beginField();
  if constexpr (std::is_floating_point_v<Number>) {
    // JSON has no infinity or NaN; null says the value is missing.
    if (format_ == RecordFormat::Json && !std::isfinite(value)) {
      text_ += "null";
      return;
    }
  }
  // Shortest round trip for a float or a double: at most 9 and 17 significant
  // digits plus sign, point and exponent.
  char digits[32];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  text_.append(digits, end);
}

RecordWriter::RecordWriter(std::ostream& out, RecordFormat format, const std::vector<std::string>& keys)
    : RecordWriter(out, format, keys, WritePacing::forStream(out)) {}

RecordWriter::RecordWriter(std::ostream& out, RecordFormat format, const std::vector<std::string>& keys,
                           WritePacing pacing)
    : out_(out), format_(format), held_(format, keys), pacing_(std::move(pacing)) {
  if (format_ == RecordFormat::Csv) {
    for (const std::string& key : keys) text(key);
    endRecord();
  } else {
    held_.appendOutside("[");
  }
}

void RecordWriter::endRecord() {
  held_.endRecord();
  if (held_.formatted().size() >= kBlockBytes)
    writeHeld();
  else
    writeHeldIfDue();
}

void RecordWriter::writeIfDue() {
  if (held_.betweenRecords()) writeHeldIfDue();
}

void RecordWriter::writeHeldIfDue() {
  if (held_.formatted().empty() || !pacing_.due()) return;
  writeHeld();
  out_.flush();  // past the C library's buffer of standard output
  if (!out_) throw OutputError("cannot write the output");
}

void RecordWriter::append(const RecordFormatter& records) {
  std::string_view rest = records.formatted();
  // Whole blocks go to the stream straight from `records`, sparing a copy of
  // each of their bytes; only the ends of the text pass through held_.
  const std::size_t room = kBlockBytes - std::min(held_.formatted().size(), kBlockBytes);
  held_.appendRecords(rest.substr(0, room));
  rest.remove_prefix(std::min(room, rest.size()));
  if (held_.formatted().size() >= kBlockBytes) {
    writeHeld();
    for (; rest.size() >= kBlockBytes; rest.remove_prefix(kBlockBytes)) writeBlock(rest.substr(0, kBlockBytes));
    held_.appendRecords(rest);
  }
  writeHeldIfDue();
}

void RecordWriter::finish() {
  if (format_ == RecordFormat::Json) held_.appendOutside(held_.hasRecords() ? "\n]\n" : "]\n");
  writeHeld();
  out_.flush();
  if (!out_) throw OutputError("cannot write the output");
}

void RecordWriter::writeHeld() {
  writeBlock(held_.formatted());
  held_.clear();
  pacing_.wrote();
}

void RecordWriter::writeBlock(std::string_view block) {
  out_.write(block.data(), static_cast<std::streamsize>(block.size()));
  if (!out_) throw OutputError("cannot write the output");
}

}  // namespace lc

namespace lc {

void writeText(std::ostream& out, std::string_view text) {
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  out.flush();
  if (!out) throw OutputError("cannot write the output");
}

}  // namespace lc
