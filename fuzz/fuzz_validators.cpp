// The F2 date and time checks, the F3 zone check and the F4 increment (a
// time text split into its fields) on arbitrary text, and the template
// printer with a pattern and values taken from the input.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "classic/entry_texts.h"
#include "ui/time_zone_dialog.h"
#include "core/text_format.h"

namespace {

bool digits(std::string_view t, std::size_t at) {
  return t[at] >= '0' && t[at] <= '9' && t[at + 1] >= '0' && t[at + 1] <= '9';
}

void fail(const char* what, std::string_view text) {
  std::fprintf(stderr, "%s: \"%.*s\"\n", what, static_cast<int>(text.size()), text.data());
  std::abort();
}

void checkTexts(std::string_view t) {
  if (lc::validDateText(t) == 1) {
    if (t.size() != 10 || !digits(t, 0) || !digits(t, 3) || !digits(t, 6) || !digits(t, 8)) fail("date accepted", t);
    if ((t[2] != '-' && t[2] != '/') || (t[5] != '-' && t[5] != '/')) fail("date separators accepted", t);
  }
  if (lc::validTimeText(t) == 1) {
    if ((t.size() != 5 && t.size() != 8) || t[2] != ':' || !digits(t, 0) || !digits(t, 3)) fail("time accepted", t);
    if (t.size() == 8 && (t[5] != ':' || !digits(t, 6))) fail("time seconds accepted", t);
    // The increment takes its fields as the F4 dialog does (seconds 0 for hh:mm).
    const std::string full = t.size() == 5 ? std::string(t) + ":00" : std::string(t);
    const double hours = lc::textNumber(full.substr(0, 2));
    const double minutes = lc::textNumber(full.substr(3, 2));
    const double seconds = lc::textNumber(full.substr(full.size() - 2));
    if (hours > 23 || minutes > 59 || seconds > 59) fail("increment fields out of range", t);
  }
  if (lc::acceptedZoneText(t)) {
    const double zone = lc::textNumber(t);
    if (!(zone > -13 && zone < 13)) fail("zone accepted", t);
  }
}

// After the pattern's NUL: each value is a tag byte, then 8 bytes of a
// double (tag even) or a text up to the next NUL (tag odd).
std::vector<lc::TemplateValue> valuesFrom(std::string_view rest) {
  std::vector<lc::TemplateValue> values;
  while (!rest.empty()) {
    const bool number = (static_cast<unsigned char>(rest[0]) & 1) == 0;
    rest.remove_prefix(1);
    if (number) {
      if (rest.size() < sizeof(double)) break;
      double v = 0;
      std::memcpy(&v, rest.data(), sizeof v);
      values.emplace_back(v);
      rest.remove_prefix(sizeof v);
    } else {
      const std::size_t end = rest.find('\0');
      values.emplace_back(std::string(rest.substr(0, end)));
      rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    }
  }
  return values;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t nul = input.find('\0');
  const std::string_view pattern = input.substr(0, nul);
  checkTexts(pattern);

  const std::vector<lc::TemplateValue> values =
      nul == std::string_view::npos ? std::vector<lc::TemplateValue>{} : valuesFrom(input.substr(nul + 1));
  const std::string printed = lc::formatTemplate(pattern, values);
  // Without fields or the literal mark, a pattern prints as it stands.
  if (pattern.find_first_of("#&_") == std::string_view::npos && printed != pattern) fail("plain pattern changed", pattern);
  return 0;
}
