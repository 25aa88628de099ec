/*
 * Turns a set of pixels into a list of rectangles by way of a scratch mask. PixelsWhereAlpha fills
 * the mask from the surface's alpha bytes, UniteWith by painting rectangles into it, and both hand
 * it to BandsOfMask, which reads the rectangles off. Because the mask sits in between, overlapping
 * input comes out as disjoint rectangles, ordered from top to bottom and then left to right.
 */
#include "window/pixel_region.h"

#include <algorithm>
#include <utility>

namespace frostlume {
namespace {

using Span = std::pair<int, int>;  // first column, one past the last
// One byte a pixel, set where the pixel belongs to the region.
using Mask = std::vector<std::uint8_t>;

// Row by row, the runs of set pixels; consecutive rows with equal runs become one band.
std::vector<PixelRect> BandsOfMask(const Mask& mask, int width, int height) {
  std::vector<PixelRect> bands;
  std::vector<Span> previous;
  std::vector<Span> spans;
  int band_top = 0;
  const auto close_band = [&](int end_row) {
    for (const Span& span : previous) {
      bands.push_back({span.first, band_top, span.second - span.first, end_row - band_top});
    }
  };
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = mask.data() + static_cast<std::size_t>(y) * width;
    spans.clear();
    for (int x = 0; x < width;) {
      if (row[x] == 0) {
        ++x;
        continue;
      }
      const int start = x;
      while (x < width && row[x] != 0)
        ++x;
      spans.emplace_back(start, x);
    }
    // previous holds the runs of the band still open. Rows 0110, 0110, 1111 open a band at row 0,
    // which row 2 closes as {1, 0, 2, 2}. Blank rows form a band without spans, so closing it adds
    // nothing.
    if (spans != previous) {
      close_band(y);
      std::swap(previous, spans);
      band_top = y;
    }
  }
  // No differing row follows the last band, so it is closed here; in the example above it gives
  // {0, 2, 4, 1}.
  close_band(height);
  return bands;
}

}  // namespace

std::vector<PixelRect> PixelsWhereAlpha(ConstBitmapView surface,
                                        const std::function<bool(std::uint8_t)>& keep) {
  // keep asked once for each alpha value rather than once for each pixel.
  std::uint8_t kept[256];
  for (int alpha = 0; alpha < 256; ++alpha)
    kept[alpha] = keep(static_cast<std::uint8_t>(alpha)) ? 1 : 0;
  const int width = surface.width();
  const int height = surface.height();
  Mask mask(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* pixel = surface.row(y).data();
    std::uint8_t* row = mask.data() + static_cast<std::size_t>(y) * width;
    for (int x = 0; x < width; ++x, pixel += kBytesPerPixel)
      row[x] = kept[pixel[kAlpha]];
  }
  return BandsOfMask(mask, width, height);
}

std::vector<PixelRect> UniteWith(const std::vector<PixelRect>& region, const PixelRect& extra,
                                 int width, int height) {
  Mask mask(static_cast<std::size_t>(width) * height);
  const auto paint = [&](const PixelRect& rect) {
    const int left = std::max(rect.x, 0);
    const int right = std::min(rect.x + rect.width, width);
    // A rectangle wholly beside the surface would otherwise give std::fill a reversed range.
    if (left >= right)
      return;
    for (int y = std::max(rect.y, 0); y < std::min(rect.y + rect.height, height); ++y) {
      std::uint8_t* row = mask.data() + static_cast<std::size_t>(y) * width;
      std::fill(row + left, row + right, std::uint8_t{1});
    }
  };
  for (const PixelRect& rect : region)
    paint(rect);
  paint(extra);
  return BandsOfMask(mask, width, height);
}

}  // namespace frostlume
