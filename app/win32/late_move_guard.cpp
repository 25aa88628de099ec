#include "app/win32/late_move_guard.h"

#include <algorithm>

namespace frostlume {

void LateMoveGuard::Moving(WindowPosition from, WindowPosition to) {
  // The place the window goes to is no longer one it has left, so that this move is not refused.
  std::erase(left_behind_, to);
  left_behind_.push_back(from);
}

void LateMoveGuard::RefuseLateAnswer(WINDOWPOS& change) const {
  if ((change.flags & SWP_NOMOVE) == 0 &&
      std::find(left_behind_.begin(), left_behind_.end(), WindowPosition{change.x, change.y}) !=
          left_behind_.end()) {
    change.flags |= SWP_NOMOVE;
  }
}

}  // namespace frostlume
