#include "scene/extended_real.h"

#include <bit>
#include <cmath>

namespace frostlume::extended {
namespace {

using u128 = unsigned __int128;
using i128 = __int128;

int BitLength(u128 v) {
  const auto high = static_cast<std::uint64_t>(v >> 64);
  if (high != 0)
    return 128 - std::countl_zero(high);
  return 64 - std::countl_zero(static_cast<std::uint64_t>(v));
}

// value * 2^exponent, plus a sticky fraction below its last bit when `inexact` is set, rounded to
// `bits` significant bits with ties to even. The result keeps `bits` bits in its significand
// (top bit set), so the caller can narrow it to 64 bits.
Extended RoundTo(u128 value, int exponent, int bits, bool inexact = false) {
  if (value == 0)
    return {};
  const int length = BitLength(value);
  if (length <= bits) {
    const int shift = 64 - length;  // normalise to a 64-bit significand
    return {static_cast<std::uint64_t>(value) << shift, exponent - shift};
  }
  int drop = length - bits;
  u128 kept = value >> drop;
  const u128 rest = value & ((u128{1} << drop) - 1);
  const u128 half = u128{1} << (drop - 1);
  if (rest > half || (rest == half && (inexact || (kept & 1) != 0))) {
    ++kept;
    if (BitLength(kept) > bits) {  // carried into a new top bit: 1.111.. rounded to 10.000..
      kept >>= 1;
      ++drop;
    }
  }
  const int shift = 64 - bits;
  return {static_cast<std::uint64_t>(kept) << shift, exponent + drop - shift};
}

}  // namespace

Extended Quotient(std::uint64_t numerator, std::uint64_t denominator) {
  if (numerator == 0 || denominator == 0)
    return {};
  // Scale the numerator so that the integer quotient has more than 64 bits; the remainder then
  // only decides ties and the direction of a rounding at the last place.
  const int scale = 127 - BitLength(numerator);
  const u128 scaled = static_cast<u128>(numerator) << scale;
  return RoundTo(scaled / denominator, -scale, 64, scaled % denominator != 0);
}

Extended Product(Extended a, Extended b) {
  return RoundTo(static_cast<u128>(a.significand) * b.significand, a.exponent + b.exponent, 64);
}

Extended Product(std::uint64_t n, Extended x) {
  if (n == 0)
    return {};
  const int shift = std::countl_zero(n);
  return Product(Extended{n << shift, -shift}, x);
}

double ToDouble(Extended x) {
  if (x.significand == 0)
    return 0.0;
  const Extended narrowed = RoundTo(x.significand, x.exponent, 53);
  return std::ldexp(static_cast<double>(narrowed.significand >> 11), narrowed.exponent + 11);
}

std::int64_t Truncate(Extended x) {
  if (x.significand == 0 || x.exponent <= -64)
    return 0;
  if (x.exponent < 0)
    return static_cast<std::int64_t>(x.significand >> -x.exponent);
  return static_cast<std::int64_t>(x.significand << x.exponent);
}

std::int64_t TruncatedWeightedSum(std::int32_t difference, double weight, std::int32_t base) {
  if (weight == 0.0 || difference == 0)
    return base;
  // weight = m * 2^e exactly, with m a 53-bit integer.
  int e = 0;
  const double fraction = std::frexp(weight, &e);
  const auto m = static_cast<std::int64_t>(std::ldexp(fraction, 53));
  e -= 53;
  // The exact sum, scaled by 2^-e: base * 2^-e + difference * m. With the weight in 0..1,
  // -e stays below 90, so everything fits in 128 bits.
  const i128 scaled = (static_cast<i128>(base) << -e) + static_cast<i128>(difference) * m;
  if (scaled <= 0)
    return 0;
  return Truncate(RoundTo(static_cast<u128>(scaled), e, 64));
}

}  // namespace frostlume::extended
