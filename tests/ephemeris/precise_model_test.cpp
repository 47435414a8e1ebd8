// The precise model against published worked examples.

#include "ephemeris/precise_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <thread>
#include <vector>

namespace lc {
namespace {

constexpr const char* kDataDirectory = "/usr/share/libswe/ephe";

// The UT Julian date of a TT one, with the model's own Delta T.
double utOf(const PreciseModel& model, double jdTt) {
  double ut = jdTt - 59.0 / 86400;
  for (int i = 0; i < 3; ++i) ut = jdTt - model.at(ut).deltaTSeconds / 86400;
  return ut;
}

// Signed difference of two angles, degrees, -180..180.
double angleDifference(double a, double b) {
  double d = std::fmod(a - b, 360.0);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}

// J. Meeus, Astronomical Algorithms, 2nd ed., Example 53.a: 1992 April 12,
// 0h TD. The IAU model matches to 0.01 degree, except the libration in
// latitude: the model's axes approximate the mean Earth/polar axes, Meeus'
// rotation theory the principal axes, and the two frames stand about 0.02
// degree apart about the axis across the line of sight, so b is matched to
// 0.03 degree.
TEST(PreciseModel, At_matchesThePhysicalEphemerisOfMeeusExample53a) {
  const PreciseModel model(kDataDirectory);
  const PreciseEvaluation e = model.at(utOf(model, 2448724.5));
  struct Quantity {
    const char* name;
    double value, published, toleranceDeg;
  };
  const Quantity quantities[] = {
      {"libration in longitude l", e.librationLongitudeDeg, -1.23, 0.01},
      {"libration in latitude b", e.librationLatitudeDeg, 4.20, 0.03},
      {"position angle of the axis P", e.axisPositionAngleDeg, 15.08, 0.01},
      {"subsolar longitude l0", e.subsolarLongitudeDeg, 67.89, 0.01},
      {"subsolar latitude b0", e.subsolarLatitudeDeg, 1.46, 0.01},
      {"colongitude 90 - l0", e.colongitudeDeg, 90 - 67.89, 0.01},
  };
  double worst = 0;
  for (const Quantity& q : quantities) {
    const double off = angleDifference(q.value, q.published);
    std::printf("  %-30s %9.4f  published %7.2f  off %+.4f deg\n", q.name, q.value, q.published, off);
    worst = std::max(worst, std::fabs(off));
    EXPECT_NEAR(off, 0, q.toleranceDeg) << q.name;
  }
  std::printf("  worst %.4f deg\n", worst);
  EXPECT_EQ(e.source, EphemerisSource::DataFiles);
}

TEST(PreciseModelThreads, ModelsOnTheirOwnThreads_agreeBitForBit) {
  // The library's state is per thread: a model on each of several threads
  // at once gives what one model gives alone.
  const std::vector<double> instants = {2451545.0, 2461406.3, 2299160.5, 2816000.5};
  std::vector<PreciseEvaluation> alone;
  {
    const PreciseModel model(kDataDirectory);
    for (const double jd : instants) alone.push_back(model.at(jd));
  }
  std::vector<std::vector<PreciseEvaluation>> seen(4);
  {
    std::vector<std::jthread> threads;
    for (auto& results : seen)
      threads.emplace_back([&results, &instants] {
        const PreciseModel model(kDataDirectory);
        for (int round = 0; round < 50; ++round)
          for (const double jd : instants) results.push_back(model.at(jd + round * 0.37));
      });
  }
  for (const auto& results : seen)
    for (std::size_t i = 0; i < instants.size(); ++i) {
      EXPECT_EQ(results[i].colongitudeDeg, alone[i].colongitudeDeg) << i;
      EXPECT_EQ(results[i].distanceKm, alone[i].distanceKm) << i;
      EXPECT_EQ(results[i].axisPositionAngleDeg, alone[i].axisPositionAngleDeg) << i;
      EXPECT_EQ(results[i].source, alone[i].source) << i;
    }
}

TEST(PreciseModelThreads, ASecondModelOnAThreadOrAModelElsewhere_isRefused) {
  const PreciseModel model(kDataDirectory);
  EXPECT_THROW(PreciseModel{kDataDirectory}, std::logic_error);
  std::jthread([&model] { EXPECT_THROW(model.at(2451545.0), std::logic_error); }).join();
  EXPECT_NO_THROW(model.at(2451545.0));
}

}  // namespace
}  // namespace lc
