#include "core/text_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace lc {

namespace {

// A magnitude as decimal digits and the power of ten of the first one:
// value = 0.d1d2d3... * 10^(exponent + 1), digits without trailing zeros.
struct Decimal {
  std::string digits;
  int exponent = 0;
};

Decimal decimalOf(std::string_view scientific) {
  const std::size_t e = scientific.find('e');
  Decimal d;
  for (char c : scientific.substr(0, e))
    if (c != '.') d.digits += c;
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  d.exponent = std::atoi(std::string(scientific.substr(e + 1)).c_str());
  return d;
}

// A positive magnitude to the given significant digits.
Decimal significantDigits(double magnitude, int digits) {
  char buffer[64];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, digits - 1);
  return decimalOf(std::string_view(buffer, static_cast<std::size_t>(r.ptr - buffer)));
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string exponentForm(const Decimal& d) {
  std::string out(1, d.digits[0]);
  if (d.digits.size() > 1) {
    out += '.';
    out.append(d.digits, 1);
  }
  const int e = std::abs(d.exponent);
  out += d.exponent < 0 ? "E-" : "E+";
  if (e < 10) out += '0';
  return out + std::to_string(e);
}

std::string fixedForm(const Decimal& d) {
  if (d.exponent < 0) {
    std::string out(1, '.');
    out.append(static_cast<std::size_t>(-d.exponent - 1), '0');
    return out + d.digits;
  }
  const auto whole = static_cast<std::size_t>(d.exponent + 1);
  if (d.digits.size() <= whole) return d.digits + std::string(whole - d.digits.size(), '0');
  return d.digits.substr(0, whole) + "." + d.digits.substr(whole);
}

// A number field of a template: "#" positions before the point, whether the
// field has a point, and the "#" positions after it.
struct NumberField {
  int whole = 0;
  bool point = false;
  int decimals = 0;
  int width() const { return whole + (point ? 1 + decimals : 0); }
};

// The number field starting at pattern[i], if one does: a run of "#" with at
// most one ".", the point counting when a "#" touches it on either side.
std::optional<NumberField> numberFieldAt(std::string_view pattern, std::size_t i) {
  NumberField f;
  std::size_t j = i;
  while (j < pattern.size() && pattern[j] == '#') ++j;
  f.whole = static_cast<int>(j - i);
  const bool pointFollows = j < pattern.size() && pattern[j] == '.';
  const bool digitAfterPoint = pointFollows && j + 1 < pattern.size() && pattern[j + 1] == '#';
  if (pointFollows && (f.whole > 0 || digitAfterPoint)) {
    f.point = true;
    ++j;
    while (j < pattern.size() && pattern[j] == '#') ++j;
    f.decimals = static_cast<int>(j - i) - f.whole - 1;
  }
  if (f.width() == 0) return std::nullopt;
  return f;
}

// |value| rounded to the given decimals, as whole and fraction digits. The
// rounding works on the exact binary value, so 1.0005 (in binary
// 1.000499999...) to 3 decimals is 1.000; a dropped digit of exactly 5 (an
// exact binary tie such as 2.5 or 0.125) rounds away from zero.
struct Rounded {
  std::string whole;  // empty when below 1
  std::string fraction;
  bool zero = true;
};

// The exact decimal expansion of a finite positive magnitude in fixed form,
// with at least `decimals` + 1 digits after the point. A double's lowest bit
// is 2^(exponent - 53), never below 2^-1074, and 2^-n takes n decimals, so
// that many digits leave printf nothing to round.
std::string exactFixed(double magnitude, int decimals) {
  int exponent = 0;
  std::frexp(magnitude, &exponent);
  const int precision = std::max(decimals + 1, std::min(53 - exponent, 1074));
  // At most 309 whole digits, the point, the fraction and the terminator.
  std::string text(static_cast<std::size_t>(precision) + 312, '\0');
  const int length = std::snprintf(text.data(), text.size(), "%.*f", precision, magnitude);
  text.resize(static_cast<std::size_t>(length));
  return text;
}

Rounded roundDecimal(double magnitude, int decimals) {
  Rounded r;
  r.fraction.assign(static_cast<std::size_t>(decimals), '0');
  if (magnitude == 0) return r;
  const std::string exact = exactFixed(magnitude, decimals);
  const std::size_t point = exact.find('.');
  const auto lead = static_cast<std::size_t>(decimals);  // digits of `kept` standing for the fraction
  std::string kept = exact.substr(0, point) + exact.substr(point + 1, lead);
  // The first dropped digit decides: from 5 up the rest is at least half a
  // unit of the last kept digit, exactly half only when all after it are 0.
  if (exact[point + 1 + lead] >= '5') {
    std::size_t k = kept.size();
    while (k > 0 && kept[k - 1] == '9') kept[--k] = '0';
    if (k == 0)
      kept.insert(kept.begin(), '1');
    else
      ++kept[k - 1];
  }
  const std::size_t split = kept.size() - lead;
  r.whole = kept.substr(0, split);
  r.fraction = kept.substr(split);
  while (!r.whole.empty() && r.whole[0] == '0') r.whole.erase(0, 1);
  r.zero = kept.find_first_not_of('0') == std::string::npos;
  return r;
}

std::string formatNumber(double value, const NumberField& field) {
  if (!std::isfinite(value)) return std::string("%") + (std::isnan(value) ? "NaN" : value < 0 ? "-Inf" : "Inf");
  const Rounded r = roundDecimal(std::fabs(value), field.decimals);
  std::string body = (value < 0 && !r.zero) ? "-" : "";
  std::string whole = r.whole;
  if (whole.empty() && field.whole > static_cast<int>(body.size())) whole.assign(1, '0');
  body += whole;
  if (field.point) {
    body += '.';
    body += r.fraction;
  }
  const auto width = static_cast<std::size_t>(field.width());
  if (body.size() > width) return "%" + body;
  return std::string(width - body.size(), ' ') + body;
}

double asNumber(const TemplateValue& v) {
  if (const double* d = std::get_if<double>(&v)) return *d;
  return textNumber(std::get<std::string>(v));
}

std::string asText(const TemplateValue& v) {
  if (const std::string* s = std::get_if<std::string>(&v)) return *s;
  return trimmedNumberText(static_cast<float>(std::get<double>(v)));
}

}  // namespace

