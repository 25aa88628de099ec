// The day cycle: 5301 ticks from night through sunrise and day to sunset and a moonlit night.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "scene/random.h"

namespace frostlume {

inline constexpr std::int32_t kLastCycleTick = 5300;

// A sprite frame to draw: "sun1".."sun5", "sundown1".."sundown5" or "moon1".."moon5".
struct SpriteDrawing {
  std::string name;
  int x = 0;
  int y = 0;
  friend bool operator==(const SpriteDrawing&, const SpriteDrawing&) = default;
};

// What one tick draws, as the cycle decides it.
struct CycleDrawing {
  int sky_y = 0;                        // imgSky is drawn at (0, sky_y)
  std::optional<SpriteDrawing> sprite;  // the sun, the setting sun, the moon or nothing
  int cloud_opacity = 0;                // percent, for the clouds' overlay blend
  int night_opacity = 0;                // percent, for the night view's overlay blend
  friend bool operator==(const CycleDrawing&, const CycleDrawing&) = default;
};

class DayCycle {
 public:
  // Runs the cycle's part of one tick: the reset on tick 0, the ramps and clamps, the sprite
  // frames and positions (with the moon's random column on tick 4001), and the step to the next
  // tick. It runs whether or not the scene is visible, and tells what a visible tick draws.
  CycleDrawing Advance(Random& random);

  std::int32_t CycleTick = 0;  // 0..5300
  double SkyOffset = 0.0;      // -680.0 .. -2.0 once a tick has run
  double CloudOpacity = 0.0;   // 0.0 .. 100.0
  double NightOpacity = 0.0;   // 0.0 .. 100.0
  std::int32_t SunX = 0;       // one position and frame serve the rising and the setting sun
  std::int32_t SunY = 0;
  std::int32_t SunFrame = 1;
  std::int32_t MoonX = 0;  // set on tick 4001
  std::int32_t MoonY = 0;
  std::int32_t MoonFrame = 1;
};

}  // namespace frostlume
