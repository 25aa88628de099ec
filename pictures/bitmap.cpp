#include "pictures/bitmap.h"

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

}  // namespace frostlume
