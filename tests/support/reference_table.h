#pragma once
// Rows of the reference tables in tests/data: comma-separated, a
// header first, a quoted field may hold commas.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace lc::test {

inline std::filesystem::path referenceDataDirectory() {
  return std::filesystem::path(__FILE__).parent_path().parent_path() / "data";
}

using Row = std::vector<std::string>;

inline Row splitCsvLine(const std::string& line) {
  Row fields(1);
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
        fields.back() += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        fields.back() += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      fields.emplace_back();
    } else if (c != '\r') {
      fields.back() += c;
    }
  }
  return fields;
}

// Every row after the header; empty when the file cannot be read.
inline std::vector<Row> readReferenceTable(const std::string& name) {
  std::ifstream in(referenceDataDirectory() / name);
  std::vector<Row> rows;
  std::string line;
  bool header = true;
  while (std::getline(in, line)) {
    if (header || line.empty()) {
      header = false;
      continue;
    }
    rows.push_back(splitCsvLine(line));
  }
  return rows;
}

}  // namespace lc::test
