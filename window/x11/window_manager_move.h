// The window manager's move of the window (_NET_WM_MOVERESIZE), and the pointer questions around
// it: whether the move's button is still down, and whether the window manager has let the
// pointer go.
#pragma once

#include <cstdint>

#include "window/x11/x11_window.h"

namespace frostlume {

class WindowManagerMove {
 public:
  explicit WindowManagerMove(const X11Window& window);

  // Whether a window manager runs that offers _NET_WM_MOVERESIZE (its check window is alive and
  // lists the message among the ones it supports) and manages the window (it is not
  // override-redirect).
  bool Offered();

  // Hands the pointer to the window manager and asks it to move the window while `button`
  // stays pressed. root_x, root_y: where the button went down, in root coordinates.
  void Start(int root_x, int root_y, int button);

  // Ends a move the window manager may have begun only after the button came up (the release
  // then never reaches it). Ignored by the window manager when no move is going on.
  void Cancel();

  // Whether the pointer button (1 left, 2 middle, 3 right, ...) is down now.
  bool ButtonHeld(int button);

  // Whether no other client holds the pointer, so that a popup can take it: the window manager
  // lets it go only once it has handled the end of a move.
  bool PointerFree();

 private:
  void Send(std::uint32_t x, std::uint32_t y, std::uint32_t direction, std::uint32_t button);

  xcb_connection_t* connection_;
  xcb_window_t window_;
  xcb_window_t root_;
  xcb_atom_t move_resize_;          // _NET_WM_MOVERESIZE
  xcb_atom_t supported_;            // _NET_SUPPORTED
  xcb_atom_t supporting_wm_check_;  // _NET_SUPPORTING_WM_CHECK
};

}  // namespace frostlume
