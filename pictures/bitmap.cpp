#include "pictures/bitmap.h"

namespace frostlume {

void Bitmap::Fill(std::uint8_t blue, std::uint8_t green, std::uint8_t red, std::uint8_t alpha) {
  for (std::size_t i = 0; i < bytes_.size(); i += kBytesPerPixel) {
    bytes_[i + kBlue] = blue;
    bytes_[i + kGreen] = green;
    bytes_[i + kRed] = red;
    bytes_[i + kAlpha] = alpha;
  }
}

}  // namespace frostlume
