#include "scene/scene.h"

#include <algorithm>
#include <cstring>

#include "pictures/draw_picture.h"
#include "scene/overlay_blend.h"

namespace frostlume {

Scene::Scene(const PictureStore& pictures, Random& random) : pictures_(pictures), random_(random) {
  // Built now rather than on the first tick, which would otherwise pay for them.
  PrepareOverlayBlend();
}

void Scene::ComposeScene(BitmapView scene, const CycleDrawing& drawing, const TickChecks& checks,
                         const Clock& clock) {
  const auto picture = [this](std::string_view name) -> const Picture& {
    return *pictures_.FindPicture(name);
  };
  const Picture& sky = picture("imgSky");
  const Picture& stars = picture("imgStars");
  const Picture* sprite = drawing.sprite ? &picture(drawing.sprite->name) : nullptr;
  const Picture& clouds = picture("imgClouds");
  // What lies under the day view's opaque pixels is painted over by it whatever it was, so the
  // layers beneath are drawn only where the day view lets them show.
  for (const PixelArea& area : AreasAboveDayView(scene.width(), scene.height())) {
    const BitmapView part(scene.pixel(area.x, area.y), area.width, area.height, scene.stride());
    DrawPicture(part, -area.x, drawing.sky_y - area.y, sky);
    // The stars vanish by themselves over a bright sky.
    DrawPicture(part, -area.x, -area.y, stars);
    if (sprite != nullptr) {
      DrawPicture(part, drawing.sprite->x - area.x, drawing.sprite->y - area.y, *sprite);
    }
    BlendOverlay(clouds, part, -area.x, -area.y, drawing.cloud_opacity);
  }
  DrawPicture(scene, 0, 0, picture("imgDay"));
  BlendOverlay(picture("imgNight"), scene, 0, 0, drawing.night_opacity);
  if (checks.snow)
    snow.DrawSnow(scene, random_, pictures_);
  if (checks.countdown_show) {
    countdown.DrawCountdown(scene, kBadgeX, kBadgeY, checks.countdown, clock, pictures_);
  }
}

const std::vector<Scene::PixelArea>& Scene::AreasAboveDayView(int width, int height) {
  if (areas_width_ == width && areas_height_ == height)
    return areas_above_day_;
  areas_width_ = width;
  areas_height_ = height;
  areas_above_day_.clear();
  // A row counts as covered where one opaque run of the day view spans all but a few columns of
  // it; the few left at its ends still show what lies beneath.
  const Picture& day = *pictures_.FindPicture("imgDay");
  const auto covered = [&](int y) -> std::pair<int, int> {
    if (y >= day.height() || day.width() < width)
      return {0, 0};
    for (const PixelRun& run : day.runs[static_cast<std::size_t>(y)]) {
      if (run.opaque && run.length >= width - 8) {
        return {run.start, std::min(run.start + run.length, width)};
      }
    }
    return {0, 0};
  };
  int y = 0;
  while (y < height) {
    const auto span = covered(y);
    int end = y + 1;
    while (end < height && covered(end) == span)
      ++end;
    if (span.first == span.second) {
      areas_above_day_.push_back({0, y, width, end - y});
    } else {
      if (span.first > 0)
        areas_above_day_.push_back({0, y, span.first, end - y});
      if (span.second < width) {
        areas_above_day_.push_back({span.second, y, width - span.second, end - y});
      }
    }
    y = end;
  }
  return areas_above_day_;
}

// Every composition keeps the scene's fourth bytes at 255 (drawing never changes them, overlays
// only raise them), so once the scene area has been whitened whole, a tick only needs to whiten
// the colour, and only where neither the sky's opaque rows nor the day view's opaque pixels
// will cover it anyway.
void Scene::WhitenRowsTheSkyLeaves(BitmapView scene, int sky_y) {
  const Picture& sky = *pictures_.FindPicture("imgSky");
  const auto fully_opaque = [&](int row) {
    if (row < 0 || row >= sky.height() || sky.width() < scene.width())
      return false;
    const auto& runs = sky.runs[static_cast<std::size_t>(row)];
    return runs.size() == 1 && runs[0].opaque && runs[0].start == 0 &&
           runs[0].length == sky.width();
  };
  // Under the day view's opaque pixels the colour is painted over anyway.
  for (const PixelArea& area : AreasAboveDayView(scene.width(), scene.height())) {
    for (int y = area.y; y < area.y + area.height; ++y) {
      if (fully_opaque(y - sky_y))
        continue;
      // White with the fourth byte it already has, 255.
      std::memset(scene.pixel(area.x, y), 255, 4 * static_cast<std::size_t>(area.width));
    }
  }
}

void Scene::RenderFrame(WindowSurface& surface, WindowHost& host, const TickChecks& checks,
                        const Clock& clock) {
  if (surface.window_buffer() == nullptr)
    return;
  const bool visible = host.SceneVisible();
  const CycleDrawing drawing = cycle.Advance(random_);

  Bitmap* window_buffer = surface.window_buffer();
  const int width = window_buffer->width() - 2 * kSceneInset;
  const int height = window_buffer->height() - 2 * kSceneInset;
  if (visible && width > 0 && height > 0) {
    // The scene is composed in place, in the window surface's inner rectangle: a fresh white,
    // opaque scene each tick, with nothing to copy afterwards. Only after the surface has been
    // rebuilt from the frame picture does the rectangle need its fourth bytes set again.
    const BitmapView scene(window_buffer->pixel(kSceneInset, kSceneInset), width, height,
                           window_buffer->stride());
    if (whitened_build_ != surface.builds()) {
      FillPixels(scene, 255, 255, 255, 255);
      whitened_build_ = surface.builds();
    } else {
      WhitenRowsTheSkyLeaves(scene, drawing.sky_y);
    }
    ComposeScene(scene, drawing, checks, clock);
  }

  if (!host.Present(surface.window_buffer()->view(), surface.constant_alpha())) {
    host.ShowFailure("UpdateLayeredWindow error");
  }
}

}  // namespace frostlume
