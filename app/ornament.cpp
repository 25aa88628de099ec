/*
 * Joins the scene, the window surface and the day cycle's clock into ticks. A tick on the clock
 * first runs the cycle unseen through CatchUpWithClock, then draws or advances once; the wait flag
 * it returns keeps the cycle from running the same tick twice. Create has to come before the
 * ticks, since several of them do nothing without a window buffer.
 */
#include "app/ornament.h"

#include "scene/sky_clock.h"
#include "window/window_surface.h"

namespace frostlume {

int SnowCountsDueAt(std::int64_t tick, int interval_ms) {
  if (tick <= 0)
    return 0;
  // At 30 ms, tick 7 spans 180 to 210 ms and crosses 200, so 210 / 200 - 180 / 200 gives one
  // count; tick 8 gives none.
  const std::int64_t now = tick * interval_ms;
  const std::int64_t before = (tick - 1) * interval_ms;
  return static_cast<int>(now / kSnowCountIntervalMs - before / kSnowCountIntervalMs);
}

// The store must hold "imgBg", as the result is dereferenced at once. The scene takes random_,
// which is declared before it and so is built first.
Ornament::Ornament(const PictureStore& pictures)
    : frame_picture_(*pictures.FindPicture("imgBg")), scene_(pictures, random_) {}

void Ornament::Create(WindowHost& host) {
  surface_.BuildWindowSurface(host, frame_picture_);
}

CountdownLongDates Ornament::Start(const LocalDateTime& now, const LongDateFormatter& long_date) {
  return scene_.Start(now, long_date);
}

void Ornament::CreateAndStart(WindowHost& host, const LocalDateTime& now) {
  Create(host);
  Start(now, FallbackLongDate);
  // Create leaves the surface fully transparent; without this call the window would stay unseen.
  SetWindowOpacity(host, kTransparencyAlpha[0]);
}

TickChecks ReadTickChecks(const SettingsForm& form) {
  return {form.Checked(MenuItem::pmiSnow), form.Checked(MenuItem::pmiCountdownShow),
          CountdownChecks{form.Checked(MenuItem::pmiChristmas), form.Checked(MenuItem::pmiNewYear),
                          form.Checked(MenuItem::pmiJulian)}};
}

void Ornament::SetWindowOpacity(WindowHost& host, std::uint8_t alpha) {
  surface_.SetWindowOpacity(host, frame_picture_, alpha);
}

namespace {

// Runs the cycle unseen to the clock's tick; true when the tick is to show the last one again.
bool CatchUpWithClock(Ornament& ornament, std::int32_t clock_tick) {
  const SkyStep step =
      StepToClock(ornament.CycleTick(), ornament.scene().CycleStarted(), clock_tick);
  for (std::int32_t i = 0; i < step.advance; ++i)
    ornament.AdvanceCovered();
  return step.wait;
}

}  // namespace

void Ornament::TickOnClock(WindowHost& host, const TickChecks& checks, const Clock& clock,
                           std::int32_t clock_tick) {
  if (surface_.window_buffer() == nullptr)
    return;
  const bool wait = CatchUpWithClock(*this, clock_tick);
  scene_.RenderFrame(surface_, host, checks, clock, wait);
}

void Ornament::AdvanceCoveredOnClock(std::int32_t clock_tick) {
  if (surface_.window_buffer() == nullptr)
    return;
  // On wait the cycle has already run the clock's tick, so one more step would put it ahead.
  if (!CatchUpWithClock(*this, clock_tick))
    AdvanceCovered();
}

void Ornament::VirtualTick(WindowHost& host, const TickChecks& checks, const Clock& clock,
                           std::int64_t tick, int interval_ms, bool draw,
                           std::optional<std::int32_t> clock_tick) {
  for (int count = SnowCountsDueAt(tick, interval_ms); count > 0; --count)
    CountSnow();
  // Tests whether a clock tick was given, not its value: tick 0 still follows the clock.
  const bool wait = clock_tick && CatchUpWithClock(*this, *clock_tick);
  if (draw) {
    scene_.RenderFrame(surface_, host, checks, clock, wait);
  } else {
    scene_.AdvanceTick(checks, wait);
  }
}

}  // namespace frostlume
