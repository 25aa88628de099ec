// A moment of the local wall clock, written as the tests write dates.
#pragma once

#include "countdown/countdown.h"

namespace frostlume::testing {

inline LocalDateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
  return {y, mo, d, h, mi, s, ms};
}

}  // namespace frostlume::testing
