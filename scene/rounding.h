// Rounding a real to the nearest integer as the scene does it.
#pragma once

#include <cmath>
#include <cstdint>

namespace frostlume {

// Nearest integer, halves to even (98.5 -> 98, 99.5 -> 100), whatever the FPU's rounding mode.
// Called for every snowflake on every tick, so the usual case takes no branch: flakes fall by
// random steps and a branch on the fraction would be mispredicted half of the time.
inline int RoundHalfEven(double v) {
  if (!(std::fabs(v) < 1e15)) {  // far outside the scene, and NaN: the plain way
    const double floor = std::floor(v);
    const double rest = v - floor;
    double result = floor;
    if (rest > 0.5 || (rest == 0.5 && std::fmod(floor, 2.0) != 0.0))
      result = floor + 1.0;
    return static_cast<int>(result);
  }
  // The floor as an integer: truncation, one less for a negative value with a fraction.
  std::int64_t floor = static_cast<std::int64_t>(v);
  floor -= static_cast<double>(floor) > v;
  const double rest = v - static_cast<double>(floor);  // exact below 2^52
  const bool up = (rest > 0.5) | ((rest == 0.5) & ((floor & 1) != 0));
  return static_cast<int>(floor + up);
}

}  // namespace frostlume
