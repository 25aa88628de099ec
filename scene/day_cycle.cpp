#include "scene/day_cycle.h"

#include "scene/rounding.h"

namespace frostlume {
namespace {

double Clamp(double value, double low, double high) {
  // Upper bound first, as the ramps have always been clamped.
  if (value > high)
    value = high;
  if (value < low)
    value = low;
  return value;
}

}  // namespace

CycleDrawing DayCycle::Advance(Random& random) {
  const std::int32_t t = CycleTick;
  CycleDrawing drawing;

  if (t == 0) {  // cycle reset; the moon keeps its last position
    SunX = -100;
    SunY = 170;
    SunFrame = 1;
    MoonFrame = 1;
    SkyOffset = 0.0;
    NightOpacity = 100.0;
    CloudOpacity = 0.0;
  }

  // Sky: slides up into daylight until tick 1700, back down into night after tick 2200.
  if (t <= 1700)
    SkyOffset = SkyOffset - 0.4;
  if (t > 2200)
    SkyOffset = SkyOffset + 0.4;
  SkyOffset = Clamp(SkyOffset, -680.0, -2.0);
  drawing.sky_y = RoundHalfEven(SkyOffset);

  // Rising sun: one frame per tick, one pixel right and up after every fifth frame.
  if (t <= 1430) {
    drawing.sprite = SpriteDrawing{"sun" + std::to_string(SunFrame), SunX, SunY};
    if (++SunFrame > 5) {
      SunFrame = 1;
      SunX = SunX + 1;
      SunY = SunY - 1;
    }
  }
  // Setting sun: carries on with the rising sun's frame counter, moving right and down.
  if (2200 < t && t < 3700) {
    if (t == 2201) {
      SunX = 50;
      SunY = -150;
    }
    drawing.sprite = SpriteDrawing{"sundown" + std::to_string(SunFrame), SunX, SunY};
    if (++SunFrame > 5) {
      SunFrame = 1;
      SunX = SunX + 1;
      SunY = SunY + 1;
    }
  }
  // Moon: a new random column in every cycle, moving right and up.
  if (4000 < t && t < 5300) {
    if (t == 4001) {
      MoonX = random(150) - 50;
      MoonY = 150;
    }
    drawing.sprite = SpriteDrawing{"moon" + std::to_string(MoonFrame), MoonX, MoonY};
    if (++MoonFrame > 5) {
      MoonFrame = 1;
      MoonX = MoonX + 1;
      MoonY = MoonY - 1;
    }
  }

  // Clouds gather in the morning and clear in the afternoon.
  if (900 < t && t <= 1400)
    CloudOpacity = CloudOpacity + 0.2;
  if (t > 2400)
    CloudOpacity = CloudOpacity - 0.2;
  CloudOpacity = Clamp(CloudOpacity, 0.0, 100.0);
  drawing.cloud_opacity = RoundHalfEven(CloudOpacity);

  // The lit city fades out at dawn and back in at dusk.
  if (t <= 500)
    NightOpacity = NightOpacity - 0.2;
  if (t > 3200)
    NightOpacity = NightOpacity + 0.2;
  NightOpacity = Clamp(NightOpacity, 0.0, 100.0);
  drawing.night_opacity = RoundHalfEven(NightOpacity);

  CycleTick = t + 1;
  if (CycleTick > kLastCycleTick)
    CycleTick = 0;
  return drawing;
}

}  // namespace frostlume
