// The overlay blend, eight pixels at a time.
//
// With W = floor(A * 2^23), A = (W + e) / 2^23 for some 0 <= e < 1, and for a colour byte
//
//   (s - d) * A * 2^23 = p + (s - d) * e,   p = (s - d) * W,
//
// where |(s - d) * e| < 255. So floor((s - d) * A) is p >> 23 unless the low 23 bits of p lie
// within 256 of a multiple of 2^23, and that same margin also covers every case in which the
// extended rounding of the sum could lift it to the next integer. Lanes in the margin (and only
// those, s != d) are recomputed by the scalar kernel; all the others are exact as they are. Every
// product fits in 32 bits: |s - d| <= 255 and W <= 2^23.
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

__attribute__((target("avx2"))) inline __m256i Channel(__m256i pixels, int shift) {
  return _mm256_and_si256(_mm256_srli_epi32(pixels, shift), _mm256_set1_epi32(0xff));
}

}  // namespace

__attribute__((target("avx2"))) void VectorRow(const std::uint8_t* source, std::uint8_t* dest,
                                                int count, const OverlayWeights& weights) {
  const __m256i low_bits = _mm256_set1_epi32((1 << 23) - 1);
  const __m256i margin_low = _mm256_set1_epi32(256);                  // low < 256
  const __m256i margin_high = _mm256_set1_epi32((1 << 23) - 256 - 1);  // low >= 2^23 - 256
  const __m256i zero = _mm256_setzero_si256();
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + 4 * i));
    const __m256i alpha = _mm256_srli_epi32(s, 24);
    if (_mm256_testz_si256(alpha, alpha)) continue;  // all eight transparent
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dest + 4 * i));
    const __m256i weight = _mm256_i32gather_epi32(weights.weight23, alpha, 4);
    const __m256i candidate = _mm256_i32gather_epi32(weights.alpha_candidate32, alpha, 4);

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
      const __m256i moved = _mm256_xor_si256(_mm256_cmpeq_epi32(delta, zero),
                                             _mm256_set1_epi32(-1));
      uncertain = _mm256_or_si256(uncertain, _mm256_and_si256(near, moved));
    }
    // A weight of 0 (alpha 0) leaves the pixel exactly as it was, and a weight of exactly 1
    // (W = 2^23) gives the source bytes exactly.
    const __m256i exact = _mm256_or_si256(_mm256_cmpeq_epi32(weight, zero),
                                          _mm256_cmpeq_epi32(weight, _mm256_set1_epi32(1 << 23)));
    uncertain = _mm256_andnot_si256(exact, uncertain);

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
      std::memcpy(blended + 4 * lane, original + 4 * lane, 4);
      ScalarRow(source + 4 * (i + lane), blended + 4 * lane, 1, weights);
    }
    std::memcpy(dest + 4 * i, blended, sizeof blended);
  }
  ScalarRow(source + 4 * i, dest + 4 * i, count - i, weights);
}

#else

bool VectorKernelAvailable() { return false; }
void VectorRow(const std::uint8_t* source, std::uint8_t* dest, int count,
               const OverlayWeights& weights) {
  ScalarRow(source, dest, count, weights);
}

#endif

}  // namespace frostlume::overlay_kernels
