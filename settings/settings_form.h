// What loading and saving the settings ask of the desktop window and of the world around it.
// The desktop window implements SettingsForm and MessageSink over its menu, timers and message
// box, and fills a StartEnvironment from its command line and screens.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "menu/menu_items.h"
#include "scene/random.h"
#include "settings/tick_intervals.h"
#include "window/screen_geometry.h"

namespace frostlume {

// The window as the settings see it: the menu's check marks (the live settings), the handlers
// that apply them, the window's position, and the snow switch's mirror.
class SettingsForm {
 public:
  virtual ~SettingsForm() = default;

  virtual bool Checked(MenuItem item) const = 0;

  // Sets a check mark without running the item's handler. Checking a radio item (speed,
  // countdown, transparency) clears the other items of its group, as a click would.
  virtual void SetChecked(MenuItem item, bool checked) = 0;

  // The click handler of a speed item (one of kSpeedItems): checks that item and sets the tick
  // length to its interval from kSpeedIntervalMs.
  virtual void RunSpeedHandler(MenuItem speed_item) = 0;

  // What the transparency items' handlers do: rebuilds the window's surface and shows it with
  // whole-window alpha `alpha` (see window/window_surface.h). Leaves the check marks alone.
  virtual void SetWindowOpacity(std::uint8_t alpha) = 0;

  // Puts the window into the stay-on-top band when pmiOnTop is checked and into the normal band
  // when it is not, without moving or resizing it.
  virtual void pmiOnTopClick() = 0;

  virtual WindowPosition FormPosition() const = 0;
  virtual void SetFormPosition(WindowPosition position) = 0;

  // The snow's stored switch (Snowfall::SnowOn), which mirrors pmiSnow.
  virtual void SetSnowOn(bool on) = 0;
};

// Shows a modal error message and returns once the user has dismissed it.
class MessageSink {
 public:
  virtual ~MessageSink() = default;
  virtual void ShowMessage(std::string_view message) = 0;
};

// The window's size on the screen and where the scene lies in it, in screen pixels: the frame
// picture's size with the scene kSceneInset pixels in, each pixel scale x scale screen pixels.
struct WindowLayout {
  int scale = 1;
  int width() const;
  int height() const;
  ScreenRect SceneAt(WindowPosition position) const;
};

// What the start-up placement reads from outside.
struct StartEnvironment {
  // The program's first command-line argument; empty when it has none.
  std::string first_argument;
  // The primary screen's work area: the screen without the panels and docks that reserve room.
  ScreenRect work_area;
  // The smallest rectangle around all screens.
  ScreenRect desktop;
  // Every monitor, the primary one first. Empty counts as one monitor that is the desktop, with
  // work_area as its work area.
  std::vector<Monitor> monitors = {};
  WindowLayout window = {};
  // The program's one generator; seeded from `clock_seed` when the program is started with "add".
  Random& random;
  std::function<std::uint64_t()> clock_seed = ClockSeed;
};

}  // namespace frostlume
