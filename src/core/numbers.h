#pragma once
// The two roundings every part of the program shares: to single precision,
// and to a whole number.

namespace lc {

// pi/180 formed from the 15-digit pi, 0.017453292519943278: every angle of
// the program is converted with this value.
inline constexpr double kDegToRad = 3.14159265358979 / 180;

// The engine evaluates each formula in double precision and keeps the
// result with single-precision rounding, as the fields that receive it hold.
// Working values are doubles that went through this rounding, so later
// formulas on them cannot slip into float arithmetic by accident.
inline double roundToSingle(double x) { return static_cast<float>(x); }

// The system's whole-number conversion: nearest, a half to the even one;
// beyond the range of long the nearest end of it, and 0 for a NaN.
long wholeNumber(double x);

}  // namespace lc
