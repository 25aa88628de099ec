#include "scene/scene.h"

#include <algorithm>
#include <cstring>

#include "language/translation.h"
#include "pictures/draw_picture.h"
#include "scene/overlay_blend.h"

namespace frostlume {

Scene::Scene(const PictureStore& pictures, Random& random) : pictures_(pictures), random_(random) {
  // Built now rather than on the first tick, which would otherwise pay for them.
  PrepareOverlayBlend();
}

void Scene::ComposeLayers(BitmapView scene, std::span<const PixelRect> parts,
                          const CycleDrawing& drawing) {
  // Every layer is drawn onto a few rows before the next rows are taken: the rows then stay in
  // the nearest cache through all six layers, instead of coming from memory once per layer.
  constexpr int kRowsAtOnce = 16;
  const auto picture = [this](std::string_view name) -> const Picture& {
    return *pictures_.FindPicture(name);
  };
  // Looked up once for all the parts: a sprite's frame change alone is dozens of them.
  const LayerPictures pictures{picture("imgSky"),
                               picture("imgStars"),
                               drawing.sprite ? &picture(drawing.sprite->name) : nullptr,
                               picture("imgClouds"),
                               picture("imgDay"),
                               picture("imgNight")};
  for (const PixelRect& part : parts) {
    for (int top = part.y; top < part.bottom(); top += kRowsAtOnce) {
      ComposeLayerRows(scene, Intersection(part, {part.x, top, part.width, kRowsAtOnce}), drawing,
                       pictures);
    }
  }
}

void Scene::ComposeLayerRows(BitmapView scene, const PixelRect& part, const CycleDrawing& drawing,
                             const LayerPictures& pictures) {
  const Picture& sky = pictures.sky;
  const Picture* sprite = pictures.sprite;
  // Rows where the sky is opaque from end to end are painted over by it whatever they held;
  // the others start white, as a fresh scene does.
  const auto sky_covers_row = [&](int row) {
    if (row < 0 || row >= sky.height() || sky.width() < scene.width())
      return false;
    const auto& runs = sky.runs[static_cast<std::size_t>(row)];
    return runs.size() == 1 && runs[0].opaque && runs[0].start == 0 &&
           runs[0].length == sky.width();
  };
  // What lies under the day view's opaque pixels is painted over by it whatever it was, so the
  // layers beneath are drawn only where the day view lets them show.
  for (const PixelRect& area : AreasAboveDayView(scene.width(), scene.height())) {
    const PixelRect r = Intersection(area, part);
    if (r.empty())
      continue;
    const BitmapView view = SubView(scene, r);
    for (int y = 0; y < r.height; ++y) {
      const int sky_row = r.y + y - drawing.sky_y;
      if (sky_covers_row(sky_row)) {
        // Opaque sky over fourth bytes that are 255 already: whole pixels copy, and the row
        // need not be read first.
        std::memcpy(view.row(y).data(), sky.pixels.pixel(r.x, sky_row), view.row(y).size());
      } else {
        std::memset(view.row(y).data(), 255, view.row(y).size());
        DrawPicture(SubView(view, {0, y, r.width, 1}), -r.x, -sky_row, sky);
      }
    }
    // The stars vanish by themselves over a bright sky.
    DrawPicture(view, -r.x, -r.y, pictures.stars);
    if (sprite != nullptr)
      DrawPicture(view, drawing.sprite->x - r.x, drawing.sprite->y - r.y, *sprite);
    BlendOverlay(pictures.clouds, view, -r.x, -r.y, drawing.cloud_opacity);
  }
  const BitmapView view = SubView(scene, part);
  DrawPicture(view, -part.x, -part.y, pictures.day);
  BlendOverlay(pictures.night, view, -part.x, -part.y, drawing.night_opacity);
}

void Scene::ComposeScene(BitmapView scene, const CycleDrawing& drawing, const TickChecks& checks,
                         const Clock& clock) {
  const PixelRect whole{0, 0, scene.width(), scene.height()};
  ComposeLayers(scene, {&whole, 1}, drawing);
  if (checks.snow)
    snow_.DrawSnow(scene, random_, pictures_);
  if (checks.countdown_show) {
    countdown_.DrawCountdown(scene, kBadgeX, kBadgeY, checks.countdown, clock, pictures_);
  }
}

CountdownLongDates Scene::Start(const LocalDateTime& now, const LongDateFormatter& long_date) {
  snow_.SizeFlakeArrays();
  PrepareKeptLayers();
  return countdown_.UpdateCountdownDates(now, long_date);
}

void Scene::PrepareKeptLayers() {
  // What the next tick will draw, found on copies: the cycle and the generator move on only
  // when the tick comes. Should anything draw from the generator before then, that tick finds a
  // drawing of its own and composes what differs, as any tick does.
  DayCycle cycle = cycle_;
  Random random = random_;
  if (kept_layers_.width() != kSceneWidth || kept_layers_.height() != kSceneHeight) {
    kept_layers_ = Bitmap(kSceneWidth, kSceneHeight);
    kept_layers_.Fill(255, 255, 255, 255);
    kept_drawing_.reset();
  }
  UpdateKeptLayers(cycle.Advance(random));
}

void Scene::ForgetKeptLayers() {
  kept_drawing_.reset();
  scene_build_ = 0;
}

const std::vector<PixelRect>& Scene::AreasAboveDayView(int width, int height) {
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

const Picture* Scene::SpritePicture(const CycleDrawing& drawing) const {
  return drawing.sprite ? pictures_.FindPicture(drawing.sprite->name) : nullptr;
}

PixelRect Scene::SpriteRect(const CycleDrawing& drawing, const Picture* sprite) {
  if (sprite == nullptr)
    return {};
  return {drawing.sprite->x, drawing.sprite->y, sprite->width(), sprite->height()};
}

const std::vector<PixelRect>& Scene::FrameChange(const Picture& from, const Picture& to) {
  for (const FrameChangeSpans& known : frame_changes_) {
    if (known.from == &from && known.to == &to)
      return known.spans;
  }
  std::vector<PixelRect> spans;
  // A few rows at a time, from the first to the last differing pixel among them: fewer and
  // longer stretches to compose, at the cost of a few pixels that did not change.
  constexpr int kRowsASpan = 4;
  const ConstBitmapView a = from.pixels;
  const ConstBitmapView b = to.pixels;
  for (int top = 0; top < a.height(); top += kRowsASpan) {
    const int bottom = std::min(top + kRowsASpan, a.height());
    int left = a.width();
    int right = 0;
    for (int y = top; y < bottom; ++y) {
      const std::uint8_t* row_a = a.row(y).data();
      const std::uint8_t* row_b = b.row(y).data();
      for (int x = 0; x < a.width(); ++x) {
        if (std::memcmp(row_a + 4 * x, row_b + 4 * x, 4) != 0) {
          left = std::min(left, x);
          right = std::max(right, x + 1);
        }
      }
    }
    if (left < right)
      spans.push_back({left, top, right - left, bottom - top});
  }
  frame_changes_.push_back({&from, &to, std::move(spans)});
  return frame_changes_.back().spans;
}

void Scene::UpdateKeptLayers(const CycleDrawing& drawing) {
  recomposed_.clear();
  const PixelRect whole{0, 0, kept_layers_.width(), kept_layers_.height()};
  const auto& areas = AreasAboveDayView(whole.width, whole.height);
  // The night view lies over everything; sky and clouds only show above the day view; a sprite
  // changes no more than where it was and where it is.
  if (!kept_drawing_ || kept_drawing_->night_opacity != drawing.night_opacity) {
    recomposed_.push_back(whole);
  } else if (kept_drawing_->sky_y != drawing.sky_y ||
             kept_drawing_->cloud_opacity != drawing.cloud_opacity) {
    recomposed_ = areas;
  } else if (kept_drawing_->sprite != drawing.sprite) {
    const Picture* const from = SpritePicture(*kept_drawing_);
    const Picture* const to = SpritePicture(drawing);
    const PixelRect was = SpriteRect(*kept_drawing_, from);
    const PixelRect is = SpriteRect(drawing, to);
    const auto add = [&](const PixelRect& changed) {
      for (const PixelRect& area : areas) {
        const PixelRect part = Intersection(changed, area);
        if (!part.empty())
          recomposed_.push_back(part);
      }
    };
    if (!was.empty() && was == is) {
      // The next frame in the same place: four ticks in five. Every other layer is as it was, so
      // only the pixels where the two frames differ can change.
      for (const PixelRect& span : FrameChange(*from, *to))
        add({span.x + is.x, span.y + is.y, span.width, span.height});
    } else {
      // A sprite steps a pixel at a time, so the two nearly always overlap: one rectangle then.
      const bool apart = Intersection(was, is).empty();
      add(apart ? was : BoundingRect(was, is));
      if (apart)
        add(is);
    }
  }
  ComposeLayers(kept_layers_.view(), recomposed_, drawing);
  kept_drawing_ = drawing;
}

void Scene::UpdateScene(BitmapView scene, std::uint64_t surface_build, const CycleDrawing& drawing,
                        const TickChecks& checks, const Clock& clock) {
  if (kept_layers_.width() != scene.width() || kept_layers_.height() != scene.height()) {
    // Fourth bytes 255 from the start; no layer ever lowers them.
    kept_layers_ = Bitmap(scene.width(), scene.height());
    kept_layers_.Fill(255, 255, 255, 255);
    kept_drawing_.reset();
  }
  UpdateKeptLayers(drawing);

  // The scene shows the kept layers again wherever they changed or the last tick drew over
  // them, and the damage adds where this tick draws. Both go in bands of whole rows: long
  // copies that the caches stream, where each flake on its own would be a miss.
  const PixelRect whole{0, 0, scene.width(), scene.height()};
  bands_source_.clear();
  if (scene_build_ != surface_build) {
    // A rebuilt surface holds the frame picture where the scene goes.
    bands_source_.push_back(whole);
    scene_build_ = surface_build;
  } else {
    bands_source_.insert(bands_source_.end(), recomposed_.begin(), recomposed_.end());
    bands_source_.insert(bands_source_.end(), drawn_over_.begin(), drawn_over_.end());
  }
  const std::vector<PixelRect> restored = DamageBands(bands_source_, whole.width, whole.height);
  for (const PixelRect& band : restored)
    CopyPixels(SubView(scene, band), SubView(kept_layers_.view(), band));

  drawn_bands_.Reset(whole.width, whole.height);
  if (checks.snow)
    snow_.DrawSnow(scene, random_, pictures_, &drawn_bands_);
  if (checks.countdown_show) {
    drawn_bands_.Add(
        countdown_.DrawCountdown(scene, kBadgeX, kBadgeY, checks.countdown, clock, pictures_));
  }
  drawn_over_ = drawn_bands_.Bands();

  bands_source_.assign(restored.begin(), restored.end());
  bands_source_.insert(bands_source_.end(), drawn_over_.begin(), drawn_over_.end());
  for (const PixelRect& band : DamageBands(bands_source_, whole.width, whole.height)) {
    damage_.Add({band.x + kSceneInset, band.y + kSceneInset, band.width, band.height});
  }
}

void Scene::AdvanceTick(const TickChecks& checks, bool hold_cycle) {
  // The kept layers and what the last visible tick drew over them stay as they are: the next
  // visible tick compares with them and redraws what differs, as after a covered stretch.
  HeldOrNextDrawing(hold_cycle);
  if (checks.snow)
    snow_.MoveSnow(random_, pictures_);
}

void Scene::RenderFrame(WindowSurface& surface, WindowHost& host, const TickChecks& checks,
                        const Clock& clock, bool hold_cycle) {
  if (surface.window_buffer() == nullptr)
    return;
  const bool visible = host.SceneVisible();
  const CycleDrawing drawing = HeldOrNextDrawing(hold_cycle);

  Bitmap* window_buffer = surface.window_buffer();
  const int width = window_buffer->width() - 2 * kSceneInset;
  const int height = window_buffer->height() - 2 * kSceneInset;
  damage_.Clear();
  if (visible && width > 0 && height > 0) {
    surface.AwaitReaders();
    const BitmapView scene(window_buffer->pixel(kSceneInset, kSceneInset), width, height,
                           window_buffer->stride());
    UpdateScene(scene, surface.builds(), drawing, checks, clock);
  }

  if (!host.Present(surface.window_buffer()->view(), surface.constant_alpha(), damage_,
                    PresentKind::kTick)) {
    //: A frame could not be put on the screen. UpdateLayeredWindow is the name of the Windows
    //: call that puts it; the program goes on.
    host.ShowFailure(Translate("Window", "UpdateLayeredWindow error"));
  }
}

}  // namespace frostlume
