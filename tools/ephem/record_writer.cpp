#include "ephem/record_writer.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>

namespace lc {

namespace {

std::string formatted(const char* format, double value) {
  char buf[64];
  std::snprintf(buf, sizeof buf, format, value);
  return buf;
}

// Quotes a CSV field when it holds a comma, a quote or a line break.
std::string csvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

}  // namespace

Field textField(std::string text) { return Field{std::move(text), false}; }
Field floatField(float value) { return Field{formatted("%.9g", value), true}; }
Field doubleField(double value) { return Field{formatted("%.17g", value), true}; }
Field intField(long value) { return Field{std::to_string(value), true}; }

RecordWriter::RecordWriter(std::ostream& out, RecordFormat format, std::vector<std::string> keys)
    : out_(out), format_(format), keys_(std::move(keys)) {
  if (format_ == RecordFormat::Csv) {
    for (std::size_t i = 0; i < keys_.size(); ++i) out_ << (i ? "," : "") << csvField(keys_[i]);
    out_ << "\r\n";
  } else {
    out_ << "[";
  }
  checkWritten();
}

void RecordWriter::write(const std::vector<Field>& record) {
  if (format_ == RecordFormat::Csv) {
    for (std::size_t i = 0; i < record.size(); ++i) out_ << (i ? "," : "") << csvField(record[i].text);
    out_ << "\r\n";
  } else {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (std::size_t i = 0; i < record.size() && i < keys_.size(); ++i) {
      if (record[i].isNumber)
        object[keys_[i]] = nlohmann::ordered_json::parse(record[i].text);
      else
        object[keys_[i]] = record[i].text;
    }
    out_ << (first_ ? "\n" : ",\n") << object.dump();
  }
  first_ = false;
  checkWritten();
}

void RecordWriter::finish() {
  if (format_ == RecordFormat::Json) out_ << (first_ ? "]\n" : "\n]\n");
  out_.flush();
  checkWritten();
}

void RecordWriter::checkWritten() const {
  if (!out_) throw OutputError("cannot write the output");
}

}  // namespace lc
