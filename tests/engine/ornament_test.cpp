/*
 * Pins when snow counts fall due and what the window is shown as the ornament starts. The cadence
 * is checked as arithmetic on a tick number and an interval. The start is checked through a
 * recording host, which logs the alpha and kind of each present in order, so the expected lists
 * also fix the sequence: transparent build, opaque build, then the tick.
 */
#include "app/ornament.h"

#include <gtest/gtest.h>

#include "tests/engine/recording_host.h"

namespace frostlume {
namespace {

TEST(SnowCadence, CountsFallDueEvery200MillisecondsBeforeTheTickOfTheSameMoment) {
  struct Case {
    std::int64_t tick;
    int interval_ms;
    int counts;
  };
  const Case cases[] = {
      {0, 30, 0},  {6, 30, 0},  {7, 30, 1},  // 180 ms, 210 ms
      {5, 40, 1},  {4, 40, 0},  {6, 40, 0},  // exactly 200 ms: due with the tick
      {20, 10, 1}, {21, 10, 0}, {40, 10, 1}, {-1, 30, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SnowCountsDueAt(c.tick, c.interval_ms), c.counts)
        << "tick " << c.tick << " at " << c.interval_ms << " ms";
  }
  // The counts of all ticks must add up with no 200 ms mark skipped or counted twice: at 30 ms,
  // 100,000 ticks span 3,000,000 ms and give 15,000 counts. The last tick is included because the
  // final mark falls exactly on it.
  for (const int interval : {10, 20, 30, 40}) {
    int total = 0;
    for (std::int64_t tick = 0; tick <= 100'000; ++tick)
      total += SnowCountsDueAt(tick, interval);
    EXPECT_EQ(total, 100'000 * interval / 200) << interval << " ms";
  }
}

TEST(Ornament, StartsTransparentThenOpaqueAsAFirstStartShowsIt) {
  RecordingHost host;
  Ornament ornament;
  ornament.Create(host);
  EXPECT_EQ(ornament.surface().constant_alpha(), 0);
  EXPECT_EQ(host.presents, (std::vector<int>{0}));
  Ornament started;
  RecordingHost started_host;
  started.CreateAndStart(started_host, LocalDateTime{2026, 12, 15, 12, 0, 0, 0});
  EXPECT_EQ(started.surface().constant_alpha(), 255);
  EXPECT_EQ(started_host.presents, (std::vector<int>{0, 255}));
  EXPECT_FALSE(started.scene().snow().FarFlakes.empty()) << "the flake arrays are sized";

  // The window is told what each present is: the builds are new surfaces, a tick changes one.
  started.Tick(started_host, TickChecks{}, [] { return LocalDateTime{2026, 12, 15, 12, 0, 0, 0}; });
  EXPECT_EQ(
      started_host.kinds,
      (std::vector<PresentKind>{PresentKind::kRebuild, PresentKind::kRebuild, PresentKind::kTick}));
}

}  // namespace
}  // namespace frostlume
