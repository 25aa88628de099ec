// Drawing an alpha picture into a 32-bit bitmap.
#pragma once

#include <cstdint>
#include <vector>

#include "pictures/bitmap.h"
#include "pictures/picture_store.h"

namespace frostlume {

// Draws picture (straight colour with per-pixel alpha) into target with its top-left pixel at
// (x, y). Pixels falling outside the target are clipped. For each colour byte:
//
//   t' = (s * a + t * (255 - a) + 255) / 256      (integer division)
//
// The target's fourth byte is never changed.
void DrawPicture(BitmapView target, int x, int y, ConstBitmapView picture);

// The same drawing of a picture of the store, walking its runs: transparent pixels are skipped
// without being looked at, opaque runs are copied.
void DrawPicture(BitmapView target, int x, int y, const Picture& picture);

// A small picture kept as the list of its pixels that show (alpha above 0), for drawing many
// copies of it: a snowflake of a few pixels then costs no more than those pixels. Draws exactly
// what DrawPicture draws.
class PixelStamp {
 public:
  PixelStamp() = default;
  explicit PixelStamp(const Picture& picture);

  void Draw(BitmapView target, int x, int y);
  const Picture* picture() const { return picture_; }

 private:
  struct Pixel {
    std::int32_t x, y;  // in the picture
    std::uint8_t blue, green, red, alpha;
    // The blend's terms in four 16-bit lanes (blue, green, red, fourth byte): a target byte t
    // becomes (t * factor + addend) >> 8, which is (s * a + t * (255 - a) + 255) >> 8 for a
    // colour byte and t itself for the fourth.
    std::uint64_t factor, addend;
  };
  // A pixel as a target of placed_stride_ bytes a row takes it.
  struct Placed {
    std::ptrdiff_t offset;  // from the picture's top-left pixel
    std::uint64_t factor, addend;
  };
  const Picture* picture_ = nullptr;
  std::vector<Pixel> pixels_;
  std::ptrdiff_t placed_stride_ = 0;
  std::vector<Placed> placed_;
};

}  // namespace frostlume