std::string numberText(float x) {
  if (x == 0) return " 0";  // -0 too
  const std::string sign = std::signbit(x) ? "-" : " ";
  if (std::isnan(x)) return " NaN";
  if (std::isinf(x)) return sign + "Inf";
  const Decimal d = significantDigits(std::fabs(static_cast<double>(x)), 7);
  const bool fixed = d.exponent >= -7 && d.exponent < 7;
  return sign + (fixed ? fixedForm(d) : exponentForm(d));
}

std::string trimmedNumberText(float x) {
  std::string s = numberText(x);
  if (s[0] == ' ') s.erase(0, 1);
  return s;
}

double textNumber(std::string_view s) {
  std::size_t i = s.find_first_not_of(' ');
  if (i == std::string_view::npos) return 0;
  bool negative = false;
  if (s[i] == '+' || s[i] == '-') negative = s[i++] == '-';
  std::string digits;
  while (i < s.size() && isDigit(s[i])) digits += s[i++];
  if (i < s.size() && s[i] == '.') {
    digits += s[i++];
    while (i < s.size() && isDigit(s[i])) digits += s[i++];
  }
  double value = 0;
  // "." alone and the empty text have no digits: from_chars fails and 0 stays.
  const auto read = std::from_chars(digits.data(), digits.data() + digits.size(), value, std::chars_format::fixed);
  // Beyond the range of a double: too many whole digits is an overflow, to
  // infinity as any decimal conversion gives; too small a fraction stays 0.
  if (read.ec == std::errc::result_out_of_range)
    value = digits.find_first_not_of("0.") < digits.find('.') ? HUGE_VAL : 0.0;
  return negative ? -value : value;
}

std::string formatTemplate(std::string_view pattern, const std::vector<TemplateValue>& values) {
  std::string out;
  std::size_t next = 0;  // the value for the next field
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c == '_' && i + 1 < pattern.size()) {
      out += pattern[++i];
    } else if (c == '&') {
      if (next == values.size()) break;
      out += asText(values[next++]);
    } else if (const auto field = (c == '#' || c == '.') ? numberFieldAt(pattern, i) : std::nullopt) {
      if (next == values.size()) break;
      out += formatNumber(asNumber(values[next++]), *field);
      i += static_cast<std::size_t>(field->width()) - 1;
    } else {
      out += c;
    }
  }
  return out;
}

std::string charAt(std::string_view text, double position) {
  const long p = wholeNumber(position);
  if (p < 1 || static_cast<std::size_t>(p) > text.size()) return "";
  return std::string(text.substr(static_cast<std::size_t>(p - 1), 1));
}

}  // namespace lc
