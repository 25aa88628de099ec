#include "scene/overlay_blend.h"

#include <algorithm>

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
    weights.alpha_candidate[a] = static_cast<std::uint8_t>(
        extended::Truncate(extended::Product(static_cast<std::uint64_t>(a), fraction)));
  }
  return weights;
}

namespace {

std::uint8_t BlendByte(int s, int d, double weight) {
  const std::int64_t v = extended::TruncatedWeightedSum(s - d, weight, d);
  return static_cast<std::uint8_t>(std::clamp<std::int64_t>(v, 0, 255));
}

//   c' = trunc((s - d) * A + d),  alpha' = max(alpha, T)
void BlendRow(const std::uint8_t* source, std::uint8_t* dest, int count,
              const OverlayWeights& weights) {
  for (int i = 0; i < count; ++i, source += 4, dest += 4) {
    const int a = source[kAlpha];
    if (a == 0)
      continue;  // weight 0 and candidate 0: the pixel keeps all four bytes
    const double weight = weights.weight[a];
    const std::uint8_t blue = BlendByte(source[kBlue], dest[kBlue], weight);
    const std::uint8_t green = BlendByte(source[kGreen], dest[kGreen], weight);
    const std::uint8_t red = BlendByte(source[kRed], dest[kRed], weight);
    dest[kBlue] = blue;
    dest[kGreen] = green;
    dest[kRed] = red;
    dest[kAlpha] = std::max(dest[kAlpha], weights.alpha_candidate[a]);
  }
}

}  // namespace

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
    BlendRow(source.pixel(static_cast<int>(c0), static_cast<int>(r)),
             dest.pixel(static_cast<int>(x + c0), static_cast<int>(y + r)), count, weights);
  }
}

}  // namespace frostlume
