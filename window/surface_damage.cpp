#include "window/surface_damage.h"

namespace frostlume {

std::vector<PixelRect> DamageBands(std::span<const PixelRect> rects, int width, int height) {
  constexpr int band_rows = kDamageBandRows;
  const PixelRect surface{0, 0, width, height};
  std::vector<PixelRect> bands((height + band_rows - 1) / band_rows);
  for (const PixelRect& damaged : rects) {
    const PixelRect rect = Intersection(damaged, surface);
    if (rect.empty())
      continue;
    for (int band = rect.y / band_rows; band * band_rows < rect.bottom(); ++band) {
      const PixelRect in_band = Intersection(rect, {0, band * band_rows, width, band_rows});
      bands[static_cast<std::size_t>(band)] =
          BoundingRect(bands[static_cast<std::size_t>(band)], in_band);
    }
  }
  // Neighbouring bands that span the same columns go as one rectangle: a damage all over the
  // surface, as heavy snow makes it, takes a single request.
  std::vector<PixelRect> merged;
  for (const PixelRect& band : bands) {
    if (band.empty())
      continue;
    if (!merged.empty() && merged.back().x == band.x && merged.back().width == band.width &&
        merged.back().bottom() == band.y) {
      merged.back().height += band.height;
    } else {
      merged.push_back(band);
    }
  }
  return merged;
}

std::vector<PixelRect> DamageBands(const SurfaceDamage& damage, int width, int height) {
  if (damage.whole)
    return {{0, 0, width, height}};
  return DamageBands(damage.rects, width, height);
}

}  // namespace frostlume
