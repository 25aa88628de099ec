// The ornament itself: its window surface and its scene, started as the program starts it and
// moved on as its two timers move it. The clock, the window and the menu's check marks come from
// outside. The desktop window, the offline renderer, the tests and the benchmarks all drive this
// one type, so the start and the timers' cadence are written here once.
#pragma once

#include <cstdint>
#include <optional>

#include "countdown/countdown.h"
#include "menu/menu_items.h"
#include "pictures/picture_store.h"
#include "scene/random.h"
#include "scene/scene.h"
#include "settings/settings_form.h"
#include "window/window_host.h"
#include "window/window_surface.h"

namespace frostlume {

// How many of the snow timer's counts fall due after tick `tick - 1` and no later than tick
// `tick`, on virtual time where tick k of a timer of interval_ms comes at k * interval_ms and the
// snow timer fires at every multiple of 200 ms. A count due at the same moment as a tick runs
// first.
int SnowCountsDueAt(std::int64_t tick, int interval_ms);

// What a tick reads from the menu's check marks.
TickChecks ReadTickChecks(const SettingsForm& form);

class Ornament {
 public:
  explicit Ornament(const PictureStore& pictures = PictureStore::Embedded());
  Ornament(const Ornament&) = delete;
  Ornament& operator=(const Ornament&) = delete;

  // The form's creation: the surface is built from the frame picture, still fully transparent.
  void Create(WindowHost& host);

  // The engine's part of the first show: the flake arrays sized and the countdown's dates fixed
  // from `now`. Returns them as long dates for the countdown items' captions.
  CountdownLongDates Start(const LocalDateTime& now, const LongDateFormatter& long_date);

  // Create and Start for a program without settings or a menu: shown at the opaque level, as a
  // first start shows it.
  void CreateAndStart(WindowHost& host, const LocalDateTime& now);

  // The form's destruction: the surface is freed.
  void Destroy() { surface_.Free(); }

  // What the transparency items do: the surface is rebuilt and shown at alpha.
  void SetWindowOpacity(WindowHost& host, std::uint8_t alpha);

  // The animation timer's tick.
  void Tick(WindowHost& host, const TickChecks& checks, const Clock& clock) {
    scene_.RenderFrame(surface_, host, checks, clock);
  }
  // A tick nobody sees, skipped while the scene is covered: the state moves as a covered tick
  // moves it (the day cycle advances, the snow stays), and nothing is drawn or presented.
  void AdvanceCovered() {
    if (surface_.window_buffer() != nullptr)
      scene_.AdvanceCycle();
  }
  // The animation timer's tick with the day cycle on the clock: `clock_tick` is the cycle tick
  // that stands for now (SkyClock::CycleTickAt). The cycle first runs unseen up to it, as
  // covered ticks run (StepToClock), and the tick then draws it; where the cycle has just drawn
  // it, the tick draws that cycle tick again with the snow and the badge moved on.
  void TickOnClock(WindowHost& host, const TickChecks& checks, const Clock& clock,
                   std::int32_t clock_tick);
  // A covered tick with the day cycle on the clock: the cycle runs unseen to clock_tick and
  // through it, as the tick for it; nothing is drawn or presented.
  void AdvanceCoveredOnClock(std::int32_t clock_tick);
  // The cycle tick the next tick runs (DayCycle::CycleTick).
  std::int32_t CycleTick() const { return scene_.cycle().CycleTick; }

  // The snow timer's tick.
  void CountSnow() { scene_.CountSnow(); }
  void SetSnowOn(bool on) { scene_.SetSnowOn(on); }

  // Tick `tick` on virtual time at interval_ms: the snow counts due first, then the tick, drawn
  // and presented, or with draw false only advanced (nobody sees it). With a clock_tick, the day
  // cycle follows the clock as in TickOnClock.
  void VirtualTick(WindowHost& host, const TickChecks& checks, const Clock& clock,
                   std::int64_t tick, int interval_ms, bool draw = true,
                   std::optional<std::int32_t> clock_tick = std::nullopt);

  const WindowSurface& surface() const { return surface_; }
  const Scene& scene() const { return scene_; }
  Scene& scene() { return scene_; }
  Random& random() { return random_; }
  const Picture& frame_picture() const { return frame_picture_; }

 private:
  Random random_;
  const Picture& frame_picture_;
  Scene scene_;
  WindowSurface surface_;
};

}  // namespace frostlume
