// The published reference results of the whole chain, zone 0 unless the row
// says otherwise. A tolerance is half a unit of the last published digit (one
// float step for the distances in km, which are published to the kilometre),
// or the stated roughness of a value given only "about", so a row fails as
// soon as the computed value would read differently at that precision.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <iomanip>
#include <string>

#include "engine_state.h"

namespace lc {
namespace {

using test::engineAt;
using test::Instant;

// Checks the chain from a civil instant to the phase against one table of numbers. A row pairs an
// instant with a Quantity, an expected value and a tolerance; valueOf evaluates the engine at that
// instant and picks out the quantity, and the test compares the two and remembers the row that
// came nearest to its limit, or went furthest past it. The enumerator also fixes the unit in which
// the row is written, so a new one needs its unit here, a matching case in valueOf and rows in the
// table.
enum class Quantity {
  JulianDay,
  Centuries,
  UtDay,
  SunMeanLongitude,            // degrees, as stored
  SunMeanLongitudeTurn,        // degrees modulo 360
  SunLongitude,                // degrees, as stored
  SunLongitudeTurn,            // degrees modulo 360
  SunDistance,                 // km
  MoonArgumentOfLatitude,      // radians, as stored
  MoonLongitudeTurn,           // degrees modulo 360
  MoonLatitude,                // degrees
  MoonDistance,                // km
  UnreducedSubsolarLongitude,  // degrees
  SubsolarLongitude,           // degrees, reduced
  SubsolarLatitude,            // radians
  Colongitude,                 // degrees
  Elongation,                  // degrees
  PhaseAngle,                  // degrees
  IlluminatedFraction,
  LongitudeDifference,  // whole degrees
  Waxing,               // 0 or 1
  PhaseMeasure,         // degrees
};

// The tolerance is an inclusive limit in the unit of the quantity; 0 demands an exact match and
// keeps the row out of the worst-row figure.
struct Reference {
  Instant at;
  Quantity quantity;
  double expected;
  double tolerance;
  const char* label;
};

double turn(double degrees) {
  const double r = std::fmod(degrees, 360.0);
  return r < 0 ? r + 360 : r;
}

// Calls the engine afresh for each row, so rows can be added or reordered without one leaning on
// another.
double valueOf(Quantity q, const Instant& at) {
  const Evaluation s = engineAt(at);
  const double toDegrees = 1 / kDegToRad;
  switch (q) {
    case Quantity::JulianDay:
      return s.julianDay;
    case Quantity::Centuries:
      return s.centuries;
    case Quantity::UtDay:
      return s.day;
    case Quantity::SunMeanLongitude:
      return s.sunMeanLongitude;
    case Quantity::SunMeanLongitudeTurn:
      return turn(s.sunMeanLongitude);
    case Quantity::SunLongitude:
      return s.sunLongitude;
    case Quantity::SunLongitudeTurn:
      return turn(s.sunLongitude);
    case Quantity::SunDistance:
      return s.sunDistance;
    case Quantity::MoonArgumentOfLatitude:
      return s.moonArgumentOfLatitude;
    case Quantity::MoonLongitudeTurn:
      // The Moon's longitude is stored in radians, unlike the Sun's, so it is converted before the
      // wrap, which counts in turns of 360.
      return turn(s.moonLongitude * toDegrees);
    case Quantity::MoonLatitude:
      return s.moonLatitude;
    case Quantity::MoonDistance:
      return s.moonDistance;
    case Quantity::UnreducedSubsolarLongitude:
      // Asks subsolarPoint again because the stored field is already reduced: in 1992 the raw
      // 37507.84 less 104 turns (37440) is the stored 67.84.
      return subsolarPoint(s).longitude;
    case Quantity::SubsolarLongitude:
      return s.subsolarLongitude;
    case Quantity::SubsolarLatitude:
      return s.subsolarLatitude;
    case Quantity::Colongitude:
      return s.colongitude;
    case Quantity::Elongation:
      return phaseGeometry(s).elongation * toDegrees;
    case Quantity::PhaseAngle:
      return phaseGeometry(s).phaseAngle * toDegrees;
    case Quantity::IlluminatedFraction:
      return computePhase(s).illuminatedFraction;
    case Quantity::LongitudeDifference:
      return phaseGeometry(s).longitudeDifference;
    case Quantity::Waxing:
      return phaseGeometry(s).waxing ? 1 : 0;
    case Quantity::PhaseMeasure:
      return computePhase(s).phaseMeasure;
  }
  // Reached if no case matches. NaN fails the test's comparison whatever the tolerance, and
  // without a default label compilers can warn about an enumerator left out.
  return NAN;
}

// Noon here is Julian date 2451545.0, yet the table expects 0.005941358 day more, about 513
// seconds; divided by the 36525 days of a century that is the 1.6267e-7 of the centuries row.
constexpr Instant k2000{"01-01-2000", "12:00:00", 0};
constexpr Instant k1992{"04-12-1992", "00:00:00", 0};
constexpr Instant k1995{"10-15-1995", "20:00:00", 0};
// Crosses a date line: 02:00 at +8 is 18:00 UT on the day before. The expected day is 1 - 8/24 =
// 0.6667, without the clock time; adding 2/24 gives 0.75, hence the .25 in the Julian date, which
// counts from noon.
constexpr Instant kZoneEast{"01-01-2000", "02:00:00", 8};
constexpr Instant kYearOne{"01-01-0001", "00:00:00", 0};
constexpr Instant kLastSecond{"12-31-9999", "23:59:59", 0};

// Rows of one instant hang together, which helps when editing them: the colongitude is 450 less
// the subsolar longitude, modulo 360 (450 - 242.128 = 207.872), and the phase measure is 90 plus
// the phase angle when waning (122.69 gives 212.69) or 90 less it when waxing (68.92 gives 21.08).
// The Sun's distances allow 16 km because floats between 2^27 and 2^28 lie 16 apart.
const Reference kReferences[] = {
    // Calendar and Julian date.
    {kYearOne, Quantity::JulianDay, 1721425.505941358, 1e-9, "year1_jd"},
    {kYearOne, Quantity::Centuries, -19.99, 0.005, "year1_T"},
    {k2000, Quantity::JulianDay, 2451545.005941358, 1e-9, "j2000_jd"},
    {k2000, Quantity::Centuries, 1.6267e-7, 0.00005e-7, "j2000_T"},
    {kZoneEast, Quantity::UtDay, 0.6667, 0.00005, "zone8_day"},
    {kZoneEast, Quantity::JulianDay, 2451544.2559414, 0.00000005, "zone8_jd"},
    {kLastSecond, Quantity::JulianDay, 5373484.50593, 0.000005, "year9999_jd"},
    // Sun and Moon.
    {k2000, Quantity::SunLongitudeTurn, 280.378, 0.0005, "j2000_sunLongitude"},
    {k2000, Quantity::SunDistance, 143542896, 16, "j2000_sunDistance"},
    {k2000, Quantity::MoonLongitudeTurn, 223.352, 0.0005, "j2000_moonLongitude"},
    {k2000, Quantity::MoonLatitude, 5.1996, 0.00005, "j2000_moonLatitude"},
    {k2000, Quantity::MoonDistance, 402180, 0.5, "j2000_moonDistance"},
    {k2000, Quantity::SunMeanLongitudeTurn, 280.472, 0.0005, "j2000_sunMeanLongitude"},
    {k1992, Quantity::SunLongitude, -2497.657, 0.0005, "d1992_sunLongitude"},
    {k1992, Quantity::SunLongitudeTurn, 22.343, 0.0005, "d1992_sunLongitudeTurn"},
    {k1992, Quantity::SunDistance, 146344736, 16, "d1992_sunDistance"},
    {k1992, Quantity::MoonLongitudeTurn, 133.325, 0.0005, "d1992_moonLongitude"},
    {k1992, Quantity::MoonLatitude, -3.3112, 0.00005, "d1992_moonLatitude"},
    {k1992, Quantity::MoonDistance, 368838, 0.5, "d1992_moonDistance"},
    // Unreduced angles of 1992: L0 about -2500 degrees, F about -650 radians.
    {k1992, Quantity::SunMeanLongitude, -2500, 1, "d1992_sunMeanLongitude"},
    {k1992, Quantity::MoonArgumentOfLatitude, -650, 1, "d1992_argumentOfLatitude"},
    // Colongitude.
    {k2000, Quantity::SubsolarLongitude, 242.128, 0.0005, "j2000_l0"},
    {k2000, Quantity::Colongitude, 207.872, 0.0005, "j2000_colongitude"},
    {k2000, Quantity::SubsolarLatitude, 0.01092, 0.000005, "j2000_b0"},
    {k1992, Quantity::UnreducedSubsolarLongitude, 37507.84, 0.005, "d1992_l0Unreduced"},
    {k1992, Quantity::SubsolarLongitude, 67.841, 0.0005, "d1992_l0"},
    {k1992, Quantity::Colongitude, 22.159, 0.0005, "d1992_colongitude"},
    {k1992, Quantity::SubsolarLatitude, 0.02578, 0.000005, "d1992_b0"},
    {k1995, Quantity::Colongitude, 172.163, 0.0005, "d1995_colongitude"},
    {k1995, Quantity::SubsolarLatitude, -0.00180, 0.000005, "d1995_b0"},
    // Phase.
    {k2000, Quantity::Elongation, 57.18, 0.005, "j2000_elongation"},
    {k2000, Quantity::PhaseAngle, 122.69, 0.005, "j2000_phaseAngle"},
    {k2000, Quantity::IlluminatedFraction, 0.2300, 0.00005, "j2000_k"},
    {k2000, Quantity::LongitudeDifference, -57, 0, "j2000_n"},
    {k2000, Quantity::Waxing, 0, 0, "j2000_waxing"},
    {k2000, Quantity::PhaseMeasure, 212.69, 0.005, "j2000_P"},
    {k1992, Quantity::Elongation, 110.95, 0.005, "d1992_elongation"},
    {k1992, Quantity::PhaseAngle, 68.92, 0.005, "d1992_phaseAngle"},
    {k1992, Quantity::IlluminatedFraction, 0.6798, 0.00005, "d1992_k"},
    {k1992, Quantity::LongitudeDifference, -249, 0, "d1992_n"},
    {k1992, Quantity::Waxing, 1, 0, "d1992_waxing"},
    {k1992, Quantity::PhaseMeasure, 21.08, 0.005, "d1992_P"},
    {k1995, Quantity::Elongation, 99.23, 0.005, "d1995_elongation"},
    {k1995, Quantity::PhaseAngle, 80.62, 0.005, "d1995_phaseAngle"},
    {k1995, Quantity::IlluminatedFraction, 0.5815, 0.00005, "d1995_k"},
    {k1995, Quantity::LongitudeDifference, -99, 0, "d1995_n"},
    {k1995, Quantity::Waxing, 0, 0, "d1995_waxing"},
    {k1995, Quantity::PhaseMeasure, 170.62, 0.005, "d1995_P"},
};

TEST(ReferenceValues, ComputeChain_matchesPublishedValues) {
  double worstShare = 0;  // largest deviation as a share of its row's tolerance
  const Reference* worst = nullptr;
  for (const Reference& r : kReferences) {
    const double value = valueOf(r.quantity, r.at);
    const double deviation = std::fabs(value - r.expected);
    // A non-fatal check, so one run reports every row that is off. NaN fails it too, since no
    // comparison with NaN holds.
    EXPECT_LE(deviation, r.tolerance) << r.label << ": computed " << std::setprecision(12) << value;
    // Exact rows are skipped to avoid dividing by zero. With >= a row that deviates by nothing
    // still sets worst, so it stays null only if no row qualifies.
    if (r.tolerance > 0 && deviation / r.tolerance >= worstShare) {
      worstShare = deviation / r.tolerance;
      worst = &r;
    }
  }
  // Stops the test here, before the pointer is dereferenced below.
  ASSERT_NE(worst, nullptr);
  // The loop kept just the row, so its value is computed again for the message.
  const double worstValue = valueOf(worst->quantity, worst->at);
  std::printf("[ reference ] worst row %s: computed %.9g, published %.9g, %.0f%% of its tolerance %.3g\n", worst->label,
              worstValue, worst->expected, 100 * worstShare, worst->tolerance);
  RecordProperty("worstReferenceRow", worst->label);
  // Stored as a ratio, not the percentage printed above: a deviation of 0.0004 against 0.0005 is
  // recorded as 0.8 and printed as 80%.
  RecordProperty("worstReferenceShareOfTolerance", std::to_string(worstShare));
}

}  // namespace
}  // namespace lc
