// What a tick changed in the window surface, and how it travels to the window.
#pragma once

#include <span>
#include <vector>

#include "pictures/bitmap.h"

namespace frostlume {

// What changed in a surface since it was last presented: everything, or the pixels inside
// rects (which may overlap). Nothing at all when not whole and rects is empty.
struct SurfaceDamage {
  bool whole = true;
  std::vector<PixelRect> rects;

  static SurfaceDamage Whole() { return {}; }
  bool none() const { return !whole && rects.empty(); }
  void Clear() {
    whole = false;
    rects.clear();
  }
  void Add(const PixelRect& rect) {
    if (!whole && !rect.empty())
      rects.push_back(rect);
  }
};

// Damage is copied and sent in bands of this many rows: one rectangle per band that it touches,
// from the leftmost to the rightmost damaged column there, and neighbouring bands of the same
// columns joined. Scattered snowflakes then cost a few long row copies and requests, not
// hundreds of short ones into memory the caches have lost.
inline constexpr int kDamageBandRows = 16;

// The bands of rects within a surface of width x height.
std::vector<PixelRect> DamageBands(std::span<const PixelRect> rects, int width, int height);

// The bands of rectangles added one at a time: for a tick's snowflakes, hundreds of them, that
// would otherwise be listed first and banded afterwards.
class DamageBandBuilder {
 public:
  // Starts again, empty, for a surface of width x height.
  void Reset(int width, int height);
  void Add(const PixelRect& rect);
  // DamageBands of every rectangle added since Reset.
  std::vector<PixelRect> Bands() const;

 private:
  struct Bounds {
    int left, top, right, bottom;
  };
  int width_ = 0;
  int height_ = 0;
  std::vector<Bounds> bands_;
};

// The same for a damage; the whole surface when the damage is whole.
std::vector<PixelRect> DamageBands(const SurfaceDamage& damage, int width, int height);

}  // namespace frostlume
