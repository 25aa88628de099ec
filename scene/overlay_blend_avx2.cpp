// The overlay blend, eight pixels at a time.
//
// With W = floor(A * 2^23), A = (W + e) / 2^23 for some 0 <= e < 1, and for a colour byte
//
//   (s - d) * A * 2^23 = p + (s - d) * e,   p = (s - d) * W,
//
// where |(s - d) * e| < 255. So floor((s - d) * A) is p >> 23 unless the low 23 bits of p lie
// within 256 of a multiple of 2^23, and that same margin also covers every case in which the
// extended rounding of the sum could lift it to the next integer. Lanes in the margin (and only
// those, s != d, A not exactly W / 2^23) are recomputed by the scalar kernel; all the others are
// exact as they are. Every product fits in 32 bits: |s - d| <= 255 and W <= 2^23.
#include <cstring>

#include "scene/overlay_kernels.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define FROSTLUME_HAVE_AVX2_KERNEL 1
#endif

namespace frostlume::overlay_kernels {

#ifdef FROSTLUME_HAVE_AVX2_KERNEL

bool VectorKernelAvailable() {
  static const bool available = __builtin_cpu_supports("avx2");
  return available;
}

namespace {

// An opaque pixel's colour from the offsets worked out per opacity; false where one of its
// bytes depends on the destination beyond s - d. The alpha byte is already in out.
bool FromOpaqueOffsets(const std::uint8_t* s, const std::uint8_t* d, std::uint8_t* out,
                       const OverlayWeights& weights) {
  std::int16_t offsets[3];
  for (int c = 0; c < 3; ++c) {
    offsets[c] = weights.opaque_offset[s[c] - d[c] + 255];
    if (offsets[c] == kDependsOnDestination)
      return false;
  }
  for (int c = 0; c < 3; ++c)
    out[c] = static_cast<std::uint8_t>(d[c] + offsets[c]);
  return true;
}

__attribute__((target("avx2"))) inline __m256i Channel(__m256i pixels, int shift) {
  return _mm256_and_si256(_mm256_srli_epi32(pixels, shift), _mm256_set1_epi32(0xff));
}

}  // namespace

__attribute__((target("avx2"))) void VectorRow(const std::uint8_t* source, std::uint8_t* dest,
                                               int count, const OverlayWeights& weights) {
  const __m256i low_bits = _mm256_set1_epi32((1 << 23) - 1);
  const __m256i margin_low = _mm256_set1_epi32(256);                   // low < 256
  const __m256i margin_high = _mm256_set1_epi32((1 << 23) - 256 - 1);  // low >= 2^23 - 256
  const __m256i zero = _mm256_setzero_si256();
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + 4 * i));
    const __m256i alpha = _mm256_srli_epi32(s, 24);
    if (_mm256_testz_si256(alpha, alpha))
      continue;  // all eight transparent
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dest + 4 * i));
    const bool all_opaque =
        _mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, _mm256_set1_epi32(255))) == -1;

    if (all_opaque && weights.opaque_estimates_exact) {
      // Eight opaque pixels, and weights known to give every offset exactly.
      const __m256i rising = _mm256_set1_epi32(weights.opaque_weight_rising);
      const __m256i falling = _mm256_set1_epi32(weights.opaque_weight_falling);
      __m256i out = _mm256_max_epu32(_mm256_srli_epi32(d, 24),
                                     _mm256_set1_epi32(weights.alpha_candidate[255]));
      out = _mm256_slli_epi32(out, 24);
      for (int shift = 0; shift < 24; shift += 8) {
        const __m256i dc = Channel(d, shift);
        const __m256i delta = _mm256_sub_epi32(Channel(s, shift), dc);
        const __m256i weight = _mm256_blendv_epi8(falling, rising, _mm256_cmpgt_epi32(delta, zero));
        const __m256i p = _mm256_mullo_epi32(delta, weight);
        const __m256i result = _mm256_add_epi32(dc, _mm256_srai_epi32(p, 23));
        out = _mm256_or_si256(out, _mm256_slli_epi32(result, shift));
      }
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(dest + 4 * i), out);
      continue;
    }

    __m256i weight, candidate;
    if (all_opaque) {
      weight = _mm256_set1_epi32(weights.weight23[255]);
      candidate = _mm256_set1_epi32(weights.alpha_candidate[255]);
    } else {
      // One gather for both: gathers are what this loop waits on.
      const __m256i packed = _mm256_i32gather_epi32(
          reinterpret_cast<const int*>(weights.weight23_and_candidate), alpha, 4);
      weight = _mm256_and_si256(packed, _mm256_set1_epi32((1 << 24) - 1));
      candidate = _mm256_srli_epi32(packed, 24);
    }

    __m256i out = _mm256_max_epu32(_mm256_srli_epi32(d, 24), candidate);
    out = _mm256_slli_epi32(out, 24);
    __m256i uncertain = zero;
    for (int shift = 0; shift < 24; shift += 8) {
      const __m256i dc = Channel(d, shift);
      const __m256i delta = _mm256_sub_epi32(Channel(s, shift), dc);
      const __m256i p = _mm256_mullo_epi32(delta, weight);
      const __m256i result = _mm256_add_epi32(dc, _mm256_srai_epi32(p, 23));
      out = _mm256_or_si256(out, _mm256_slli_epi32(result, shift));
      const __m256i low = _mm256_and_si256(p, low_bits);
      const __m256i near = _mm256_or_si256(_mm256_cmpgt_epi32(margin_low, low),
                                           _mm256_cmpgt_epi32(low, margin_high));
      const __m256i moved =
          _mm256_xor_si256(_mm256_cmpeq_epi32(delta, zero), _mm256_set1_epi32(-1));
      uncertain = _mm256_or_si256(uncertain, _mm256_and_si256(near, moved));
    }
    if (!_mm256_testz_si256(uncertain, uncertain)) {
      // A weight that W / 2^23 gives exactly (0, 1/2, 1, ...), or whose estimate was checked for
      // every case, leaves nothing uncertain. Rare enough to be looked up only here.
      const __m256i exact = all_opaque ? _mm256_set1_epi32(weights.weight23_exact[255])
                                       : _mm256_i32gather_epi32(weights.weight23_exact, alpha, 4);
      uncertain = _mm256_andnot_si256(exact, uncertain);
    }

    int lanes = _mm256_movemask_ps(_mm256_castsi256_ps(uncertain));
    if (lanes == 0) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(dest + 4 * i), out);
      continue;
    }
    alignas(32) std::uint8_t original[32];
    alignas(32) std::uint8_t blended[32];
    _mm256_store_si256(reinterpret_cast<__m256i*>(original), d);
    _mm256_store_si256(reinterpret_cast<__m256i*>(blended), out);
    while (lanes != 0) {
      const int lane = __builtin_ctz(static_cast<unsigned>(lanes));
      lanes &= lanes - 1;
      const std::uint8_t* s_pixel = source + 4 * (i + lane);
      std::uint8_t* out_pixel = blended + 4 * lane;
      const std::uint8_t* d_pixel = original + 4 * lane;
      if (s_pixel[3] == 255 && FromOpaqueOffsets(s_pixel, d_pixel, out_pixel, weights))
        continue;
      std::memcpy(out_pixel, d_pixel, 4);
      ScalarRow(s_pixel, out_pixel, 1, weights);
    }
    std::memcpy(dest + 4 * i, blended, sizeof blended);
  }
  ScalarRow(source + 4 * i, dest + 4 * i, count - i, weights);
}

#else

bool VectorKernelAvailable() {
  return false;
}
void VectorRow(const std::uint8_t* source, std::uint8_t* dest, int count,
               const OverlayWeights& weights) {
  ScalarRow(source, dest, count, weights);
}

#endif

}  // namespace frostlume::overlay_kernels
