#include "scene/overlay_blend.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "scene/extended_real.h"
#include "scene/overlay_kernels.h"

namespace frostlume {

namespace {
std::uint8_t FastByte(int s, int d, const OverlayWeights& weights, int a);
}  // namespace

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
    weights.weight23[a] = static_cast<std::int32_t>(std::floor(std::ldexp(weights.weight[a], 23)));
    weights.weight23_exact[a] = std::ldexp(weights.weight23[a], -23) == weights.weight[a] ? -1 : 0;
    // W <= 2^23 takes the low 24 bits.
    weights.weight23_and_candidate[a] = static_cast<std::uint32_t>(weights.weight23[a]) |
                                        std::uint32_t{weights.alpha_candidate[a]} << 24;
  }
  // The vector kernel's shortcut for opaque pixels: wherever the 32-bit estimate is certain the
  // offset is p >> 23 for every d; where it is not, every possible d is tried.
  const int w = weights.weight23[255];
  bool estimate_holds = true;
  for (int delta = -255; delta <= 255; ++delta) {
    const std::int32_t p = delta * w;
    const std::int32_t low = p & ((1 << 23) - 1);
    const bool uncertain =
        delta != 0 && weights.weight23_exact[255] == 0 && (low < 256 || low >= (1 << 23) - 256);
    std::int16_t offset = static_cast<std::int16_t>(p >> 23);
    if (uncertain) {
      bool first = true;
      for (int d = std::max(0, -delta); d <= std::min(255, 255 - delta); ++d) {
        const auto v = static_cast<std::int16_t>(FastByte(delta + d, d, weights, 255) - d);
        if (first) {
          offset = v;
          first = false;
        } else if (v != offset) {
          offset = kDependsOnDestination;
          break;
        }
      }
    }
    weights.opaque_offset[delta + 255] = offset;
    if (offset != static_cast<std::int16_t>(p >> 23))
      estimate_holds = false;
  }
  if (estimate_holds)
    weights.weight23_exact[255] = -1;

  // Near weights may get every opaque offset right where the nearest one below A does not: a
  // weight just below A errs only for differences whose product lies just above an integer.
  const auto holds_for = [&weights](std::int32_t candidate, int from, int to) {
    for (int delta = from; delta <= to; ++delta) {
      const std::int16_t offset = weights.opaque_offset[delta + 255];
      if (offset == kDependsOnDestination || offset != ((delta * candidate) >> 23))
        return false;
    }
    return true;
  };
  bool rising = false, falling = false;
  for (int step : {0, 1, -1, 2, -2}) {
    const std::int32_t candidate = w + step;
    if (candidate < 0 || candidate > (1 << 23))
      continue;
    if (!rising && holds_for(candidate, 1, 255)) {
      weights.opaque_weight_rising = candidate;
      rising = true;
    }
    if (!falling && holds_for(candidate, -255, -1)) {
      weights.opaque_weight_falling = candidate;
      falling = true;
    }
  }
  weights.opaque_estimates_exact = rising && falling;
  return weights;
}

