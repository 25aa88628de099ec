// Under Wine the X window manager answers each place the window asks for, and with quick moves an
// answer can come after the window has asked for the next place. Wine takes it for a move of the
// window manager's own and moves the window back there; the next frame's present then asks for
// that old place anew, and the window stays short of where the drag let it go. A move made by
// anyone but this window to a place it has left is such a late answer and is refused: the answer
// to its last move keeps it where it was let go. Only the window itself goes back to places it
// has left; a window manager or Windows moving it to a place of their own (a monitor removed) is
// followed as before.
#pragma once

#include <windows.h>

#include <vector>

#include "window/screen_geometry.h"

namespace frostlume {

class LateMoveGuard {
 public:
  // A press starts a drag, or the start placed the window: nothing is left behind yet.
  void Forget() { left_behind_.clear(); }
  // The window moves itself from `from` to `to`.
  void Moving(WindowPosition from, WindowPosition to);
  // Takes the move out of a change that would take the window back to a place it has left.
  void RefuseLateAnswer(WINDOWPOS& change) const;

 private:
  std::vector<WindowPosition> left_behind_;
};

}  // namespace frostlume
