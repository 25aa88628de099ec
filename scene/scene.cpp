#include "scene/scene.h"

#include <cstring>

#include "pictures/draw_picture.h"
#include "scene/overlay_blend.h"

namespace frostlume {

Scene::Scene(const PictureStore& pictures, Random& random) : pictures_(pictures), random_(random) {
  // Built now rather than on the first tick, which would otherwise pay for them.
  PrepareOverlayBlend();
  SceneBuffer = Bitmap(kSceneWidth, kSceneHeight);
  SceneBuffer.Fill(255, 255, 255, 255);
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
// only raise them), so from the second tick on only the colour needs whitening, and only where
// the sky's opaque rows will not cover it anyway.
void Scene::WhitenRowsTheSkyLeaves(int sky_y) {
  const Picture& sky = *pictures_.FindPicture("imgSky");
  const auto fully_opaque = [&](int row) {
    if (row < 0 || row >= sky.height() || sky.width() < SceneBuffer.width())
      return false;
    const auto& runs = sky.runs[static_cast<std::size_t>(row)];
    return runs.size() == 1 && runs[0].opaque && runs[0].start == 0 &&
           runs[0].length == sky.width();
  };
  for (int y = 0; y < SceneBuffer.height(); ++y) {
    if (fully_opaque(y - sky_y))
      continue;
    // White with the fourth byte it already has, 255.
    std::memset(SceneBuffer.row(y).data(), 255, SceneBuffer.row(y).size());
  }
}

void Scene::RenderFrame(WindowSurface& surface, WindowHost& host, const TickChecks& checks,
                        const Clock& clock) {
  if (surface.window_buffer() == nullptr)
    return;
  const bool visible = host.SceneVisible();
  const CycleDrawing drawing = cycle.Advance(random_);

  if (visible) {
    Bitmap* window_buffer = surface.window_buffer();
    // A fresh scene is white and opaque: every draw keeps the fourth byte, so the scene shows as
    // the opaque picture it is composed as. Its memory is kept from tick to tick; its pixels
    // are not.
    const int width = window_buffer->width() - 2 * kSceneInset;
    const int height = window_buffer->height() - 2 * kSceneInset;
    if (SceneBuffer.width() != width || SceneBuffer.height() != height) {  // not the usual frame
      SceneBuffer = Bitmap(width, height);
      SceneBuffer.Fill(255, 255, 255, 255);
    } else {
      WhitenRowsTheSkyLeaves(drawing.sky_y);
    }
    ComposeScene(SceneBuffer.view(), drawing, checks, clock);
    for (int y = 0; y < SceneBuffer.height(); ++y) {
      std::memcpy(window_buffer->pixel(kSceneInset, kSceneInset + y), SceneBuffer.row(y).data(),
                  SceneBuffer.row(y).size());
    }
  }

  if (!host.Present(surface.window_buffer()->view(), surface.constant_alpha())) {
    host.ShowFailure("UpdateLayeredWindow error");
  }
}

}  // namespace frostlume
