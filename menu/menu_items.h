// The popup menu's items and what their check marks mean. The check marks are the live settings:
// the desktop window holds them in its menu, the engine and the settings read them through this.
#pragma once

#include <array>
#include <cstdint>

namespace frostlume {

enum class MenuItem {
  pmiAbout,
  pmiSlow,
  pmiNormal,
  pmiFast,
  pmiQuickly,
  pmiSkyClock,  // the day cycle follows the real sun at the user's place
  pmiCountdownShow,
  pmiChristmas,
  pmiNewYear,
  pmiJulian,
  pmiSnow,
  pmi0,
  pmi10,
  pmi20,
  pmi30,
  pmi40,
  pmi50,
  pmi60,
  pmi70,
  pmi80,
  pmi90,
  pmiOnTop,
  pmiStartUp,
  pmiExit,
};

// Speed items Slow, Normal, Fast, Quickly (stored as 0..3); their tick lengths are in
// settings/tick_intervals.h.
inline constexpr std::array<MenuItem, 4> kSpeedItems = {MenuItem::pmiSlow, MenuItem::pmiNormal,
                                                        MenuItem::pmiFast, MenuItem::pmiQuickly};

// Countdown targets Christmas, New Year, Julian Christmas (stored as 0..2).
inline constexpr std::array<MenuItem, 3> kCountdownItems = {
    MenuItem::pmiChristmas, MenuItem::pmiNewYear, MenuItem::pmiJulian};

// Transparency levels "0%" .. "90%" (stored as 0..9); their whole-window alpha is in
// window/window_surface.h.
inline constexpr std::array<MenuItem, 10> kTransparencyItems = {
    MenuItem::pmi0,  MenuItem::pmi10, MenuItem::pmi20, MenuItem::pmi30, MenuItem::pmi40,
    MenuItem::pmi50, MenuItem::pmi60, MenuItem::pmi70, MenuItem::pmi80, MenuItem::pmi90};

}  // namespace frostlume
