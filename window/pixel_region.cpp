#include "window/pixel_region.h"

#include <algorithm>
#include <utility>

namespace frostlume {
namespace {

using Span = std::pair<int, int>;  // first column, one past the last

// Row by row, the runs of set pixels; consecutive rows with equal runs become one band.
std::vector<PixelRect> BandsOfMask(const std::vector<bool>& mask, int width, int height) {
  std::vector<PixelRect> bands;
  std::vector<Span> previous;
  int band_top = 0;
  const auto close_band = [&](int end_row) {
    for (const Span& span : previous) {
      bands.push_back({span.first, band_top, span.second - span.first, end_row - band_top});
    }
  };
  for (int y = 0; y < height; ++y) {
    std::vector<Span> spans;
    for (int x = 0; x < width;) {
      if (!mask[static_cast<std::size_t>(y) * width + x]) {
        ++x;
        continue;
      }
      const int start = x;
      while (x < width && mask[static_cast<std::size_t>(y) * width + x])
        ++x;
      spans.emplace_back(start, x);
    }
    if (spans != previous) {
      close_band(y);
      previous = std::move(spans);
      band_top = y;
    }
  }
  close_band(height);
  return bands;
}

}  // namespace

std::vector<PixelRect> PixelsWhereAlpha(ConstBitmapView surface,
                                        const std::function<bool(std::uint8_t)>& keep) {
  const int width = surface.width();
  const int height = surface.height();
  std::vector<bool> mask(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* pixel = surface.row(y).data();
    for (int x = 0; x < width; ++x, pixel += kBytesPerPixel) {
      mask[static_cast<std::size_t>(y) * width + x] = keep(pixel[kAlpha]);
    }
  }
  return BandsOfMask(mask, width, height);
}

std::vector<PixelRect> UniteWith(const std::vector<PixelRect>& region, const PixelRect& extra,
                                 int width, int height) {
  std::vector<bool> mask(static_cast<std::size_t>(width) * height);
  const auto paint = [&](const PixelRect& rect) {
    for (int y = std::max(rect.y, 0); y < std::min(rect.y + rect.height, height); ++y) {
      for (int x = std::max(rect.x, 0); x < std::min(rect.x + rect.width, width); ++x) {
        mask[static_cast<std::size_t>(y) * width + x] = true;
      }
    }
  };
  for (const PixelRect& rect : region)
    paint(rect);
  paint(extra);
  return BandsOfMask(mask, width, height);
}

}  // namespace frostlume
