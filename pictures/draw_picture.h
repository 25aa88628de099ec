// Drawing an alpha picture into a 32-bit bitmap.
#pragma once

#include "pictures/bitmap.h"

namespace frostlume {

// Draws picture (straight colour with per-pixel alpha) into target with its top-left pixel at
// (x, y). Pixels falling outside the target are clipped. For each colour byte:
//
//   t' = (s * a + t * (255 - a) + 255) / 256      (integer division)
//
// The target's fourth byte is never changed.
void DrawPicture(BitmapView target, int x, int y, ConstBitmapView picture);

}  // namespace frostlume
