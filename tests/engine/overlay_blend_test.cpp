/*
 * Checks the blending of an overlay onto a destination bitmap, from single bytes up to whole
 * pictures. Hand-worked pixels fix the truncation and alpha rules, and where long double has a
 * 64-bit significand it confirms the integer emulation of that arithmetic. The emulation is then
 * the yardstick for the fast byte blend, and the reference kernel for the scalar and vector ones.
 * The chosen kernel stays in force between calls, so the last test sets it before the blends it
 * compares.
 */
#include "scene/overlay_blend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <vector>

#include "pictures/picture_store.h"
#include "scene/extended_real.h"
#include "scene/random.h"

namespace frostlume {
namespace {

struct Pixel {
  // The order must stay that of a bitmap pixel in memory, since BlendOne copies the four bytes as
  // a block.
  std::uint8_t b, g, r, a;
};

Pixel BlendOne(Pixel source, Pixel dest, int opacity) {
  Bitmap s(1, 1), d(1, 1);
  std::memcpy(s.pixel(0, 0), &source, 4);
  std::memcpy(d.pixel(0, 0), &dest, 4);
  BlendOverlay(s.view(), d.view(), 0, 0, opacity);
  Pixel out;
  std::memcpy(&out, d.pixel(0, 0), 4);
  return out;
}

TEST(BlendOverlay, NumericEdgeCases) {
  struct Case {
    const char* what;
    int opacity;
    Pixel source, dest, expected;
  };
  // The resulting alpha is the larger of the destination's and the truncated source alpha *
  // opacity / 100: 255 at 50 gives 127 over 0, but leaves 200 alone. Colours truncate as well. At
  // alpha 85 the weight, held as a double, lies just under one third, so 10 + 3 * weight stays
  // just under 11 and gives 10; summed in plain doubles it would round up to 11.
  const Case cases[] = {
      {"opacity 0 keeps all four bytes", 0, {9, 99, 199, 255}, {1, 2, 3, 4}, {1, 2, 3, 4}},
      {"source alpha 0 keeps all four bytes", 100, {9, 99, 199, 0}, {1, 2, 3, 4}, {1, 2, 3, 4}},
      {"full weight takes the source and alpha 255",
       100,
       {9, 99, 199, 255},
       {1, 2, 3, 4},
       {9, 99, 199, 255}},
      {"weight one half: 200 over 100 gives 150",
       50,
       {200, 200, 200, 255},
       {100, 100, 100, 0},
       {150, 150, 150, 127}},
      {"weight one half: 100 over 201 gives 150 (150.5 truncated)",
       50,
       {100, 100, 100, 255},
       {201, 201, 201, 200},
       {150, 150, 150, 200}},
      {"alpha 85 at 100: three above the destination stays put",
       100,
       {13, 103, 253, 85},
       {10, 100, 250, 0},
       {10, 100, 250, 85}},
      {"alpha 1 at 100: 255 over 0 stays 0", 100, {255, 255, 255, 1}, {0, 0, 0, 0}, {0, 0, 0, 1}},
      {"opacity 42, alpha 150: candidate 62, not 63",
       42,
       {0, 0, 0, 150},
       {0, 0, 0, 0},
       {0, 0, 0, 62}},
      {"the candidate never lowers the destination alpha",
       42,
       {0, 0, 0, 150},
       {0, 0, 0, 63},
       {0, 0, 0, 63}},
      {"channels blend independently",
       50,
       {0, 128, 255, 255},
       {255, 128, 0, 255},
       {127, 128, 127, 255}},
      {"opacity above 100 is taken as 100",
       250,
       {9, 99, 199, 255},
       {1, 2, 3, 4},
       {9, 99, 199, 255}},
      {"negative opacity is taken as 0", -5, {9, 99, 199, 255}, {1, 2, 3, 4}, {1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Pixel out = BlendOne(c.source, c.dest, c.opacity);
    EXPECT_EQ(out.b, c.expected.b);
    EXPECT_EQ(out.g, c.expected.g);
    EXPECT_EQ(out.r, c.expected.r);
    EXPECT_EQ(out.a, c.expected.a);
  }
}

TEST(BlendOverlay, WeightsAtTheEdgesOfRounding) {
  // Full opacity and full alpha weigh exactly 1; the scale 1/255 sits slightly above 1/255.
  EXPECT_EQ(ComputeOverlayWeights(100).weight[255], 1.0);
  // At opacity 100 the fraction is exactly 1, so narrowing the extended 1/255 to a double must
  // land on the same value as dividing in doubles.
  EXPECT_EQ(ComputeOverlayWeights(100).factor, 1.0 / 255.0);
  EXPECT_EQ(ComputeOverlayWeights(50).weight[255], 0.5);
}

// The arithmetic as the x87 unit does it, where long double is that format: the reference the
// integer emulation must match bit for bit.
#if LDBL_MANT_DIG == 64
struct X87Reference {
  // Kept in extended precision because Candidate truncates a product of it, where the last bits
  // decide between two whole numbers.
  long double fraction;
  // Narrowed to a double before any alpha multiplies it. That rounding is part of the expected
  // result, so holding it as long double would change weights.
  double factor;
  explicit X87Reference(int opacity) {
    volatile long double o = opacity;  // keep it a run-time computation
    fraction = o / 100.0L;
    // Multiplying by a rounded 1/255 is not the same as dividing by 255: each step rounds, and the
    // emulation has to round at the same places.
    const long double one_over_255 = 1.0L / 255.0L;
    factor = static_cast<double>(fraction * one_over_255);
  }
  double Weight(int a) const { return static_cast<double>(static_cast<long double>(a) * factor); }
  std::int64_t Candidate(int a) const {
    return static_cast<std::int64_t>(static_cast<long double>(a) * fraction);
  }
  long long Byte(int s, int d, double weight) const {
    // The difference is an exact int; product and sum stay in extended precision, and only the
    // cast below cuts off the fraction. Clamping to 0..255 is left to the caller.
    const long double v = static_cast<long double>(s - d) * weight + static_cast<long double>(d);
    return static_cast<long long>(v);
  }
};

TEST(BlendOverlay, OneOver255IsTheNearestExtendedValue) {
  volatile long double one = 1.0L;
  const long double x87 = one / 255.0L;
  // 1/255 lies between 2^-8 and 2^-7, so the top bit of a 64-bit significand stands for 2^-8 and
  // the lowest for 2^-71. In binary 1/255 has a one at every eighth place; the one at place 72 and
  // those after it exceed half a unit, so the value rounds up.
  const long double emulated =
      std::ldexp(static_cast<long double>(extended::kOneOver255.significand), -71);
  EXPECT_EQ(x87, emulated);
}

TEST(BlendOverlay, WeightsAndCandidatesMatchExtendedPrecisionForEveryInput) {
  for (int opacity = 0; opacity <= 100; ++opacity) {
    const X87Reference reference(opacity);
    const OverlayWeights weights = ComputeOverlayWeights(opacity);
    // Compared first because every weight of this opacity is a multiple of the factor: a mismatch
    // here explains those that would follow.
    ASSERT_EQ(weights.factor, reference.factor) << "opacity " << opacity;
    for (int a = 0; a < 256; ++a) {
      ASSERT_EQ(weights.weight[a], reference.Weight(a)) << "opacity " << opacity << " a " << a;
      ASSERT_EQ(weights.alpha_candidate[a], reference.Candidate(a))
          << "opacity " << opacity << " a " << a;
    }
  }
}

TEST(BlendOverlay, ColourBytesMatchExtendedPrecision) {
  // Every source and destination byte for a spread of weights, then a seeded sample of all.
  auto check = [](int opacity, int a, int s, int d) {
    const X87Reference reference(opacity);
    const double weight = reference.Weight(a);
    const long long expected = std::clamp<long long>(reference.Byte(s, d, weight), 0, 255);
    // A failed ASSERT returns from this lambda only, so the loops around it carry on and may
    // report further mismatches.
    ASSERT_EQ(extended::TruncatedWeightedSum(s - d, weight, d), expected)
        << "opacity " << opacity << " a " << a << " s " << s << " d " << d;
  };
  for (auto [opacity, a] :
       {std::pair{100, 85}, {100, 1}, {37, 255}, {100, 170}, {33, 233}, {1, 1}, {99, 254}}) {
    for (int s = 0; s < 256; ++s) {
      for (int d = 0; d < 256; ++d)
        check(opacity, a, s, d);
    }
  }
  Random random(12345);
  for (int i = 0; i < 2'000'000; ++i) {
    check(random(101), random(256), random(256), random(256));
  }
}
#endif

TEST(BlendOverlay, ClipsToBothBitmaps) {
  struct Case {
    const char* what;
    int source_width, source_height, x, y;
    // Both ends are inclusive, and -1 to -1 matches no pixel. For x = -10, source columns 10 to 39
    // land on destination columns 0 to 29.
    int first_changed_column, last_changed_column, first_changed_row, last_changed_row;
  };
  const Case cases[] = {
      {"x = -10, as wide as the destination: source column 10 lands on 0", 40, 20, -10, 0, 0, 29, 0,
       19},
      {"a source taller than the rows left is cut at the bottom", 40, 50, 0, 5, 0, 39, 5, 29},
      {"x equal to the destination's width changes nothing", 40, 20, 40, 0, -1, -1, -1, -1},
      {"y equal to minus the source's height changes nothing", 40, 20, 0, -20, -1, -1, -1, -1},
      {"far-off offsets change nothing", 40, 20, 2'000'000'000, -2'000'000'000, -1, -1, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The source column index sits in its blue byte, so a misplaced column shows.
    Bitmap source(c.source_width, c.source_height);
    for (int y = 0; y < source.height(); ++y) {
      for (int x = 0; x < source.width(); ++x) {
        std::uint8_t* p = source.pixel(x, y);
        p[kBlue] = static_cast<std::uint8_t>(x);
        p[kGreen] = static_cast<std::uint8_t>(y);
        p[kRed] = 200;
        p[kAlpha] = 255;
      }
    }
    Bitmap dest(40, 30);
    // White with alpha 0 differs from the source's red 200 and alpha 255, so a pixel written by
    // mistake shows in both bytes checked below.
    dest.Fill(255, 255, 255, 0);
    // Opacity 100 with source alpha 255 weighs exactly 1, so covered pixels must equal the source
    // bytes and the column and row numbers survive unblended.
    BlendOverlay(source.view(), dest.view(), c.x, c.y, 100);
    for (int y = 0; y < dest.height(); ++y) {
      for (int x = 0; x < dest.width(); ++x) {
        const bool inside = x >= c.first_changed_column && x <= c.last_changed_column &&
                            y >= c.first_changed_row && y <= c.last_changed_row;
        const std::uint8_t* p = dest.pixel(x, y);
        if (inside) {
          ASSERT_EQ(p[kBlue], x - c.x) << x << "," << y;
          ASSERT_EQ(p[kGreen], y - c.y) << x << "," << y;
          ASSERT_EQ(p[kAlpha], 255);
        } else {
          ASSERT_EQ(p[kRed], 255) << x << "," << y << " should be untouched";
          ASSERT_EQ(p[kAlpha], 0);
        }
      }
    }
  }
}

TEST(ExtendedReal, QuotientsRoundToNearestEven) {
  // 1/3 = 0.0101..., its 64-bit significand 0xAAAA...AAAB (rounded up).
  EXPECT_EQ(extended::Quotient(1, 3).significand, 0xAAAAAAAAAAAAAAABULL);
  // The value is significand * 2^exponent: the significand is about two thirds of 2^64, and 2^-65
  // brings that to one third.
  EXPECT_EQ(extended::Quotient(1, 3).exponent, -65);
  // 42/100 is inexact and falls below 0.42: 150 * it truncates to 62.
  EXPECT_EQ(extended::Truncate(extended::Product(150, extended::Quotient(42, 100))), 62);
  EXPECT_EQ(extended::ToDouble(extended::Quotient(1, 2)), 0.5);
  EXPECT_EQ(extended::ToDouble(extended::Quotient(1, 10)), 0.1);
}

}  // namespace
}  // namespace frostlume

namespace frostlume {
namespace {

TEST(OverlayKernels, FastBytesEqualTheReferenceForEveryWeight) {
  // Every opacity and source alpha, each against every byte on the other side of a few
  // destination and source bytes.
  const int edges[] = {0, 1, 127, 128, 254, 255};
  // Opacity 0 and alpha 0 are left out here; the numeric cases above cover them through
  // BlendOverlay, which then keeps the destination.
  for (int opacity = 1; opacity <= 100; ++opacity) {
    const OverlayWeights weights = ComputeOverlayWeights(opacity);
    for (int a = 1; a < 256; ++a) {
      for (int edge : edges) {
        for (int other = 0; other < 256; ++other) {
          // Each edge byte serves once as source and once as destination, so the difference s - d
          // is met with both signs.
          for (auto [s, d] : {std::pair{edge, other}, std::pair{other, edge}}) {
            const auto reference = std::clamp<std::int64_t>(
                extended::TruncatedWeightedSum(s - d, weights.weight[a], d), 0, 255);
            ASSERT_EQ(FastBlendByte(s, d, weights, a), reference)
                << "opacity " << opacity << " a " << a << " s " << s << " d " << d;
          }
        }
      }
    }
  }
}

TEST(OverlayKernels, WholePicturesBlendToTheSameBytes) {
  const PictureStore& pictures = PictureStore::Embedded();
  Random random(7);
  for (const char* name : {"imgClouds", "imgNight"}) {
    // The lookup's result is dereferenced unchecked, so both names must exist in the embedded
    // store.
    const ConstBitmapView overlay = pictures.FindPicture(name)->pixels;
    // Every third level, and 100: full opacity, where an opaque pixel weighs exactly 1.
    std::vector<int> opacities;
    for (int opacity = 0; opacity < 100; opacity += 3)
      opacities.push_back(opacity);
    opacities.push_back(100);
    for (int opacity : opacities) {
      Bitmap under(400, 267);
      for (std::size_t i = 0; i < under.size_bytes(); ++i) {
        // The noise fills the alpha bytes too, so some destination alphas lie above the candidate
        // and some below.
        under.data()[i] = static_cast<std::uint8_t>(random(256));
      }
      // BlendOverlay writes into its destination, so every variant needs its own copy of the same
      // starting noise.
      Bitmap reference = under;
      SetOverlayKernel(OverlayKernel::kReference);
      BlendOverlay(overlay, reference.view(), 0, 0, opacity);
      for (OverlayKernel kernel : {OverlayKernel::kScalar, OverlayKernel::kVector}) {
        SetOverlayKernel(kernel);
        Bitmap by_view = under, by_runs = under;
        BlendOverlay(overlay, by_view.view(), 0, 0, opacity);
        // The overload taking the picture goes through its runs, the one above through the plain
        // pixel view; both must match the reference byte for byte.
        BlendOverlay(*pictures.FindPicture(name), by_runs.view(), 0, 0, opacity);
        ASSERT_EQ(by_view, reference) << name << " at " << opacity;
        ASSERT_EQ(by_runs, reference) << name << " at " << opacity << " through its runs";
      }
      // Leaves the vector kernel chosen for whatever blends next, whichever kernel the list above
      // ends with.
      SetOverlayKernel(OverlayKernel::kVector);
    }
  }
}

}  // namespace
}  // namespace frostlume
