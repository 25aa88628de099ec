// Laying a picture with per-pixel alpha over another, weakened by an opacity in percent.
#pragma once

#include <cstdint>

#include "pictures/bitmap.h"

namespace frostlume {

// Blends source onto dest with the source's top-left pixel at (x, y), clipped to both bitmaps.
// opacity is a whole percentage, 0..100; values outside are clamped to that range. Per call
// F = (opacity / 100) * (1 / 255), rounded to a double; per pixel, with a the source alpha:
//
//   A = a * F                                    (rounded to a double)
//   c' = trunc((s - d) * A + d), limited to 0..255, for each colour byte
//   alpha' = max(alpha, trunc(a * (opacity / 100)))
//
// with every intermediate in 64-bit-significand extended precision (see extended_real.h). The
// source's colour bytes are used as stored, straight or premultiplied.
void BlendOverlay(ConstBitmapView source, BitmapView dest, std::int32_t x, std::int32_t y,
                  std::int32_t opacity);

// The weights of one call, shared by its pixels: exposed for tests and benchmarks.
struct OverlayWeights {
  double factor = 0.0;                     // F
  double weight[256] = {};                 // A for each source alpha
  std::int64_t weight_significand[256] = {};  // A = significand * 2^-weight_shift exactly
  int weight_shift[256] = {};
  std::uint8_t alpha_candidate[256] = {};  // trunc(a * (opacity / 100)) for each source alpha
};
OverlayWeights ComputeOverlayWeights(std::int32_t opacity);

// Which row kernel BlendOverlay uses. Both give the same bytes; the reference one does every
// colour byte in emulated extended precision, the fast one in 64-bit integers, falling back to
// the emulation where the extended rounding could decide the result. The environment variable
// FROSTLUME_REFERENCE_BLEND=1 selects the reference kernel at start.
enum class OverlayKernel { kFast, kReference };
void SetOverlayKernel(OverlayKernel kernel);
OverlayKernel CurrentOverlayKernel();

// One colour byte as the fast kernel computes it: trunc((s - d) * A + d).
std::uint8_t FastBlendByte(int s, int d, const OverlayWeights& weights, int a);

}  // namespace frostlume
