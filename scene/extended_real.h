// Exact emulation of the 64-bit-significand ("extended") arithmetic the overlay blend is defined
// in. The blend's results at rounding edges depend on it, and `long double` is that format only
// on x86 compilers that use the x87 unit, so the arithmetic is done on integers instead and gives
// the same bytes on every platform.
#pragma once

#include <cstdint>

namespace frostlume::extended {

// A non-negative value significand * 2^exponent; the significand's top bit is set unless the
// value is zero.
struct Extended {
  std::uint64_t significand = 0;
  int exponent = 0;
};

// numerator / denominator rounded to the nearest extended value, ties to even.
Extended Quotient(std::uint64_t numerator, std::uint64_t denominator);

// a * b rounded to the nearest extended value, ties to even.
Extended Product(Extended a, Extended b);

// n * x rounded to the nearest extended value, ties to even.
Extended Product(std::uint64_t n, Extended x);

// x rounded to the nearest double, ties to even.
double ToDouble(Extended x);

// x truncated toward zero. x must be below 2^63.
std::int64_t Truncate(Extended x);

// The nearest extended value to 1/255: 0x8080808080808081 * 2^-71, slightly above 1/255.
inline constexpr Extended kOneOver255{0x8080808080808081ULL, -71};

// trunc(extended(difference * weight + base)): the difference and the base are small integers,
// the weight a double within 0..1. The product is exact in extended precision; the sum is rounded
// to 64 significant bits before it is truncated toward zero. The result is never below zero for
// a weight within 0..1 and a base and base + difference that are not negative.
std::int64_t TruncatedWeightedSum(std::int32_t difference, double weight, std::int32_t base);

}  // namespace frostlume::extended
