#include "pictures/draw_picture.h"

#include <algorithm>

namespace frostlume {
namespace {

// The blend of one picture row onto one target row of `count` pixels.
void DrawRow(std::uint8_t* target, const std::uint8_t* source, int count) {
  for (int i = 0; i < count; ++i, target += 4, source += 4) {
    const unsigned a = source[kAlpha];
    if (a == 0)
      continue;      // the formula leaves t unchanged: (t * 255 + 255) / 256 == t
    if (a == 255) {  // and takes s exactly: (s * 255 + 255) / 256 == s
      target[kBlue] = source[kBlue];
      target[kGreen] = source[kGreen];
      target[kRed] = source[kRed];
      continue;
    }
    const unsigned inverse = 255 - a;
    target[kBlue] =
        static_cast<std::uint8_t>((source[kBlue] * a + target[kBlue] * inverse + 255) >> 8);
    target[kGreen] =
        static_cast<std::uint8_t>((source[kGreen] * a + target[kGreen] * inverse + 255) >> 8);
    target[kRed] =
        static_cast<std::uint8_t>((source[kRed] * a + target[kRed] * inverse + 255) >> 8);
  }
}

}  // namespace

void DrawPicture(BitmapView target, int x, int y, ConstBitmapView picture) {
  // Clip in 64 bits so that far-off positions cannot overflow.
  const long long left = std::max<long long>(0, x);
  const long long top = std::max<long long>(0, y);
  const long long right =
      std::min<long long>(target.width(), static_cast<long long>(x) + picture.width());
  const long long bottom =
      std::min<long long>(target.height(), static_cast<long long>(y) + picture.height());
  if (left >= right || top >= bottom)
    return;
  const int count = static_cast<int>(right - left);
  for (long long ty = top; ty < bottom; ++ty) {
    const int py = static_cast<int>(ty - y);
    const int px = static_cast<int>(left - x);
    DrawRow(target.pixel(static_cast<int>(left), static_cast<int>(ty)), picture.pixel(px, py),
            count);
  }
}

}  // namespace frostlume
