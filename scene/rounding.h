// The two conversions of a real to an integer used by the scene.
#pragma once

#include <cmath>

namespace frostlume {

// Nearest integer, halves to even (98.5 -> 98, 99.5 -> 100), whatever the FPU's rounding mode.
inline int RoundHalfEven(double v) {
  const double floor = std::floor(v);
  const double rest = v - floor;
  double result = floor;
  if (rest > 0.5 || (rest == 0.5 && std::fmod(floor, 2.0) != 0.0))
    result = floor + 1.0;
  return static_cast<int>(result);
}

}  // namespace frostlume
