#include "pictures/draw_picture.h"

#include <algorithm>
#include <bit>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__SSE2__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#define FROSTLUME_HAVE_AVX2_ROWS 1
#endif

namespace frostlume {
namespace {

// The blend of one picture row onto one target row of `count` pixels, one at a time.
void DrawRowScalar(std::uint8_t* target, const std::uint8_t* source, int count) {
  for (int i = 0; i < count; ++i, target += 4, source += 4) {
    const unsigned a = source[kAlpha];
    if (a == 0)
      continue;      // the formula leaves t unchanged: (t * 255 + 255) / 256 == t
    if (a == 255) {  // and takes s exactly: (s * 255 + 255) / 256 == s
      target[kBlue] = source[kBlue];
      target[kGreen] = source[kGreen];
      target[kRed] = source[kRed];
      continue;
    }
    const unsigned inverse = 255 - a;
    target[kBlue] =
        static_cast<std::uint8_t>((source[kBlue] * a + target[kBlue] * inverse + 255) >> 8);
    target[kGreen] =
        static_cast<std::uint8_t>((source[kGreen] * a + target[kGreen] * inverse + 255) >> 8);
    target[kRed] =
        static_cast<std::uint8_t>((source[kRed] * a + target[kRed] * inverse + 255) >> 8);
  }
}

#ifdef __SSE2__
// Four pixels at a time in 16-bit lanes. s * a + t * (255 - a) is at most 255 * 255, so with
// the 255 added it still fits in 16 bits, and every lane gives the scalar result exactly; alpha
// 0 and 255 need no special case. The target's fourth bytes are put back unchanged.
void DrawRowSse2(std::uint8_t* target, const std::uint8_t* source, int count) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i full = _mm_set1_epi16(255);
  const __m128i fourth_bytes = _mm_set1_epi32(static_cast<int>(0xff000000u));
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + 4 * i));
    const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(target + 4 * i));
    const auto blend_half = [&](__m128i s16, __m128i t16) {
      // Each pixel's alpha in all four of its lanes.
      const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xff), 0xff);
      const __m128i sum = _mm_add_epi16(
          _mm_add_epi16(_mm_mullo_epi16(s16, a), _mm_mullo_epi16(t16, _mm_sub_epi16(full, a))),
          full);
      return _mm_srli_epi16(sum, 8);
    };
    const __m128i low = blend_half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(t, zero));
    const __m128i high = blend_half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(t, zero));
    const __m128i blended = _mm_packus_epi16(low, high);
    const __m128i out =
        _mm_or_si128(_mm_andnot_si128(fourth_bytes, blended), _mm_and_si128(fourth_bytes, t));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(target + 4 * i), out);
  }
  DrawRowScalar(target + 4 * i, source + 4 * i, count - i);
}
#endif

#ifdef FROSTLUME_HAVE_AVX2_ROWS
// Sixteen colour lanes of one half (four pixels in each 128-bit half).
__attribute__((target("avx2"))) inline __m256i BlendHalfAvx2(__m256i s16, __m256i t16) {
  const __m256i full = _mm256_set1_epi16(255);
  const __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s16, 0xff), 0xff);
  const __m256i sum =
      _mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(s16, a),
                                        _mm256_mullo_epi16(t16, _mm256_sub_epi16(full, a))),
                       full);
  return _mm256_srli_epi16(sum, 8);
}

// The same lanes, eight pixels at a time: every step works within each 128-bit half, as the
// four-pixel version does within its register. The sun's and the moon's glow and the badge are
// long rows of such pixels.
__attribute__((target("avx2"))) void DrawRowAvx2(std::uint8_t* target, const std::uint8_t* source,
                                                 int count) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i fourth_bytes = _mm256_set1_epi32(static_cast<int>(0xff000000u));
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + 4 * i));
    const __m256i t = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(target + 4 * i));
    const __m256i low = BlendHalfAvx2(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(t, zero));
    const __m256i high =
        BlendHalfAvx2(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(t, zero));
    const __m256i blended = _mm256_packus_epi16(low, high);
    const __m256i out = _mm256_or_si256(_mm256_andnot_si256(fourth_bytes, blended),
                                        _mm256_and_si256(fourth_bytes, t));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(target + 4 * i), out);
  }
  // The compiler leaves the upper halves of the registers in use on a tail call; the SSE2 code
  // after it, and all the program's SSE code after that, would then run at a penalty.
  _mm256_zeroupper();
  DrawRowSse2(target + 4 * i, source + 4 * i, count - i);
}
#endif

