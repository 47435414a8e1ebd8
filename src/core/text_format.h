#pragma once
// Number and template formatting of the text display.

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/numbers.h"  // wholeNumber, used with the texts

namespace lc {

// A blank (or "-") then the digits of a single-precision value: no point for
// whole numbers, else up to 7 significant digits; nothing before the point
// below 1 (0.5 gives " .5"). Magnitudes from 1E+07 up and below 1E-07 take
// the exponent form, " 1.234568E+07", " 1E-08"; -0 gives " 0"; the
// non-finite values give " NaN", " Inf" and "-Inf".
std::string numberText(float x);
// numberText without its leading blank.
std::string trimmedNumberText(float x);
// The number at the start of s (blanks skipped, sign, digits, point,
// fraction); 0 when there is none. There is no exponent part: "1E3" gives 1.
// Digits beyond the range of a double give infinity with the sign.
double textNumber(std::string_view s);

// The one-character text at the 1-based (rounded) position, "" past the end.
std::string charAt(std::string_view text, double position);

using TemplateValue = std::variant<double, std::string>;
// "#" runs with at most one "." are number fields (rounded to their decimals,
// a dropped 5 away from zero; right-aligned; a minus sign takes a position;
// too wide: "%" then the number in full), "&" a whole text, "_" makes the
// next character literal; other characters print as they stand.
// The rounding works on the exact binary value of the number, so 2.5 gives
// 3 and 0.125 to 2 decimals 0.13 (exact ties), but 1.0005 (1.00049999... in
// binary) to 3 decimals gives 1.000 and double(43.2165f) (43.2164993...)
// 43.216. A value rounding to zero prints without a minus; below 1 the field
// shows a 0 before the point when it has a position for it. A text in a
// number field is read as textNumber, a number in a text field prints as
// trimmedNumberText. When the values run out, the text stops before the next
// field; extra values are ignored.
std::string formatTemplate(std::string_view pattern, const std::vector<TemplateValue>& values);

}  // namespace lc
