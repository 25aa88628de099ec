// The top-level window the X server shows at a point of the screen, asked of the server on the
// spot: the root's children walked from the top with round trips. Slower than StackingView but
// with nothing to keep current; the fallback and the yardstick of the view.
#pragma once

#include <xcb/xcb.h>

namespace frostlume {

// The uppermost child of root that is mapped, takes input and holds the root point (x, y) in its
// extent and in its bounding and input shapes (when has_shape); XCB_WINDOW_NONE where only the
// root is, or when the server does not answer.
xcb_window_t QueryWindowAt(xcb_connection_t* connection, xcb_window_t root, bool has_shape, int x,
                           int y);

}  // namespace frostlume
