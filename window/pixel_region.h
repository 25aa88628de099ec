// Regions of a surface given as rectangles of whole pixels, for the window system's shapes.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "pictures/bitmap.h"

namespace frostlume {

// The pixels of surface whose alpha byte satisfies keep, as bands: each band is a run of rows
// with the same horizontal spans, one rectangle per span. Rows that look alike (a shadow's
// straight edges) collapse into one band, so a frame picture gives a few dozen rectangles.
std::vector<PixelRect> PixelsWhereAlpha(ConstBitmapView surface,
                                        const std::function<bool(std::uint8_t)>& keep);

// The region of rectangles together with extra, as bands again.
std::vector<PixelRect> UniteWith(const std::vector<PixelRect>& region, const PixelRect& extra,
                                 int width, int height);

}  // namespace frostlume
