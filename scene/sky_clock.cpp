#include "scene/sky_clock.h"

#include <algorithm>
#include <cmath>

namespace frostlume {
namespace {

// The kinds of day, by how the sun meets the two altitudes.
enum class DayKind {
  kNormal,          // civil dawn, sunrise, sunset, civil dusk
  kPolarNight,      // never up to -6 degrees
  kTwilightOnly,    // civil dawn and dusk, never up to -0.833 degrees
  kTwilightAllDay,  // between -6 and -0.833 degrees all day
  kWhiteNight,      // sunrise and sunset, never down to -6 degrees
  kPolarDay,        // never down to -0.833 degrees
};

DayKind KindOf(const SunDay& sun) {
  using Kind = SunCrossing::Kind;
  switch (sun.civil.kind) {
    case Kind::kAlwaysBelow:
      return DayKind::kPolarNight;
    case Kind::kCrosses:
      return sun.sunrise.kind == Kind::kAlwaysBelow ? DayKind::kTwilightOnly : DayKind::kNormal;
    case Kind::kAlwaysAbove:
      break;
  }
  switch (sun.sunrise.kind) {
    case Kind::kCrosses:
      return DayKind::kWhiteNight;
    case Kind::kAlwaysBelow:
      return DayKind::kTwilightAllDay;
    case Kind::kAlwaysAbove:
      break;
  }
  return DayKind::kPolarDay;
}

// Whether the day's evening ends at civil dusk, and whether its morning starts at civil dawn.
bool HasCivilDusk(DayKind kind) {
  return kind == DayKind::kNormal || kind == DayKind::kTwilightOnly;
}

std::int32_t Wrap(std::int64_t tick) {
  const std::int64_t wrapped = tick % kCycleLength;
  return static_cast<std::int32_t>(wrapped < 0 ? wrapped + kCycleLength : wrapped);
}

}  // namespace

void SkyClock::SetPlace(SkyPlace place) {
  place_ = place;
  kept_day_.reset();
}

SunDay SkyClock::SunOn(std::int64_t day, int utc_offset_minutes) const {
  const LocalDateTime date = FromDateValue(day * kMillisecondsPerDay);
  return place_.point ? SunDayAt(*place_.point, date.year, date.month, date.day, utc_offset_minutes)
                      : DefaultSunDay(date.year, date.month, date.day, utc_offset_minutes);
}

void SkyClock::KeepDays(std::int64_t day, int utc_offset_minutes) {
  if (kept_day_ == day && kept_offset_ == utc_offset_minutes)
    return;
  kept_day_ = day;
  kept_offset_ = utc_offset_minutes;
  anchors_.clear();

  // The day before and the day after too: a local date's moments may lie in the solar day of
  // either, and each solar day runs from one solar midnight, halfway between two noons, to the
  // next.
  std::array<double, 5> noons{};
  std::array<SunDay, 3> suns{};
  for (int i = 0; i < 5; ++i) {
    const SunDay sun = SunOn(day - 2 + i, utc_offset_minutes);
    noons[static_cast<std::size_t>(i)] = sun.noon;
    if (i >= 1 && i <= 3)
      suns[static_cast<std::size_t>(i - 1)] = sun;
  }
  std::optional<DayKind> previous;
  for (std::size_t i = 0; i < suns.size(); ++i) {
    const SunDay& sun = suns[i];
    const DayKind kind = KindOf(sun);
    const std::int64_t base = static_cast<std::int64_t>(i) * kCycleLength;
    const UtcMinutes start = (noons[i] + noons[i + 1]) / 2;
    const UtcMinutes end = (noons[i + 1] + noons[i + 2]) / 2;
    std::vector<Anchor> day_anchors;
    const auto at = [&](UtcMinutes moment, std::int64_t tick) {
      // Never before the one before, never after the day's end: the sun's moments near their
      // limits may stray by seconds.
      moment = std::clamp(moment, day_anchors.empty() ? start : day_anchors.back().moment, end);
      day_anchors.push_back({moment, base + tick});
    };
    switch (kind) {
      case DayKind::kNormal:
        at(start, kSolarMidnightTick - kCycleLength);
        at(sun.civil.up, kCivilDawnTick);
        at(sun.sunrise.up, kSunriseTick);
        at(sun.sunrise.down, kSunsetTick);
        at(sun.civil.down, kCivilDuskTick);
        at(end, kSolarMidnightTick);
        break;
      case DayKind::kPolarNight:
        at(start, kSolarMidnightTick - kCycleLength);
        at(sun.noon, kLastCycleTick - kCycleLength);
        at(sun.noon, kCivilDuskTick);
        at(end, kSolarMidnightTick);
        break;
      case DayKind::kTwilightOnly:
        at(start, kSolarMidnightTick - kCycleLength);
        at(sun.civil.up, kCivilDawnTick);
        at(sun.noon, (kCivilDawnTick + kSunriseTick) / 2);
        at(sun.noon, kCivilDuskTick - (kSunriseTick - kCivilDawnTick) / 2 + 1);
        at(sun.civil.down, kCivilDuskTick);
        at(end, kSolarMidnightTick);
        break;
      case DayKind::kTwilightAllDay:
        at(start, kCivilDawnTick);
        at(sun.noon, (kCivilDawnTick + kSunriseTick) / 2);
        at(sun.noon, kCivilDuskTick - (kSunriseTick - kCivilDawnTick) / 2 + 1);
        at(end, kCivilDuskTick);
        break;
      case DayKind::kWhiteNight:
        at(start, (kCivilDawnTick + kSunriseTick) / 2);
        at(sun.sunrise.up, kSunriseTick);
        at(sun.sunrise.down, kSunsetTick);
        at(end, kSunsetTick + (kCivilDuskTick - kSunsetTick) / 2);
        break;
      case DayKind::kPolarDay:
        at(start, kSunriseTick);
        at(sun.noon, (kSunriseTick + kSunsetTick) / 2);
        at(end, kSunsetTick - 1);
        break;
    }
    // A night between a civil dusk and a civil dawn is one stretch, without solar midnight.
    if (previous && HasCivilDusk(*previous) && HasCivilDusk(kind) &&
        anchors_.back().tick == day_anchors.front().tick) {
      anchors_.pop_back();
      day_anchors.erase(day_anchors.begin());
    }
    anchors_.insert(anchors_.end(), day_anchors.begin(), day_anchors.end());
    previous = kind;
  }
}

std::int32_t SkyClock::CycleTickAt(UtcMinutes moment, int year, int month, int day,
                                   int utc_offset_minutes) {
  KeepDays(DaysFromCivil(year, month, day), utc_offset_minutes);
  // The last anchor at or before the moment, and the next one: where two share a moment, the
  // cycle is at the second from that moment on.
  const auto next = std::upper_bound(anchors_.begin(), anchors_.end(), moment,
                                     [](UtcMinutes m, const Anchor& a) { return m < a.moment; });
  if (next == anchors_.begin())
    return Wrap(anchors_.front().tick);
  if (next == anchors_.end())
    return Wrap(anchors_.back().tick);
  const Anchor& from = *(next - 1);
  const double share = (moment - from.moment) / (next->moment - from.moment);
  std::int64_t tick =
      from.tick +
      static_cast<std::int64_t>(std::floor(share * static_cast<double>(next->tick - from.tick)));
  // The next anchor's tick belongs to its own moment.
  if (next->tick > from.tick)
    tick = std::min(tick, next->tick - 1);
  return Wrap(tick);
}

std::int32_t SkyClock::CycleTickAt(const LocalDateTime& now, int utc_offset_minutes) {
  const double local = static_cast<double>(ToDateValue(now)) / 60000.0;
  return CycleTickAt(local - utc_offset_minutes, now.year, now.month, now.day, utc_offset_minutes);
}

SkyStep StepToClock(std::int32_t next_tick, bool started, std::int32_t clock_tick) {
  if (started) {
    const std::int32_t last = Wrap(static_cast<std::int64_t>(next_tick) - 1);
    if (Wrap(static_cast<std::int64_t>(last) - clock_tick) <= kWaitBackTicks)
      return {0, true};
  }
  return {Wrap(static_cast<std::int64_t>(clock_tick) - next_tick), false};
}

}  // namespace frostlume
