#include "pictures/bitmap.h"

#include <algorithm>
#include <cstring>

namespace frostlume {

void Bitmap::Fill(std::uint8_t blue, std::uint8_t green, std::uint8_t red, std::uint8_t alpha) {
  FillPixels(view(), blue, green, red, alpha);
}

void FillPixels(BitmapView pixels, std::uint8_t blue, std::uint8_t green, std::uint8_t red,
                std::uint8_t alpha) {
  std::uint8_t bytes[kBytesPerPixel];
  bytes[kBlue] = blue;
  bytes[kGreen] = green;
  bytes[kRed] = red;
  bytes[kAlpha] = alpha;
  for (int y = 0; y < pixels.height(); ++y) {
    std::uint8_t* row = pixels.row(y).data();
    for (int x = 0; x < pixels.width(); ++x)
      std::memcpy(row + 4 * x, bytes, sizeof bytes);
  }
}

PixelRect Intersection(const PixelRect& a, const PixelRect& b) {
  const int left = std::max(a.x, b.x);
  const int top = std::max(a.y, b.y);
  const int right = std::min(a.right(), b.right());
  const int bottom = std::min(a.bottom(), b.bottom());
  if (right <= left || bottom <= top)
    return {};
  return {left, top, right - left, bottom - top};
}

PixelRect BoundingRect(const PixelRect& a, const PixelRect& b) {
  if (a.empty())
    return b;
  if (b.empty())
    return a;
  const int left = std::min(a.x, b.x);
  const int top = std::min(a.y, b.y);
  return {left, top, std::max(a.right(), b.right()) - left, std::max(a.bottom(), b.bottom()) - top};
}

void CopyPixels(BitmapView target, ConstBitmapView source) {
  assert(target.width() == source.width() && target.height() == source.height());
  const auto row_bytes = static_cast<std::size_t>(source.width()) * kBytesPerPixel;
  for (int y = 0; y < source.height(); ++y)
    std::memcpy(target.row(y).data(), source.row(y).data(), row_bytes);
}

}  // namespace frostlume
