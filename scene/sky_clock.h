// The day cycle on the real clock: each phase of the cycle stretched onto the same phase of the
// real day at the user's place, and the way a tick brings the cycle to the clock's tick.
//
// The cycle ticks that stand for the sun's moments are those where the lit city's night view
// starts and ends its fades:
//
//   civil dawn   tick 0     the night view starts to fade, the sky to brighten
//   sunrise      tick 500   the night view has gone: day
//   sunset       tick 3201  the night view starts to come back
//   civil dusk   tick 3700  the night view is whole again: night, and the moon from tick 4001
//
// and between two of them the cycle runs linearly with the clock: the night from one civil dusk
// to the next civil dawn over ticks 3700 .. 5300 and on to 0, the day over 500 .. 3201.
//
// Days without all four moments each have a rule, and every one of them keeps the cycle going
// forward only, passing unseen what the real day leaves out:
//   polar night (the sun never reaches -6 degrees): night all day; the cycle goes from its late
//     night (4500 at solar midnight, 5300 at solar noon) to its early night (3700 at solar noon,
//     4500 at the next solar midnight), without a sun;
//   twilight without a sunrise: civil dawn to solar noon over the first half of the dawn
//     (0 .. 250), solar noon to civil dusk over the second half of the dusk (3451 .. 3700);
//   twilight all day (the sun between -6 and -0.833 degrees throughout): solar midnight to noon
//     over 0 .. 250, noon to the next midnight over 3451 .. 3700;
//   a white night (the sun sets but civil dusk never comes): solar midnight to sunrise over the
//     second half of the dawn (250 .. 500), sunset to the next solar midnight over the first half
//     of the dusk (3201 .. 3450);
//   polar day (the sun never sets): solar midnight to solar midnight over the day, 500 .. 3200.
// Where such a day meets another, solar midnight stands for tick 4500, the middle of the night
// (or the rule's own tick above), and the cycle passes from the one day's tick at that moment to
// the other's.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "countdown/countdown.h"
#include "scene/day_cycle.h"
#include "scene/sun_times.h"

namespace frostlume {

inline constexpr std::int32_t kCycleLength = 5301;  // ticks 0 .. kLastCycleTick
inline constexpr std::int32_t kCivilDawnTick = 0;
inline constexpr std::int32_t kSunriseTick = 500;
inline constexpr std::int32_t kSunsetTick = 3201;
inline constexpr std::int32_t kCivilDuskTick = 3700;
// Solar midnight where a night is not one stretch from civil dusk to civil dawn.
inline constexpr std::int32_t kSolarMidnightTick = 4500;

// A step back of the clock by no more than this many ticks (1 % of the cycle, a quarter of an
// hour on a day of average length) waits for the clock where the cycle stands; a larger one
// goes forward round the cycle to the clock's tick.
inline constexpr std::int32_t kWaitBackTicks = 53;

// Where the sun times come from.
struct SkyPlace {
  std::optional<GeoPoint> point;  // none: DefaultSunDay's fixed times
};

// The cycle tick for a moment of the wall clock. It keeps the sun times of the last days it
// was asked about, so that a tick costs a look-up, not an astronomical computation.
class SkyClock {
 public:
  explicit SkyClock(SkyPlace place = {}) : place_(place) {}

  const SkyPlace& place() const { return place_; }
  void SetPlace(SkyPlace place);

  // The tick 0 .. 5300 that stands for the local moment `now` of a zone utc_offset_minutes ahead
  // of UTC. The moment counts in UTC, so a daylight-saving change moves nothing.
  std::int32_t CycleTickAt(const LocalDateTime& now, int utc_offset_minutes);

  // The same for a moment given in UTC, with the local date it falls on.
  std::int32_t CycleTickAt(UtcMinutes moment, int year, int month, int day, int utc_offset_minutes);

 private:
  // A moment of the real day and the cycle tick it stands for, counted on from the cycle of the
  // first day kept (ticks of the next day's cycle are kCycleLength more).
  struct Anchor {
    UtcMinutes moment;
    std::int64_t tick;
  };
  void KeepDays(std::int64_t day, int utc_offset_minutes);
  SunDay SunOn(std::int64_t day, int utc_offset_minutes) const;

  SkyPlace place_;
  std::optional<std::int64_t> kept_day_;  // the middle of the three days kept
  int kept_offset_ = 0;
  std::vector<Anchor> anchors_;
};

// What one tick of the animation timer does to keep the cycle on the clock.
struct SkyStep {
  std::int32_t advance = 0;  // cycle ticks to run unseen before this tick's own
  bool wait = false;         // this tick shows the last drawn cycle tick again, not the next
};

// The step from the cycle's state (`next_tick` is DayCycle::CycleTick, the tick the cycle runs
// next; `started` whether it has run a tick since the program started) to `clock_tick`: after
// the advance the tick runs clock_tick itself, or, when the cycle has just run clock_tick or
// stands up to kWaitBackTicks after it, waits there. Never more than one cycle less a tick.
SkyStep StepToClock(std::int32_t next_tick, bool started, std::int32_t clock_tick);

}  // namespace frostlume
