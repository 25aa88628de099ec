// Drawing an alpha picture into a 32-bit bitmap.
#pragma once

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

}  // namespace frostlume
