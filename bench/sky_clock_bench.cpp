// What following the real sun adds to a tick: the clock's cycle tick (a look-up in the day's
// kept sun times), the sun times of a new day, and a whole tick with the cycle on the clock
// against the same tick running free, in one run.
#include <benchmark/benchmark.h>

#include "app/ornament.h"
#include "countdown/local_clock.h"
#include "scene/sky_clock.h"
#include "scene/zone_places.h"
#include "window/offline_host.h"

namespace frostlume {
namespace {

constexpr LocalDateTime kNoon{2026, 12, 21, 12, 0, 0, 0};
const GeoPoint kBerlin{52.5, 13.3667};

// The cycle tick for the clock on every tick: the day's sun times are kept, so this is a
// look-up among its moments. The clock moves on 30 ms a call, as at Normal speed.
void BM_ClockTickOfTheKeptDay(benchmark::State& state) {
  SkyClock sky(SkyPlace{kBerlin});
  DateValue now = ToDateValue(kNoon);
  for (auto _ : state) {
    now += 30;
    benchmark::DoNotOptimize(sky.CycleTickAt(FromDateValue(now), 60));
  }
}
BENCHMARK(BM_ClockTickOfTheKeptDay);

// The same with the zone's offset asked on each tick, as the desktop asks it.
void BM_ClockTickWithTheZonesOffset(benchmark::State& state) {
  SkyClock sky(SkyPlace{kBerlin});
  DateValue now = ToDateValue(kNoon);
  for (auto _ : state) {
    now += 30;
    const LocalDateTime local = FromDateValue(now);
    benchmark::DoNotOptimize(sky.CycleTickAt(local, UtcOffsetMinutesAt(local)));
  }
}
BENCHMARK(BM_ClockTickWithTheZonesOffset);

// Once a day (and at the first tick): five days' sun times and the mapping's moments.
void BM_ClockTickOfANewDay(benchmark::State& state) {
  SkyClock sky(SkyPlace{kBerlin});
  DateValue now = ToDateValue(kNoon);
  for (auto _ : state) {
    now += kMillisecondsPerDay;
    benchmark::DoNotOptimize(sky.CycleTickAt(FromDateValue(now), 60));
  }
}
BENCHMARK(BM_ClockTickOfANewDay)->Unit(benchmark::kMicrosecond);

// A visible tick at Normal speed with heavy snow: running free (0) and on the clock (1), where
// the cycle mostly waits for the clock and the tick draws the snow and the badge alone.
void BM_TickFreeOrOnTheClock(benchmark::State& state) {
  const bool on_clock = state.range(0) != 0;
  OfflineHost host;
  Ornament ornament;
  ornament.CreateAndStart(host, kNoon);
  ornament.scene().SetLiveFlakes(500, 250, 31);
  SkyClock sky(SkyPlace{ZonePlace("Europe/Berlin")});
  DateValue now = ToDateValue(kNoon);
  const Clock clock = [&now] { return FromDateValue(now); };
  const TickChecks checks;
  for (auto _ : state) {
    now += 30;
    if (on_clock) {
      const LocalDateTime local = clock();
      ornament.TickOnClock(host, checks, clock, sky.CycleTickAt(local, UtcOffsetMinutesAt(local)));
    } else {
      ornament.Tick(host, checks, clock);
    }
  }
}
BENCHMARK(BM_TickFreeOrOnTheClock)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace frostlume

BENCHMARK_MAIN();
