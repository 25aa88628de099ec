// One animation tick: the day cycle advanced, the scene composed and the window presented.
#pragma once

#include <vector>

#include "countdown/countdown.h"
#include "pictures/bitmap.h"
#include "pictures/picture_store.h"
#include "scene/day_cycle.h"
#include "scene/random.h"
#include "scene/snowfall.h"
#include "window/window_host.h"
#include "window/window_surface.h"

namespace frostlume {

// The menu's check marks that every tick reads.
struct TickChecks {
  bool snow = true;            // "Snow"
  bool countdown_show = true;  // "Countdown" > "Show"
  CountdownChecks countdown;   // the checked target
};

// The scene is 30 pixels narrower and lower than the window surface, and sits at (15, 15) in it.
inline constexpr int kSceneInset = 15;
inline constexpr int kSceneWidth = 400;
inline constexpr int kSceneHeight = 267;

class Scene {
 public:
  Scene(const PictureStore& pictures, Random& random);

  // One tick. While the window is covered at its probe point the cycle still advances but
  // nothing is drawn, and the surface is presented with the last visible tick's scene. A tick
  // that finds no WindowBuffer (a rebuild is waiting on its failure message) does nothing.
  void RenderFrame(WindowSurface& surface, WindowHost& host, const TickChecks& checks,
                   const Clock& clock);

  // Composes a whole visible scene for `drawing` into scene (which starts white): sky, stars,
  // sprite, clouds, day view, night view, snow and badge.
  void ComposeScene(BitmapView scene, const CycleDrawing& drawing, const TickChecks& checks,
                    const Clock& clock);

  DayCycle cycle;
  Snowfall snow;
  Countdown countdown;

  Random& random() { return random_; }
  const PictureStore& pictures() const { return pictures_; }

 private:
  void WhitenRowsTheSkyLeaves(BitmapView scene, int sky_y);

  // The parts of a scene of that size where the day view is not opaque: bands of whole rows, or
  // the ends of rows the day view covers. Worked out once.
  struct PixelArea {
    int x, y, width, height;
  };
  const std::vector<PixelArea>& AreasAboveDayView(int width, int height);
  std::vector<PixelArea> areas_above_day_;
  int areas_width_ = -1;
  int areas_height_ = -1;

  const PictureStore& pictures_;
  Random& random_;
  std::uint64_t whitened_build_ = 0;  // the surface build whose scene area was last whitened whole
};

}  // namespace frostlume
