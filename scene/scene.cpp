#include "scene/scene.h"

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
  DrawPicture(scene, 0, drawing.sky_y, picture("imgSky"));
  DrawPicture(scene, 0, 0, picture("imgStars"));  // they vanish by themselves over a bright sky
  if (drawing.sprite) {
    DrawPicture(scene, drawing.sprite->x, drawing.sprite->y, picture(drawing.sprite->name));
  }
  BlendOverlay(picture("imgClouds"), scene, 0, 0, drawing.cloud_opacity);
  DrawPicture(scene, 0, 0, picture("imgDay"));
  BlendOverlay(picture("imgNight"), scene, 0, 0, drawing.night_opacity);
  if (checks.snow)
    snow.DrawSnow(scene, random_, pictures_);
  if (checks.countdown_show) {
    countdown.DrawCountdown(scene, kBadgeX, kBadgeY, checks.countdown, clock, pictures_);
  }
}

// Every composition keeps the scene's fourth bytes at 255 (drawing never changes them, overlays
// only raise them), so once the scene area has been whitened whole, a tick only needs to whiten
// the colour, and only where the sky's opaque rows will not cover it anyway.
void Scene::WhitenRowsTheSkyLeaves(BitmapView scene, int sky_y) {
  const Picture& sky = *pictures_.FindPicture("imgSky");
  const auto fully_opaque = [&](int row) {
    if (row < 0 || row >= sky.height() || sky.width() < scene.width())
      return false;
    const auto& runs = sky.runs[static_cast<std::size_t>(row)];
    return runs.size() == 1 && runs[0].opaque && runs[0].start == 0 &&
           runs[0].length == sky.width();
  };
  for (int y = 0; y < scene.height(); ++y) {
    if (fully_opaque(y - sky_y))
      continue;
    // White with the fourth byte it already has, 255.
    std::memset(scene.row(y).data(), 255, scene.row(y).size());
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