namespace {

OverlayKernel InitialKernel() {
  const char* value = std::getenv("FROSTLUME_BLEND_KERNEL");
  if (value != nullptr && std::strcmp(value, "reference") == 0)
    return OverlayKernel::kReference;
  if (value != nullptr && std::strcmp(value, "scalar") == 0)
    return OverlayKernel::kScalar;
  return OverlayKernel::kVector;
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
std::uint8_t FastByte(int s, int d, const OverlayWeights& weights, int a) {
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

}  // namespace

// The same bytes as ReferenceBlendRow. A weight of exactly 1 copies the source; a pixel of
// weight 0 is skipped.
void overlay_kernels::ScalarRow(const std::uint8_t* source, std::uint8_t* dest, int count,
                                const OverlayWeights& weights) {
  for (int i = 0; i < count; ++i, source += 4, dest += 4) {
    const int a = source[kAlpha];
    if (a == 0)
      continue;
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

namespace {

void FastBlendRow(const std::uint8_t* source, std::uint8_t* dest, int count,
                  const OverlayWeights& weights) {
  if (g_kernel == OverlayKernel::kVector && overlay_kernels::VectorKernelAvailable()) {
    overlay_kernels::VectorRow(source, dest, count, weights);
  } else {
    overlay_kernels::ScalarRow(source, dest, count, weights);
  }
}

}  // namespace

void SetOverlayKernel(OverlayKernel kernel) {
  g_kernel = kernel;
}

std::uint8_t FastBlendByte(int s, int d, const OverlayWeights& weights, int a) {
  return FastByte(s, d, weights, a);
}
namespace {

// The source columns c0..c1 and rows r0..r1 that land inside dest; false when none do.
struct SourceArea {
  int c0, c1, r0, r1;
};
bool ClipOverlay(int source_width, int source_height, BitmapView dest, std::int32_t x,
                 std::int32_t y, SourceArea& area) {
  // In 64 bits so that far-off offsets cannot overflow.
  const long long c0 = std::max<long long>(0, -static_cast<long long>(x));
  const long long c1 = std::min<long long>(source_width - 1LL, dest.width() - 1LL - x);
  const long long r0 = std::max<long long>(0, -static_cast<long long>(y));
  const long long r1 = std::min<long long>(source_height - 1LL, dest.height() - 1LL - y);
  if (r1 < r0 || c1 < c0)
    return false;
  area = {static_cast<int>(c0), static_cast<int>(c1), static_cast<int>(r0), static_cast<int>(r1)};
  return true;
}

// The weights of every opacity, worked out once: the extended arithmetic behind them is slow.
const OverlayWeights& WeightsFor(std::int32_t opacity) {
  static const std::vector<OverlayWeights> table = [] {
    std::vector<OverlayWeights> all;
    all.reserve(101);
    for (int o = 0; o <= 100; ++o)
      all.push_back(ComputeOverlayWeights(o));
    return all;
  }();
  return table[static_cast<std::size_t>(std::clamp(opacity, 0, 100))];
}

}  // namespace

void PrepareOverlayBlend() {
  WeightsFor(0);
}

void BlendOverlay(ConstBitmapView source, BitmapView dest, std::int32_t x, std::int32_t y,
                  std::int32_t opacity) {
  SourceArea area;
  if (opacity <= 0)
    return;  // every weight and candidate is 0
  if (!ClipOverlay(source.width(), source.height(), dest, x, y, area))
    return;
  const OverlayWeights& weights = WeightsFor(opacity);
  const int count = area.c1 - area.c0 + 1;
  for (int r = area.r0; r <= area.r1; ++r) {
    const std::uint8_t* source_row = source.pixel(area.c0, r);
    std::uint8_t* dest_row = dest.pixel(x + area.c0, y + r);
    if (g_kernel == OverlayKernel::kReference) {
      ReferenceBlendRow(source_row, dest_row, count, weights);
    } else {
      FastBlendRow(source_row, dest_row, count, weights);
    }
  }
}

void BlendOverlay(const Picture& source, BitmapView dest, std::int32_t x, std::int32_t y,
                  std::int32_t opacity) {
  if (g_kernel == OverlayKernel::kReference) {
    BlendOverlay(source.pixels, dest, x, y, opacity);
    return;
  }
  SourceArea area;
  if (opacity <= 0)
    return;
  if (!ClipOverlay(source.width(), source.height(), dest, x, y, area))
    return;
  const OverlayWeights& weights = WeightsFor(opacity);
  // An opaque pixel at full opacity weighs exactly 1 and raises the alpha to 255: it is copied
  // whole.
  const bool copy_opaque = weights.weight[255] == 1.0 && weights.alpha_candidate[255] == 255;
  for (int r = area.r0; r <= area.r1; ++r) {
    const auto& runs = source.runs[static_cast<std::size_t>(r)];
    if (runs.empty())
      continue;  // a transparent row
    const std::uint8_t* source_row = source.pixels.row(r).data();
    std::uint8_t* dest_row = dest.row(y + r).data();
    const auto blend = [&](int begin, int end, bool opaque) {
      begin = std::max(begin, area.c0);
      end = std::min(end, area.c1 + 1);
      if (begin >= end)
        return;
      const std::uint8_t* s = source_row + 4 * static_cast<std::ptrdiff_t>(begin);
      std::uint8_t* d = dest_row + 4 * static_cast<std::ptrdiff_t>(begin + x);
      if (opaque) {
        std::memcpy(d, s, 4 * static_cast<std::size_t>(end - begin));
      } else {
        FastBlendRow(s, d, end - begin, weights);
      }
    };
    if (copy_opaque) {
      for (const PixelRun& run : runs)
        blend(run.start, run.start + run.length, run.opaque);
    } else {
      // One stretch from the first to the last visible pixel: the kernel passes over the
      // transparent ones inside it faster than it could start and stop at every run.
      blend(runs.front().start, runs.back().start + runs.back().length, false);
    }
  }
}

}  // namespace frostlume
