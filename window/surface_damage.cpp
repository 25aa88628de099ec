/*
 * Reduces damage to a short list of rectangles that do not overlap, though they may also cover
 * unchanged pixels. DamageBandBuilder clips each added rectangle and widens the bounds of every
 * strip of rows it crosses, and Bands turns those bounds into rectangles. Until Reset gives a
 * size, Add drops everything.
 */
#include "window/surface_damage.h"

#include <algorithm>
#include <limits>

namespace frostlume {

void DamageBandBuilder::Reset(int width, int height) {
  width_ = width;
  height_ = height;
  // Empty bounds: any rectangle added widens them.
  bands_.assign(static_cast<std::size_t>((height + kDamageBandRows - 1) / kDamageBandRows),
                {std::numeric_limits<int>::max(), std::numeric_limits<int>::max(),
                 std::numeric_limits<int>::min(), std::numeric_limits<int>::min()});
}

void DamageBandBuilder::Add(const PixelRect& rect) {
  const int left = std::max(rect.x, 0);
  const int right = std::min(rect.right(), width_);
  const int top = std::max(rect.y, 0);
  const int bottom = std::min(rect.bottom(), height_);
  if (left >= right || top >= bottom)
    return;
  for (int band = top / kDamageBandRows; band * kDamageBandRows < bottom; ++band) {
    Bounds& b = bands_[static_cast<std::size_t>(band)];
    b.left = std::min(b.left, left);
    b.right = std::max(b.right, right);
    // The rows are cut at the strip's edges: rows 10 up to 40 become 10 to 16, 16 to 32 and 32 to
    // 40, which meet exactly, so Bands can join them again.
    b.top = std::min(b.top, std::max(top, band * kDamageBandRows));
    b.bottom = std::max(b.bottom, std::min(bottom, (band + 1) * kDamageBandRows));
  }
}

std::vector<PixelRect> DamageBandBuilder::Bands() const {
  // Neighbouring bands that span the same columns go as one rectangle: a damage all over the
  // surface, as heavy snow makes it, takes a single request.
  std::vector<PixelRect> merged;
  for (const Bounds& b : bands_) {
    // An untouched strip still has the largest int as left and the smallest as right; subtracting
    // them below would overflow.
    if (b.left >= b.right)
      continue;
    const PixelRect band{b.left, b.top, b.right - b.left, b.bottom - b.top};
    // Equal columns are not enough: if one strip's damage ends at row 12 and the next begins at
    // 16, they stay apart.
    if (!merged.empty() && merged.back().x == band.x && merged.back().width == band.width &&
        merged.back().bottom() == band.y) {
      merged.back().height += band.height;
    } else {
      merged.push_back(band);
    }
  }
  return merged;
}

std::vector<PixelRect> DamageBands(std::span<const PixelRect> rects, int width, int height) {
  DamageBandBuilder bands;
  bands.Reset(width, height);
  for (const PixelRect& rect : rects)
    bands.Add(rect);
  return bands.Bands();
}

std::vector<PixelRect> DamageBands(const SurfaceDamage& damage, int width, int height) {
  if (damage.whole)
    return {{0, 0, width, height}};
  return DamageBands(damage.rects, width, height);
}

}  // namespace frostlume
