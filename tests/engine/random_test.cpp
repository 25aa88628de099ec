#include "scene/random.h"

#include <gtest/gtest.h>

#include <array>

namespace frostlume {
namespace {

TEST(Random, TheFixedSeedRepeatsFromRunToRun) {
  Random a, b;
  for (int i = 0; i < 1000; ++i)
    ASSERT_EQ(a(1000), b(1000));
  // Pinned, so that a change of generator shows: the scene's choices are part of the look.
  Random pinned;
  const std::array<int, 5> first = {pinned(150), pinned(415), pinned(310), pinned(2), pinned(500)};
  EXPECT_EQ(first, (std::array<int, 5>{21, 347, 229, 1, 26}));
  EXPECT_NE(Random(1)(1 << 30), Random(2)(1 << 30));
}

TEST(Random, StaysInRangeAndCoversItUniformly) {
  Random random;
  for (int n : {1, 2, 3, 15, 150, 415, 500}) {
    std::vector<int> counts(n, 0);
    const int draws = 2000 * n;
    for (int i = 0; i < draws; ++i) {
      const int v = random(n);
      ASSERT_GE(v, 0);
      ASSERT_LT(v, n);
      ++counts[v];
    }
    for (int c : counts) {
      EXPECT_GT(c, 1700) << "n = " << n;
      EXPECT_LT(c, 2300) << "n = " << n;
    }
  }
  EXPECT_EQ(random(0), 0);
}

}  // namespace
}  // namespace frostlume
