#include "scene/overlay_blend.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "scene/extended_real.h"

namespace frostlume {

OverlayWeights ComputeOverlayWeights(std::int32_t opacity) {
  opacity = std::clamp(opacity, 0, 100);
  OverlayWeights weights;
  const extended::Extended fraction = extended::Quotient(static_cast<std::uint64_t>(opacity), 100);
  weights.factor = extended::ToDouble(extended::Product(fraction, extended::kOneOver255));
  for (int a = 0; a < 256; ++a) {
    // An integer times a double is exact in extended precision, so rounding that product to a
    // double is one ordinary double multiplication.
    weights.weight[a] = a * weights.factor;
    if (weights.weight[a] > 0.0) {
      int exponent = 0;
      const double fraction = std::frexp(weights.weight[a], &exponent);
      weights.weight_significand[a] = static_cast<std::int64_t>(std::ldexp(fraction, 53));
      weights.weight_shift[a] = 53 - exponent;
    }
    weights.alpha_candidate[a] = static_cast<std::uint8_t>(
        extended::Truncate(extended::Product(static_cast<std::uint64_t>(a), fraction)));
  }
  return weights;
}

namespace {

OverlayKernel InitialKernel() {
  const char* value = std::getenv("FROSTLUME_REFERENCE_BLEND");
  return value != nullptr && std::strcmp(value, "1") == 0 ? OverlayKernel::kReference
                                                          : OverlayKernel::kFast;
}
OverlayKernel g_kernel = InitialKernel();

std::uint8_t ReferenceBlendByte(int s, int d, double weight) {
  const std::int64_t v = extended::TruncatedWeightedSum(s - d, weight, d);
  return static_cast<std::uint8_t>(std::clamp<std::int64_t>(v, 0, 255));
}

//   c' = trunc((s - d) * A + d),  alpha' = max(alpha, T)
// every colour byte in emulated extended precision.
void ReferenceBlendRow(const std::uint8_t* source, std::uint8_t* dest, int count,
                       const OverlayWeights& weights) {
  for (int i = 0; i < count; ++i, source += 4, dest += 4) {
    const int a = source[kAlpha];
    if (a == 0)
      continue;  // weight 0 and candidate 0: the pixel keeps all four bytes
    const double weight = weights.weight[a];
    const std::uint8_t blue = ReferenceBlendByte(source[kBlue], dest[kBlue], weight);
    const std::uint8_t green = ReferenceBlendByte(source[kGreen], dest[kGreen], weight);
    const std::uint8_t red = ReferenceBlendByte(source[kRed], dest[kRed], weight);
    dest[kBlue] = blue;
    dest[kGreen] = green;
    dest[kRed] = red;
    dest[kAlpha] = std::max(dest[kAlpha], weights.alpha_candidate[a]);
  }
}

// With A = m * 2^-k exactly (m a 53-bit integer, 52 <= k for A <= 1), the exact sum is
// d + p * 2^-k with p = (s - d) * m, an integer below 2^61 in magnitude. Its floor is
// d + (p >> k). Rounding the sum to a 64-bit significand can only raise it to the next integer
// when it lies within 2^-57 below that integer (the sum is below 256, so the last significand
// bit is worth at most 2^-56): that needs k >= 57 and the remainder p mod 2^k within 2^(k-57)
// of 2^k. Those rare cases go to the emulation.
inline std::uint8_t FastByte(int s, int d, const OverlayWeights& weights, int a) {
  const int k = weights.weight_shift[a];
  const std::int64_t p = static_cast<std::int64_t>(s - d) * weights.weight_significand[a];
  std::int64_t v;
  if (k >= 62) {
    // |p| * 2^-k < 1/2 and at least 2^52 * 2^-k: far from any integer but d itself.
    v = d + (p < 0 ? -1 : 0);
  } else {
    v = d + (p >> k);
    if (k >= 57) {
      const std::uint64_t unit = std::uint64_t{1} << k;
      const std::uint64_t rest = static_cast<std::uint64_t>(p) & (unit - 1);
      if (rest != 0 && unit - rest <= (std::uint64_t{1} << (k - 57))) {
        return ReferenceBlendByte(s, d, weights.weight[a]);
      }
    }
  }
  return static_cast<std::uint8_t>(std::clamp<std::int64_t>(v, 0, 255));
}

// The same bytes as ReferenceBlendRow. A weight of exactly 1 copies the source; a pixel of
// weight 0 is skipped.
void FastBlendRow(const std::uint8_t* source, std::uint8_t* dest, int count,
                  const OverlayWeights& weights) {
  for (int i = 0; i < count; ++i, source += 4, dest += 4) {
    const int a = source[kAlpha];
    if (a == 0) continue;
    if (weights.weight[a] == 1.0) {  // (s - d) * 1 + d is s exactly
      dest[kBlue] = source[kBlue];
      dest[kGreen] = source[kGreen];
      dest[kRed] = source[kRed];
    } else {
      const std::uint8_t blue = FastByte(source[kBlue], dest[kBlue], weights, a);
      const std::uint8_t green = FastByte(source[kGreen], dest[kGreen], weights, a);
      const std::uint8_t red = FastByte(source[kRed], dest[kRed], weights, a);
      dest[kBlue] = blue;
      dest[kGreen] = green;
      dest[kRed] = red;
    }
    dest[kAlpha] = std::max(dest[kAlpha], weights.alpha_candidate[a]);
  }
}

}  // namespace

void SetOverlayKernel(OverlayKernel kernel) { g_kernel = kernel; }

std::uint8_t FastBlendByte(int s, int d, const OverlayWeights& weights, int a) {
  return FastByte(s, d, weights, a);
}
OverlayKernel CurrentOverlayKernel() { return g_kernel; }

void BlendOverlay(ConstBitmapView source, BitmapView dest, std::int32_t x, std::int32_t y,
                  std::int32_t opacity) {
  if (opacity <= 0)
    return;  // every weight and candidate is 0
  // The source columns c0..c1 and rows r0..r1 that land inside dest, in 64 bits so that
  // far-off offsets cannot overflow.
  const long long c0 = std::max<long long>(0, -static_cast<long long>(x));
  const long long c1 = std::min<long long>(source.width() - 1LL, dest.width() - 1LL - x);
  const long long r0 = std::max<long long>(0, -static_cast<long long>(y));
  const long long r1 = std::min<long long>(source.height() - 1LL, dest.height() - 1LL - y);
  if (r1 < r0 || c1 < c0)
    return;

  const OverlayWeights weights = ComputeOverlayWeights(opacity);
  const int count = static_cast<int>(c1 - c0 + 1);
  for (long long r = r0; r <= r1; ++r) {
    const std::uint8_t* source_row = source.pixel(static_cast<int>(c0), static_cast<int>(r));
    std::uint8_t* dest_row = dest.pixel(static_cast<int>(x + c0), static_cast<int>(y + r));
    if (g_kernel == OverlayKernel::kFast) {
      FastBlendRow(source_row, dest_row, count, weights);
    } else {
      ReferenceBlendRow(source_row, dest_row, count, weights);
    }
  }
}

}  // namespace frostlume
