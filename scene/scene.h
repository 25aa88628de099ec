// One animation tick: the day cycle advanced, the scene composed and the window presented.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "countdown/countdown.h"
#include "pictures/bitmap.h"
#include "pictures/catalogue.h"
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
inline constexpr int kSceneWidth = kFramePictureWidth - 2 * kSceneInset;
inline constexpr int kSceneHeight = kFramePictureHeight - 2 * kSceneInset;

class Scene {
 public:
  Scene(const PictureStore& pictures, Random& random);

  // One tick. While the window is covered at its probe point the cycle still advances but
  // nothing is drawn, and the surface is presented with the last visible tick's scene. A tick
  // that finds no WindowBuffer (a rebuild is waiting on its failure message) does nothing.
  //
  // A visible tick redraws only what changed: the layers beneath the snow are kept from the
  // last visible tick and composed again only where this tick's sky, sprite, clouds or night
  // differ; the snow and the badge are wiped from the window with the kept layers and drawn
  // anew. The present is told exactly which pixels changed.
  //
  // With hold_cycle, the tick shows the cycle's last tick again instead of running the next (the
  // snow and the badge go on as in any tick): for a cycle that waits for the clock. Before the
  // cycle has run a tick it runs one all the same.
  void RenderFrame(WindowSurface& surface, WindowHost& host, const TickChecks& checks,
                   const Clock& clock, bool hold_cycle = false);

  // The scene's part of the start: the flake arrays sized, the layers beneath the snow composed
  // for the first tick, and the countdown's three dates fixed from `now`. Returns them as long
  // dates for the countdown items' captions.
  CountdownLongDates Start(const LocalDateTime& now, const LongDateFormatter& long_date);

  // The snow timer's tick, every 200 ms: the number of live flakes drifts.
  void CountSnow() { snow_.CountSnowTick(random_); }

  // The snow switch's stored mirror of pmiSnow.
  void SetSnowOn(bool on) { snow_.SnowOn = on; }

  // Advances the day cycle alone and returns what its next tick draws, for composing a scene
  // outside of a tick.
  CycleDrawing AdvanceCycle() { return StepCycle(); }

  // Whether the cycle has run a tick since the start.
  bool CycleStarted() const { return last_drawing_.has_value(); }

  // Changes the state exactly as a visible RenderFrame does (the cycle advances, the snow moves
  // when it is on), and draws and presents nothing: for ticks that nobody sees, such as those
  // before the one an offline render writes.
  // With hold_cycle, the cycle stays, as in RenderFrame.
  void AdvanceTick(const TickChecks& checks, bool hold_cycle = false);

  // Composes a whole visible scene for `drawing` into scene (which starts white): sky, stars,
  // sprite, clouds, day view, night view, snow and badge.
  void ComposeScene(BitmapView scene, const CycleDrawing& drawing, const TickChecks& checks,
                    const Clock& clock);

  // Drops the kept layers: the next visible tick composes and copies the whole scene again.
  void ForgetKeptLayers();

  const DayCycle& cycle() const { return cycle_; }
  const Snowfall& snow() const { return snow_; }
  const Countdown& countdown() const { return countdown_; }
  // The live flake counts, as the snow timer would have brought them (for runs that start from
  // a given density).
  // (Not named far and near: windows.h makes those words macros, and the shells include both.)
  void SetLiveFlakes(std::int32_t far_count, std::int32_t mid_count, std::int32_t near_count) {
    snow_.FarFlakeCount = far_count;
    snow_.MidFlakeCount = mid_count;
    snow_.NearFlakeCount = near_count;
  }

  Random& random() { return random_; }
  const PictureStore& pictures() const { return pictures_; }

 private:
  // The cycle's next tick, remembered for a tick that holds the cycle.
  CycleDrawing StepCycle() {
    last_drawing_ = cycle_.Advance(random_);
    return *last_drawing_;
  }
  // The drawing of the cycle's tick that ran last, or of the next one when hold_cycle finds
  // none.
  CycleDrawing HeldOrNextDrawing(bool hold_cycle) {
    return hold_cycle && last_drawing_ ? *last_drawing_ : StepCycle();
  }

  // Composes the layers beneath the snow (sky, stars, sprite, clouds, day view, night view) for
  // drawing into each of the parts of scene, whose fourth bytes are 255 there.
  void ComposeLayers(BitmapView scene, std::span<const PixelRect> parts,
                     const CycleDrawing& drawing);
  struct LayerPictures {
    const Picture& sky;
    const Picture& stars;
    const Picture* sprite;  // none between sunset and moonrise
    const Picture& clouds;
    const Picture& day;
    const Picture& night;
  };
  void ComposeLayerRows(BitmapView scene, const PixelRect& part, const CycleDrawing& drawing,
                        const LayerPictures& pictures);

  // Allocates the kept layers and composes them for the first tick's drawing, so that the first
  // tick costs no more than any other.
  void PrepareKeptLayers();

  // Brings kept_layers_ up to drawing, and lists in recomposed_ the parts that changed.
  void UpdateKeptLayers(const CycleDrawing& drawing);

  // Brings the scene area of a surface up to this tick and records in damage_ what changed.
  void UpdateScene(BitmapView scene, std::uint64_t surface_build, const CycleDrawing& drawing,
                   const TickChecks& checks, const Clock& clock);

  // The picture of drawing's sprite, and where it lies; null and empty when there is none.
  const Picture* SpritePicture(const CycleDrawing& drawing) const;
  static PixelRect SpriteRect(const CycleDrawing& drawing, const Picture* sprite);

  // Where two frames of a sprite, of one size, differ: spans of rows in the frames' own
  // coordinates, which hold every pixel that is not the same in both. Worked out once a pair.
  const std::vector<PixelRect>& FrameChange(const Picture& from, const Picture& to);
  struct FrameChangeSpans {
    const Picture* from;
    const Picture* to;
    std::vector<PixelRect> spans;
  };
  std::vector<FrameChangeSpans> frame_changes_;

  // The parts of a scene of that size where the day view is not opaque: bands of whole rows, or
  // the ends of rows the day view covers. Worked out once.
  const std::vector<PixelRect>& AreasAboveDayView(int width, int height);
  std::vector<PixelRect> areas_above_day_;
  int areas_width_ = -1;
  int areas_height_ = -1;

  const PictureStore& pictures_;
  Random& random_;
  DayCycle cycle_;
  std::optional<CycleDrawing> last_drawing_;  // what the cycle's last tick drew; none before it
  Snowfall snow_;
  Countdown countdown_;

  // The layers beneath the snow and the badge as the last visible tick composed them.
  Bitmap kept_layers_;
  std::optional<CycleDrawing> kept_drawing_;  // what kept_layers_ shows; none when not valid
  std::vector<PixelRect> recomposed_;         // the parts of kept_layers_ this tick composed
  // Where the last visible tick drew snow and badge over the layers in the window, in bands.
  std::vector<PixelRect> drawn_over_;
  DamageBandBuilder drawn_bands_;
  // The surface build whose scene area shows kept_layers_ plus drawn_over_; 0 for none.
  std::uint64_t scene_build_ = 0;
  std::vector<PixelRect> bands_source_;  // the rectangles whose bands are copied or sent
  SurfaceDamage damage_;
};

}  // namespace frostlume