void DrawRow(std::uint8_t* target, const std::uint8_t* source, int count) {
#ifdef FROSTLUME_HAVE_AVX2_ROWS
  static const bool avx2 = __builtin_cpu_supports("avx2");
  if (avx2) {
    DrawRowAvx2(target, source, count);
    return;
  }
#endif
#ifdef __SSE2__
  DrawRowSse2(target, source, count);
#else
  DrawRowScalar(target, source, count);
#endif
}

// The fourth byte of a pixel read as one 32-bit word.
constexpr std::uint32_t kFourthByteMask =
    std::endian::native == std::endian::little ? 0xff000000u : 0x000000ffu;

// An opaque run takes the picture's colour and keeps the target's fourth byte.
void CopyColourRun(std::uint8_t* __restrict target, const std::uint8_t* __restrict source,
                   int count) {
  int i = 0;
#ifdef __SSE2__
  const __m128i fourth_bytes = _mm_set1_epi32(static_cast<int>(kFourthByteMask));
  for (; i + 4 <= count; i += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + 4 * i));
    const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(target + 4 * i));
    _mm_storeu_si128(
        reinterpret_cast<__m128i*>(target + 4 * i),
        _mm_or_si128(_mm_andnot_si128(fourth_bytes, s), _mm_and_si128(fourth_bytes, t)));
  }
#endif
  for (; i < count; ++i) {
    std::uint32_t s, t;
    std::memcpy(&s, source + 4 * i, 4);
    std::memcpy(&t, target + 4 * i, 4);
    t = (s & ~kFourthByteMask) | (t & kFourthByteMask);
    std::memcpy(target + 4 * i, &t, 4);
  }
}

// The target rectangle a picture at (x, y) covers, clipped; false when nothing is left.
struct Clip {
  int left, top, right, bottom;  // target coordinates, right and bottom exclusive
};
bool ClipToTarget(BitmapView target, int x, int y, int width, int height, Clip& clip) {
  // In 64 bits so that far-off positions cannot overflow.
  const long long left = std::max<long long>(0, x);
  const long long top = std::max<long long>(0, y);
  const long long right = std::min<long long>(target.width(), static_cast<long long>(x) + width);
  const long long bottom = std::min<long long>(target.height(), static_cast<long long>(y) + height);
  if (left >= right || top >= bottom)
    return false;
  clip = {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right),
          static_cast<int>(bottom)};
  return true;
}

}  // namespace

void DrawPicture(BitmapView target, int x, int y, const Picture& picture) {
  Clip clip;
  if (!ClipToTarget(target, x, y, picture.width(), picture.height(), clip))
    return;
  // Picture columns first..last - 1 are visible.
  const int first = clip.left - x;
  const int last = clip.right - x;
  for (int ty = clip.top; ty < clip.bottom; ++ty) {
    const int py = ty - y;
    const std::uint8_t* source_row = picture.pixels.row(py).data();
    std::uint8_t* target_row = target.row(ty).data();
    for (const PixelRun& run : picture.runs[static_cast<std::size_t>(py)]) {
      const int begin = std::max(run.start, first);
      const int end = std::min(run.start + run.length, last);
      if (begin >= end)
        continue;
      std::uint8_t* t = target_row + 4 * static_cast<std::ptrdiff_t>(begin + x);
      const std::uint8_t* s = source_row + 4 * static_cast<std::ptrdiff_t>(begin);
      if (run.opaque) {
        CopyColourRun(t, s, end - begin);
      } else {
        DrawRow(t, s, end - begin);
      }
    }
  }
}

