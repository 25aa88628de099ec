// The program's one pseudo-random generator.
#pragma once

#include <cstdint>

namespace frostlume {

// Random(n): uniform integers from 0 to n - 1. A permuted congruential generator (PCG32,
// XSH-RR output) with unbiased bounding by rejection, so the sequence is the same on every
// platform and compiler. Every run starts from the same fixed seed unless it asks for a clock
// seed, so the scene's random choices repeat from run to run.
class Random {
 public:
  static constexpr std::uint64_t kFixedSeed = 0x46524f53544c554dULL;

  explicit Random(std::uint64_t seed = kFixedSeed) { Seed(seed); }
  void Seed(std::uint64_t seed);

  // An integer from 0 to n - 1; 0 when n <= 0 (no caller asks for that).
  std::int32_t operator()(std::int32_t n);

  // Number of 32-bit draws made so far, for tests that check that nothing was drawn.
  std::uint64_t draws() const { return draws_; }

 private:
  std::uint32_t Next();

  std::uint64_t state_ = 0;
  std::uint64_t draws_ = 0;
};

// A seed taken from the clock, for a run started with "add".
std::uint64_t ClockSeed();

}  // namespace frostlume
