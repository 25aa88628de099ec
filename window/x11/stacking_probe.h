// Whether the window is the one seen at a point of its own: the probe each tick asks before it
// draws. Answered from a StackingView kept on a second connection to the display, without a round
// trip; where that connection cannot be had, or with FROSTLUME_PROBE=query, by walking the
// stacking order with round trips on the window's own connection.
#pragma once

#include <xcb/xcb.h>

#include <memory>

#include "window/x11/stacking_view.h"
#include "window/x11/x11_window.h"

namespace frostlume {

// A second connection to the display of a window, with the window's structure events selected on
// it. It carries the stacking view's events, and the present's requests, whose replies then wait
// there for the next tick's drain instead of waking Qt's event reader every tick.
class SideConnection {
 public:
  // Null when the display the environment names is not the window's (another server, or none).
  static std::unique_ptr<SideConnection> Open(const X11Window& window);
  ~SideConnection();
  SideConnection(const SideConnection&) = delete;
  SideConnection& operator=(const SideConnection&) = delete;

  xcb_connection_t* get() const { return connection_; }

 private:
  explicit SideConnection(xcb_connection_t* connection) : connection_(connection) {}
  xcb_connection_t* connection_;
};

class StackingProbe {
 public:
  // side: the connection for the view; null to ask by query.
  StackingProbe(const X11Window& window, SideConnection* side);
  ~StackingProbe();

  // Whether the window is the one seen at its own offset (x, y): the first window, from the top
  // of the stacking order, that is mapped, takes input and holds the point in its bounding and
  // input shapes is the window's top-level ancestor (the window manager's frame, or the window
  // itself when unmanaged). True when the server cannot tell.
  bool UppermostAt(int x, int y);

  // Whether it answers from the view on the side connection.
  bool by_view() const { return view_ != nullptr; }

  // The side connection's socket, which turns readable when the server tells the view of a
  // change; -1 without a view.
  int event_descriptor() const;
  // Hands the view the events that have come in, without waiting for more; how many there were,
  // or -1 once the connection has failed (its socket then stays readable with nothing to read).
  int DrainEvents();

 private:
  bool UppermostByQuery(int x, int y);
  bool UppermostInView(int x, int y);

  const X11Window& window_;
  xcb_connection_t* side_ = nullptr;  // null: by query
  std::unique_ptr<StackingView> view_;
  // Where the window sits: its top-level ancestor and its offset inside that ancestor's border.
  // Asked again (with round trips) only after the window got a new parent or moved within it.
  bool location_stale_ = true;
  xcb_window_t top_level_ = 0;
  int offset_x_ = 0;
  int offset_y_ = 0;
};

}  // namespace frostlume
