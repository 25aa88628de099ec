/*
 * Checks RoundHalfEven against a table of halves and their neighbours, then against the FPU's own
 * rounding of random values, with the FPU set to each of its four modes in turn.
 */
#include "scene/rounding.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>

#include "scene/random.h"

namespace frostlume {
namespace {

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
  struct Case {
    double value;
    int expected;
  };
  const Case cases[] = {{98.5, 98},   {99.5, 100}, {0.5, 0},    {1.5, 2},    {-0.5, 0},
                        {-1.5, -2},   {-2.5, -2},  {2.4999, 2}, {2.5001, 3}, {-680.4, -680},
                        {-3.7, -4},   {-3.2, -3},  {0.0, 0},    {-0.0, 0},   {414.0, 414},
                        {309.9, 310}, {-4.5, -4}};
  for (const Case& c : cases) {
    EXPECT_EQ(RoundHalfEven(c.value), c.expected) << c.value;
  }
}

TEST(RoundHalfEven, AgreesWithTheFpuInItsDefaultModeAndIgnoresAnyOther) {
  // Flake positions are sums of tenths: many values sit on or next to a half.
  Random random(7);
  for (const int mode : {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
    for (int i = 0; i < 20000; ++i) {
      // Gives tenths from -10000.0 to 9999.9, shifted by -0.05, 0 or 0.05: 2.5 is a half, while
      // 2.4 + 0.05 falls just short of one.
      const double value = (random(200000) - 100000) / 10.0 + (random(3) - 1) * 0.05;
      // The reference needs the default mode; only the function under test runs in the other.
      std::fesetround(FE_TONEAREST);
      const double nearest = std::nearbyint(value);
      std::fesetround(mode);
      ASSERT_EQ(RoundHalfEven(value), static_cast<int>(nearest)) << value << " mode " << mode;
    }
  }
  // Later tests on this thread would inherit the last mode.
  std::fesetround(FE_TONEAREST);
}

}  // namespace
}  // namespace frostlume
