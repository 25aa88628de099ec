// How often the two timers fire: the animation timer at the stored speed's interval, the snow
// timer at its own.
#pragma once

#include <array>

namespace frostlume {

// The tick length of each speed, Slow, Normal, Fast, Quickly (iSpeed 0..3, as kSpeedItems).
inline constexpr std::array<int, 4> kSpeedIntervalMs = {40, 30, 20, 10};
// The tick length before any speed is applied.
inline constexpr int kCreationIntervalMs = 20;
inline constexpr int kSnowCountIntervalMs = 200;

}  // namespace frostlume
