// What a tick changed in the window surface, and how it travels to the window.
#pragma once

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

// The rectangles a damage is put in: one per band of band_rows rows that it touches, from the
// leftmost to the rightmost damaged column there, within a surface of width x height. Scattered
// snowflakes would otherwise take a request each.
std::vector<PixelRect> DamageBands(const SurfaceDamage& damage, int width, int height,
                                   int band_rows);

}  // namespace frostlume
