// Three layers of snow whose number of live flakes drifts at random.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "pictures/bitmap.h"
#include "pictures/draw_picture.h"
#include "pictures/picture_store.h"
#include "scene/random.h"
#include "window/surface_damage.h"

namespace frostlume {

struct Flake {
  std::int32_t Kind = 0;  // 0: never spawned; 1 or 2: which of the layer's two sprites
  double X = 0.0;         // column of the sprite's top-left corner
  double Y = 0.0;         // row of the sprite's top-left corner
  double DX = 0.0;        // move per drawn tick, positive to the right
  double DY = 0.0;        // move per drawn tick, positive downward
};

// A flake is spawned at a column 0..414 and respawned at the top once its row reaches 310, so the
// snow field reaches beyond the 400x267 scene on the right and below; flakes there are clipped.
inline constexpr int kSnowFieldColumns = 415;
inline constexpr double kSnowFieldRows = 310.0;

class Snowfall {
 public:
  // Sizes the arrays once, when the window is first shown: the live counts then give 500, 300 and
  // 40 zero-filled records. Nothing resizes them afterwards.
  void SizeFlakeArrays();

  // Draws and then moves the live flakes of the far, middle and near layers, in that order. When
  // drawn is given, the rectangle of dest each flake covers is added to it.
  void DrawSnow(BitmapView dest, Random& random, const PictureStore& pictures,
                DamageBandBuilder* drawn = nullptr);

  // Moves the live flakes exactly as DrawSnow does, drawing nothing.
  void MoveSnow(Random& random, const PictureStore& pictures);

  // Every 200 ms: walks FarFlakeCount one step toward FlakeTarget, draws a new target on
  // arrival (one time in four 0, after a pause), and derives the other two counts.
  void CountSnowTick(Random& random);

  // The snow switch's stored mirror, filled by the settings and by the menu item.
  bool SnowOn = true;

  std::vector<Flake> FarFlakes;
  std::vector<Flake> MidFlakes;
  std::vector<Flake> NearFlakes;
  std::int32_t FarFlakeCount = 500;
  std::int32_t MidFlakeCount = 200;
  std::int32_t NearFlakeCount = 30;
  std::int32_t FlakeTarget = 0;
  std::int32_t SnowPause = 0;
  std::string_view FlakeSpriteName;  // the sprite of the flake being drawn

 private:
  // The six flake sprites as stamps, far layer first: made on first use.
  std::array<PixelStamp, 6> stamps_;
};

}  // namespace frostlume
