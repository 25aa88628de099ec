/*
 * Steps a 64-bit state by multiply and add, scrambles each old state into 32 bits, and bounds
 * those by redrawing.
 */
#include "scene/random.h"

#include <chrono>

namespace frostlume {
namespace {
constexpr std::uint64_t kMultiplier = 6364136223846793005ULL;
constexpr std::uint64_t kIncrement = 1442695040888963407ULL;
}  // namespace

void Random::Seed(std::uint64_t seed) {
  state_ = 0;
  Next();
  state_ += seed;
  Next();
  // The two steps above belong to seeding and don't count as draws.
  draws_ = 0;
}

std::uint32_t Random::Next() {
  const std::uint64_t old = state_;
  state_ = old * kMultiplier + kIncrement;
  const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
  const auto rotation = static_cast<std::uint32_t>(old >> 59u);
  ++draws_;
  // With rotation 0 the mask makes the left shift 0; a shift by 32 would be undefined.
  return (xorshifted >> rotation) | (xorshifted << ((32u - rotation) & 31u));
}

std::int32_t Random::operator()(std::int32_t n) {
  if (n <= 0)
    return 0;
  const auto bound = static_cast<std::uint32_t>(n);
  // Values below the threshold would make the low residues more likely; draw again.
  const std::uint32_t threshold = (0u - bound) % bound;
  // For n = 10 the threshold is 2^32 mod 10 = 6, so 0 to 5 are redrawn.
  for (;;) {
    const std::uint32_t r = Next();
    if (r >= threshold)
      return static_cast<std::int32_t>(r % bound);
  }
}

std::uint64_t ClockSeed() {
  return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

}  // namespace frostlume
