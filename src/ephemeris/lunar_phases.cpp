#include "ephemeris/lunar_phases.h"

#include <cmath>
#include <iterator>

#include "core/angles.h"

namespace lc {

namespace {

// One periodic term: coefficient (days) x E^ePower x sin(m M + m' M' + f F + o Omega).
struct Term {
  double days;
  int ePower, m, mPrime, f, omega;
};

// Meeus table for the new moon; the full moon has the same arguments with
// coefficients of its own (kFullDays, in the same order).
constexpr Term kSyzygy[] = {
    {-0.40720, 0, 0, 1, 0, 0}, {0.17241, 1, 1, 0, 0, 0},   {0.01608, 0, 0, 2, 0, 0},   {0.01039, 0, 0, 0, 2, 0},
    {0.00739, 1, -1, 1, 0, 0}, {-0.00514, 1, 1, 1, 0, 0},  {0.00208, 2, 2, 0, 0, 0},   {-0.00111, 0, 0, 1, -2, 0},
    {-0.00057, 0, 0, 1, 2, 0}, {0.00056, 1, 1, 2, 0, 0},   {-0.00042, 0, 0, 3, 0, 0},  {0.00042, 1, 1, 0, 2, 0},
    {0.00038, 1, 1, 0, -2, 0}, {-0.00024, 1, -1, 2, 0, 0}, {-0.00017, 0, 0, 0, 0, 1},  {-0.00007, 0, 2, 1, 0, 0},
    {0.00004, 0, 0, 2, -2, 0}, {0.00004, 0, 3, 0, 0, 0},   {0.00003, 0, 1, 1, -2, 0},  {0.00003, 0, 0, 2, 2, 0},
    {-0.00003, 0, 1, 1, 2, 0}, {0.00003, 0, -1, 1, 2, 0},  {-0.00002, 0, -1, 1, -2, 0}, {-0.00002, 0, 1, 3, 0, 0},
    {0.00002, 0, 0, 4, 0, 0},
};
constexpr double kFullDays[] = {-0.40614, 0.17302, 0.01614, 0.01043, 0.00734, -0.00515, 0.00209,
                                -0.00111, -0.00057, 0.00056, -0.00042, 0.00042, 0.00038, -0.00024,
                                -0.00017, -0.00007, 0.00004, 0.00004, 0.00003, 0.00003, -0.00003,
                                0.00003,  -0.00002, -0.00002, 0.00002};
static_assert(std::size(kFullDays) == std::size(kSyzygy));

constexpr Term kQuarter[] = {
    {-0.62801, 0, 0, 1, 0, 0},  {0.17172, 1, 1, 0, 0, 0},  {-0.01183, 1, 1, 1, 0, 0},  {0.00862, 0, 0, 2, 0, 0},
    {0.00804, 0, 0, 0, 2, 0},   {0.00454, 1, -1, 1, 0, 0}, {0.00204, 2, 2, 0, 0, 0},   {-0.00180, 0, 0, 1, -2, 0},
    {-0.00070, 0, 0, 1, 2, 0},  {-0.00040, 0, 0, 3, 0, 0}, {-0.00034, 1, -1, 2, 0, 0}, {0.00032, 1, 1, 0, 2, 0},
    {0.00032, 1, 1, 0, -2, 0},  {-0.00028, 2, 2, 1, 0, 0}, {0.00027, 1, 1, 2, 0, 0},   {-0.00017, 0, 0, 0, 0, 1},
    {-0.00005, 0, -1, 1, -2, 0}, {0.00004, 0, 0, 2, 2, 0}, {-0.00004, 0, 1, 1, 2, 0},  {0.00004, 0, -2, 1, 0, 0},
    {0.00003, 0, 1, 1, -2, 0},  {0.00003, 0, 3, 0, 0, 0},  {0.00002, 0, 0, 2, -2, 0},  {0.00002, 0, -1, 1, 2, 0},
    {-0.00002, 0, 1, 3, 0, 0},
};

// The planetary arguments A1..A14: degrees at k = 0, degrees a lunation, and
// the coefficient (days); A1 has a T^2 term of its own.
struct Planetary {
  double at0, perLunation, days;
};
constexpr Planetary kPlanetary[] = {
    {299.77, 0.107408, 0.000325}, {251.88, 0.016321, 0.000165}, {251.83, 26.651886, 0.000164},
    {349.42, 36.412478, 0.000126}, {84.66, 18.206239, 0.000110}, {141.74, 53.303771, 0.000062},
    {207.14, 2.453732, 0.000060}, {154.84, 7.306860, 0.000056},  {34.52, 27.261239, 0.000047},
    {207.19, 0.121824, 0.000042}, {291.34, 1.844379, 0.000040},  {161.72, 24.198154, 0.000037},
    {239.56, 25.513099, 0.000035}, {331.55, 3.592518, 0.000023},
};

double sinDeg(double deg) { return std::sin(std::fmod(deg, 360.0) * kRadiansPerDegree); }

}  // namespace

double truePhaseJde(double k) {
  const double t = k / 1236.85;  // Julian centuries from J2000.0 (49.3)
  const double t2 = t * t, t3 = t2 * t, t4 = t3 * t;
  double jde = kLunationEpochJde + kSynodicMonthDays * k + 0.00015437 * t2 - 0.000000150 * t3 + 0.00000000073 * t4;
  const double e = 1 - 0.002516 * t - 0.0000074 * t2;  // the eccentricity of the Earth's orbit (47.6)
  const double m = 2.5534 + 29.10535670 * k - 0.0000014 * t2 - 0.00000011 * t3;
  const double mPrime = 201.5643 + 385.81693528 * k + 0.0107582 * t2 + 0.00001238 * t3 - 0.000000058 * t4;
  const double f = 160.7108 + 390.67050284 * k - 0.0016118 * t2 - 0.00000227 * t3 + 0.000000011 * t4;
  const double omega = 124.7746 - 1.56375588 * k + 0.0020672 * t2 + 0.00000215 * t3;

  const double fraction = k - std::floor(k);
  const int phase = static_cast<int>(std::lround(fraction * 4)) % 4;  // 0 new, 1 first quarter, 2 full, 3 last
  const Term* terms = phase % 2 == 0 ? kSyzygy : kQuarter;
  for (std::size_t i = 0; i < std::size(kSyzygy); ++i) {
    const Term& term = terms[i];
    const double days = phase == 2 ? kFullDays[i] : term.days;
    jde += days * std::pow(e, term.ePower) *
           sinDeg(term.m * m + term.mPrime * mPrime + term.f * f + term.omega * omega);
  }
  if (phase % 2 == 1) {
    const double w = 0.00306 - 0.00038 * e * std::cos(m * kRadiansPerDegree) + 0.00026 * std::cos(mPrime * kRadiansPerDegree) -
                     0.00002 * std::cos((mPrime - m) * kRadiansPerDegree) + 0.00002 * std::cos((mPrime + m) * kRadiansPerDegree) +
                     0.00002 * std::cos(2 * f * kRadiansPerDegree);
    jde += phase == 1 ? w : -w;
  }
  for (std::size_t i = 0; i < std::size(kPlanetary); ++i) {
    const Planetary& a = kPlanetary[i];
    jde += a.days * sinDeg(a.at0 + a.perLunation * k - (i == 0 ? 0.009173 * t2 : 0));
  }
  return jde;
}

long long lunationOf(double julianDay, double meanFraction) {
  return std::llround((julianDay - kLunationEpochJde) / kSynodicMonthDays - meanFraction);
}

}  // namespace lc
