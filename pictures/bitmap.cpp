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

void CopyPixels(BitmapView target, ConstBitmapView source) {
  assert(target.width() == source.width() && target.height() == source.height());
  const auto row_bytes = static_cast<std::size_t>(source.width()) * kBytesPerPixel;
  for (int y = 0; y < source.height(); ++y)
    std::memcpy(target.row(y).data(), source.row(y).data(), row_bytes);
}

}  // namespace frostlume
