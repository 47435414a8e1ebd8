// The iCalendar writer on arbitrary texts: the calendar it writes, read back
// as RFC 5545 says (lines unfolded, TEXT unescaped), gives the summary and
// description it was given, with line breaks as "\n" and the other control
// characters but the tab dropped; no physical line is longer than 75 octets
// nor, in valid UTF-8, starts inside a sequence.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "output/ics_writer.h"

namespace {

[[noreturn]] void fault(const char* what, std::string_view detail) {
  std::fprintf(stderr, "%s: \"%.*s\"\n", what, static_cast<int>(detail.size()), detail.data());
  std::abort();
}

// What a reader should get back for `text`.
std::string expectedText(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\r' || c == '\n') {
      out += '\n';
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else if ((c >= 0x20 && c != 0x7f) || c == '\t') {
      out += static_cast<char>(c);
    }
  }
  return out;
}

bool validUtf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    const int length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (length == 0 || i + length > s.size()) return false;
    for (int k = 1; k < length; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xc0) != 0x80) return false;
    i += length;
  }
  return true;
}

// The physical lines, each checked for its length and its start.
std::vector<std::string> physicalLines(const std::string& calendar, bool utf8) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < calendar.size()) {
    const std::size_t end = calendar.find("\r\n", start);
    if (end == std::string::npos) fault("a line without its CRLF", calendar.substr(start));
    const std::string line = calendar.substr(start, end - start);
    if (line.size() > 75) fault("a line longer than 75 octets", line);
    if (line.find_first_of("\r\n") != std::string::npos) fault("a bare CR or LF in a line", line);
    if (utf8 && line.size() > 1 && line[0] == ' ' && (static_cast<unsigned char>(line[1]) & 0xc0) == 0x80)
      fault("a fold inside a UTF-8 sequence", line);
    lines.push_back(line);
    start = end + 2;
  }
  return lines;
}

// Folded lines joined again: a line starting with a space continues the one
// before.
std::vector<std::string> contentLines(const std::vector<std::string>& physical) {
  std::vector<std::string> content;
  for (const std::string& line : physical) {
    if (!line.empty() && line[0] == ' ' && !content.empty())
      content.back() += line.substr(1);
    else
      content.push_back(line);
  }
  return content;
}

std::string unescaped(std::string_view value) {
  std::string out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] != '\\') {
      if (value[i] == ';' || value[i] == ',') fault("an unescaped separator", value);
      out += value[i];
      continue;
    }
    if (++i == value.size()) fault("a lone backslash at the end", value);
    const char c = value[i];
    if (c == 'n' || c == 'N')
      out += '\n';
    else if (c == '\\' || c == ';' || c == ',')
      out += c;
    else
      fault("an unknown escape", value);
  }
  return out;
}

std::string valueOf(const std::vector<std::string>& content, std::string_view name) {
  for (const std::string& line : content)
    if (line.size() > name.size() && line.compare(0, name.size(), name) == 0 && line[name.size()] == ':')
      return line.substr(name.size() + 1);
  return {};
}

}  // namespace

// The input up to the first NUL is the summary, the rest the description.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::size_t cut = input.find('\0');
  lc::CalendarEvent e;
  const lc::UtcSeconds start{std::chrono::sys_days{std::chrono::year{2025} / 1 / 1}};
  e.startUtcSeconds = start;
  e.summary = input.substr(0, cut);
  e.description = cut == std::string::npos ? "" : input.substr(cut + 1);
  e.uidKey = input;
  std::ostringstream out;
  lc::IcsWriter writer(out, e.summary, start);
  writer.event(e);
  writer.finish();

  const bool utf8 = validUtf8(input);
  const std::vector<std::string> content = contentLines(physicalLines(out.str(), utf8));
  if (content.front() != "BEGIN:VCALENDAR" || content.back() != "END:VCALENDAR")
    fault("a calendar not enclosed in VCALENDAR", out.str());
  for (const auto& [name, given] : {std::pair{"PRODID", e.summary}, std::pair{"SUMMARY", e.summary}}) {
    if (unescaped(valueOf(content, name)) != expectedText(given)) fault("a text that does not read back", given);
  }
  const std::string description = expectedText(e.description);
  if (!e.description.empty() && unescaped(valueOf(content, "DESCRIPTION")) != description)
    fault("a description that does not read back", e.description);
  return 0;
}