void DrawPicture(BitmapView target, int x, int y, ConstBitmapView picture) {
  // Clip in 64 bits so that far-off positions cannot overflow.
  const long long left = std::max<long long>(0, x);
  const long long top = std::max<long long>(0, y);
  const long long right =
      std::min<long long>(target.width(), static_cast<long long>(x) + picture.width());
  const long long bottom =
      std::min<long long>(target.height(), static_cast<long long>(y) + picture.height());
  if (left >= right || top >= bottom)
    return;
  const int count = static_cast<int>(right - left);
  for (long long ty = top; ty < bottom; ++ty) {
    const int py = static_cast<int>(ty - y);
    const int px = static_cast<int>(left - x);
    DrawRow(target.pixel(static_cast<int>(left), static_cast<int>(ty)), picture.pixel(px, py),
            count);
  }
}

PixelStamp::PixelStamp(const Picture& picture) : picture_(&picture) {
  const ConstBitmapView pixels = picture.pixels;
  const auto lanes = [](std::uint64_t blue, std::uint64_t green, std::uint64_t red,
                        std::uint64_t fourth) {
    static_assert(kBlue == 0 && kGreen == 1 && kRed == 2 && kAlpha == 3);
    return blue | green << 16 | red << 32 | fourth << 48;
  };
  for (int y = 0; y < pixels.height(); ++y) {
    for (int x = 0; x < pixels.width(); ++x) {
      const std::uint8_t* p = pixels.pixel(x, y);
      const unsigned a = p[kAlpha];
      if (a == 0)
        continue;
      // s * a + 255 is at most 255 * 255 + 255 and t * (255 - a) adds at most 255 * 255 less
      // than that: every sum fits in 16 bits, as does t * 256 for the fourth byte.
      pixels_.push_back({x, y, p[kBlue], p[kGreen], p[kRed], p[kAlpha],
                         lanes(255 - a, 255 - a, 255 - a, 256),
                         lanes(p[kBlue] * a + 255, p[kGreen] * a + 255, p[kRed] * a + 255, 0)});
    }
  }
}

void PixelStamp::Draw(BitmapView target, int x, int y) {
  const int width = picture_->width();
  const int height = picture_->height();
  if (x < 0 || y < 0 || x > target.width() - width || y > target.height() - height) {
    DrawPicture(target, x, y, *picture_);  // clipped: the general path
    return;
  }
  if (placed_stride_ != target.stride()) {
    placed_stride_ = target.stride();
    placed_.clear();
    for (const Pixel& p : pixels_) {
      placed_.push_back(
          {p.y * target.stride() + 4 * static_cast<std::ptrdiff_t>(p.x), p.factor, p.addend});
    }
  }
  std::uint8_t* origin = target.pixel(x, y);
#ifdef __SSE2__
  // The formula of DrawRow, one pixel in four 16-bit lanes. Plain pointers: the stores through
  // t could otherwise be taken to change the vector the loop walks.
  const Placed* const end = placed_.data() + placed_.size();
  for (const Placed* p = placed_.data(); p != end; ++p) {
    std::uint8_t* t = origin + p->offset;
    std::uint32_t bytes;
    std::memcpy(&bytes, t, 4);
    __m128i lanes =
        _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(bytes)), _mm_setzero_si128());
    lanes =
        _mm_add_epi16(_mm_mullo_epi16(lanes, _mm_cvtsi64_si128(static_cast<long long>(p->factor))),
                      _mm_cvtsi64_si128(static_cast<long long>(p->addend)));
    lanes = _mm_srli_epi16(lanes, 8);
    bytes = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(lanes, lanes)));
    std::memcpy(t, &bytes, 4);
  }
#else
  for (std::size_t i = 0; i < pixels_.size(); ++i) {
    std::uint8_t* t = origin + placed_[i].offset;
    const Pixel& p = pixels_[i];
    const unsigned inverse = 255 - p.alpha;
    // The formula of DrawRow; an alpha of 255 gives the colour exactly.
    t[kBlue] = static_cast<std::uint8_t>((p.blue * p.alpha + t[kBlue] * inverse + 255) >> 8);
    t[kGreen] = static_cast<std::uint8_t>((p.green * p.alpha + t[kGreen] * inverse + 255) >> 8);
    t[kRed] = static_cast<std::uint8_t>((p.red * p.alpha + t[kRed] * inverse + 255) >> 8);
  }
#endif
}

}  // namespace frostlume
