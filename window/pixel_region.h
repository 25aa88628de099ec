// Regions of a surface given as rectangles of whole pixels, for the window system's shapes.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "pictures/bitmap.h"

namespace frostlume {

struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  bool Contains(int px, int py) const {
    return px >= x && px < x + width && py >= y && py < y + height;
  }
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// The pixels of surface whose alpha byte satisfies keep, as bands: each band is a run of rows
// with the same horizontal spans, one rectangle per span. Rows that look alike (a shadow's
// straight edges) collapse into one band, so a frame picture gives a few dozen rectangles.
std::vector<PixelRect> PixelsWhereAlpha(ConstBitmapView surface,
                                        const std::function<bool(std::uint8_t)>& keep);

// The region of rectangles together with extra, as bands again.
std::vector<PixelRect> UniteWith(const std::vector<PixelRect>& region, const PixelRect& extra,
                                 int width, int height);

}  // namespace frostlume
