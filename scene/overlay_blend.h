// Laying a picture with per-pixel alpha over another, weakened by an opacity in percent.
#pragma once

#include <cstdint>

#include "pictures/bitmap.h"
#include "pictures/picture_store.h"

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

// The same blend of a picture of the store, walking its runs: transparent pixels are skipped
// without being looked at, and opaque ones at full opacity are copied.
void BlendOverlay(const Picture& source, BitmapView dest, std::int32_t x, std::int32_t y,
                  std::int32_t opacity);

// Works out the weights of every opacity ahead of the first blend, which would otherwise pay for
// it.
void PrepareOverlayBlend();

// The weights of one call, shared by its pixels: exposed for tests and benchmarks.
struct OverlayWeights {
  double factor = 0.0;                        // F
  double weight[256] = {};                    // A for each source alpha
  std::int64_t weight_significand[256] = {};  // A = significand * 2^-weight_shift exactly
  int weight_shift[256] = {};
  std::uint8_t alpha_candidate[256] = {};  // trunc(a * (opacity / 100)) for each source alpha
  // For the vector kernel: floor(A * 2^23), and the candidate widened to 32 bits.
  std::int32_t weight23[256] = {};
  // -1 where the 32-bit estimate (s - d) * weight23 >> 23 is known to be the exact offset for
  // every s and d: A is exactly weight23 / 2^23, or (for opaque pixels) every uncertain case was
  // tried when the weights were worked out. Else 0.
  std::int32_t weight23_exact[256] = {};
  // For an opaque source pixel, c' - d as a function of s - d (index s - d + 255), or
  // kDependsOnDestination where the extended rounding makes it depend on d as well.
  std::int16_t opaque_offset[511] = {};
  // For opaque pixels: 32-bit weights whose estimate (s - d) * weight >> 23 is the exact offset
  // for every s > d (rising) and every s < d (falling), where such weights were found.
  bool opaque_estimates_exact = false;
  std::int32_t opaque_weight_rising = 0;
  std::int32_t opaque_weight_falling = 0;
  // weight23 in the low 24 bits and alpha_candidate in the high 8: one lookup for both.
  std::uint32_t weight23_and_candidate[256] = {};
};
inline constexpr std::int16_t kDependsOnDestination = -32768;
OverlayWeights ComputeOverlayWeights(std::int32_t opacity);

// Which row kernel BlendOverlay uses. All give the same bytes:
// - kReference does every colour byte in emulated extended precision;
// - kScalar does them in 64-bit integers, handing the rare bytes where the extended rounding
//   could decide the result to the emulation;
// - kVector does eight pixels at a time in 32-bit lanes (AVX2), handing every pixel whose
//   result is not certain to the scalar kernel. Where the processor lacks AVX2 it is kScalar.
// The default is kVector; the environment variable FROSTLUME_BLEND_KERNEL=reference|scalar|vector
// chooses at start.
enum class OverlayKernel { kVector, kScalar, kReference };
void SetOverlayKernel(OverlayKernel kernel);

// One colour byte as the scalar kernel computes it: trunc((s - d) * A + d).
std::uint8_t FastBlendByte(int s, int d, const OverlayWeights& weights, int a);

}  // namespace frostlume
