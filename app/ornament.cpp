/*
 * Joins the scene, its random source and the window surface into one object: Create builds the
 * surface, Start dates the scene, and the ticks then render into that surface.
 */
#include "app/ornament.h"

#include "window/window_surface.h"

namespace frostlume {

int SnowCountsDueAt(std::int64_t tick, int interval_ms) {
  if (tick <= 0)
    return 0;
  // Counts the multiples of the snow interval passed since the previous tick by subtracting two
  // rounded-down quotients. At 30 ms, tick 7 gives 210 / 200 - 180 / 200 = 1, and tick 6 gives 0.
  const std::int64_t now = tick * interval_ms;
  const std::int64_t before = (tick - 1) * interval_ms;
  return static_cast<int>(now / kSnowCountIntervalMs - before / kSnowCountIntervalMs);
}

// The store must contain imgBg, since the result is dereferenced unchecked, and must outlive the
// ornament, which keeps a reference to the picture.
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

void Ornament::VirtualTick(WindowHost& host, const TickChecks& checks, const Clock& clock,
                           std::int64_t tick, int interval_ms, bool draw) {
  for (int count = SnowCountsDueAt(tick, interval_ms); count > 0; --count)
    CountSnow();
  if (draw) {
    Tick(host, checks, clock);
  } else {
    scene_.AdvanceTick(checks);
  }
}

}  // namespace frostlume
