#pragma once
// Number and template formatting of the text display.

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace lc {

// A blank (or "-") then the digits of a single-precision value: no point for
// whole numbers, else up to 7 significant digits; nothing before the point
// below 1 (0.5 gives " .5").
std::string numberText(float x);
// numberText without its leading blank.
std::string trimmedNumberText(float x);
// The number at the start of s (blanks skipped, sign, digits, point,
// fraction); 0 when there is none.
double textNumber(std::string_view s);
// Nearest whole number, a half going to the even one.
long wholeNumber(double x);

using TemplateValue = std::variant<double, std::string>;
// "#" runs with at most one "." are number fields (rounded to their decimals,
// a dropped 5 away from zero; right-aligned; a minus sign takes a position;
// too wide: "%" then the number in full), "&" a whole text, "_" makes the
// next character literal; other characters print as they stand.
std::string formatTemplate(std::string_view pattern, const std::vector<TemplateValue>& values);

}  // namespace lc
