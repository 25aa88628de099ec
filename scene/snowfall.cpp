#include "scene/snowfall.h"

#include <algorithm>

#include "pictures/draw_picture.h"
#include "scene/rounding.h"

namespace frostlume {
namespace {

// A speed k / 10 + offset with k = Random(range), written as one division of integers
// (k * scale + shift) / divisor so that it is the nearest double to the decimal value, as the
// same sum carried in extended precision and stored as a double would be.
struct SpeedRule {
  std::int32_t range;
  std::int32_t scale;
  std::int32_t shift;
  double divisor;
  double Draw(Random& random) const { return (random(range) * scale + shift) / divisor; }
};

struct Layer {
  std::string_view sprite[2];  // for Kind 1 and 2
  bool drifts;                 // near flakes fall straight down: DX is never set
  SpeedRule dx;
  SpeedRule first_dy;
  SpeedRule later_dy;
};

// The far layer's first fall is slower than its later ones; the other layers use one rule.
// Far: DX = k/10 - 0.75, first DY = k/10 + 0.5, later DY = k/10 + 0.8.
constexpr Layer kFar = {{"Snow1", "Snow2"}, true, {15, 2, -15, 20}, {3, 1, 5, 10}, {3, 1, 8, 10}};
// Middle: DX = k/10 - 0.5, DY = k/10 + 1.5.
constexpr Layer kMid = {{"Snow3", "Snow4"}, true, {20, 1, -5, 10}, {6, 1, 15, 10}, {6, 1, 15, 10}};
// Near: no drift, DY = k/10 + 2.5.
constexpr Layer kNear = {{"Snow5", "Snow6"}, false, {1, 0, 0, 1}, {6, 1, 25, 10}, {6, 1, 25, 10}};

void DrawLayer(const Layer& layer, std::vector<Flake>& flakes, std::int32_t count,
               std::string_view& sprite_name, BitmapView dest, Random& random,
               const PictureStore& pictures, PixelStamp stamps[2], DamageBandBuilder* drawn) {
  count = std::clamp<std::int32_t>(count, 0, static_cast<std::int32_t>(flakes.size()));
  if (count == 0)
    return;
  // The layer's two sprites are looked up once per drawing, not once per flake.
  for (int kind = 0; kind < 2; ++kind) {
    const Picture* sprite = pictures.FindPicture(layer.sprite[kind]);
    if (stamps[kind].picture() != sprite)
      stamps[kind] = PixelStamp(*sprite);
  }
  const bool drawing = !dest.empty();  // moving alone, for ticks nobody sees
  for (std::int32_t i = 0; i < count; ++i) {
    Flake& flake = flakes[i];
    // The random numbers are drawn in exactly this order: column, row, kind, then speeds.
    if (flake.Kind == 0) {
      flake.X = random(kSnowFieldColumns);
      flake.Y = random(static_cast<std::int32_t>(kSnowFieldRows));
      flake.Kind = random(2) + 1;
      if (layer.drifts)
        flake.DX = layer.dx.Draw(random);
      flake.DY = layer.first_dy.Draw(random);
    }
    if (!(flake.Y < kSnowFieldRows)) {
      flake.X = random(kSnowFieldColumns);
      flake.Y = 0.0;
      flake.Kind = random(2) + 1;
      if (layer.drifts)
        flake.DX = layer.dx.Draw(random);
      flake.DY = layer.later_dy.Draw(random);
    }
    sprite_name = layer.sprite[flake.Kind - 1];
    if (drawing) {
      PixelStamp& stamp = stamps[flake.Kind - 1];
      const Picture& sprite = *stamp.picture();
      const int x = RoundHalfEven(flake.X);
      const int y = RoundHalfEven(flake.Y);
      stamp.Draw(dest, x, y);
      if (drawn != nullptr)
        drawn->Add({x, y, sprite.width(), sprite.height()});  // clipped to dest there
    }
    flake.Y += flake.DY;
    flake.X += flake.DX;
  }
}

}  // namespace

void Snowfall::SizeFlakeArrays() {
  FarFlakes.assign(static_cast<std::size_t>(FarFlakeCount), Flake{});
  MidFlakes.assign(static_cast<std::size_t>(MidFlakeCount) + 100, Flake{});
  NearFlakes.assign(static_cast<std::size_t>(NearFlakeCount) + 10, Flake{});
}

void Snowfall::DrawSnow(BitmapView dest, Random& random, const PictureStore& pictures,
                        DamageBandBuilder* drawn) {
  DrawLayer(kFar, FarFlakes, FarFlakeCount, FlakeSpriteName, dest, random, pictures, &stamps_[0],
            drawn);
  DrawLayer(kMid, MidFlakes, MidFlakeCount, FlakeSpriteName, dest, random, pictures, &stamps_[2],
            drawn);
  DrawLayer(kNear, NearFlakes, NearFlakeCount, FlakeSpriteName, dest, random, pictures, &stamps_[4],
            drawn);
}

void Snowfall::MoveSnow(Random& random, const PictureStore& pictures) {
  DrawSnow(BitmapView(), random, pictures);
}

void Snowfall::CountSnowTick(Random& random) {
  if (SnowPause > 0) {
    --SnowPause;
    return;
  }
  if (FlakeTarget == FarFlakeCount) {
    FlakeTarget = random(500);
    if (random(4) == 0) {
      FlakeTarget = 0;
      SnowPause = random(500) + 50;
    }
  }
  if (FarFlakeCount > FlakeTarget) {
    --FarFlakeCount;
  } else {
    ++FarFlakeCount;
  }
  MidFlakeCount = FarFlakeCount / 2;
  NearFlakeCount = FarFlakeCount / 16;
}

}  // namespace frostlume
