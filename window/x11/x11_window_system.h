// The window-system operations Qt does not offer, done with xcb on the connection Qt already
// holds: the task-bar and pager states, the window manager's move, the stacking order at a point,
// the input and bounding shapes, and whether a compositor runs.
//
// One object serves one native window. Qt may replace the native window behind a widget (it does
// so when the stays-on-top flag changes before the first show); the owner then makes a new object
// for the new window.
#pragma once

#include <xcb/shape.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "window/pixel_region.h"
#include "window/x11/stacking_view.h"
#include "window/x11/x11_present.h"

namespace frostlume {

class X11WindowSystem {
 public:
  // Operations on one top-level window of Qt's X11 connection; null when the application does
  // not run on X11 (callers then fall back to what Qt offers, or to a neutral answer).
  static std::unique_ptr<X11WindowSystem> ForWindow(std::uint32_t window);

  // The name the running window manager gives itself (its check window's _NET_WM_NAME), asked
  // on Qt's connection; empty when none runs, it gives no name, or the program is not on X11.
  static std::string WindowManagerName();

  // Bits per pixel of the window's visual including alpha: 32 for a window with an alpha
  // channel, 24 for one without, 0 when the server does not answer.
  int WindowDepth();

  // The native window this object acts on.
  std::uint32_t window() const { return window_; }

  // Adds _NET_WM_STATE_SKIP_TASKBAR and _NET_WM_STATE_SKIP_PAGER to the window's state: in the
  // property, which the window manager reads when the window is mapped, and by a message to the
  // window manager, which is how a mapped window changes its state.
  void SkipTaskbarAndPager();

  // Whether a window manager runs that offers _NET_WM_MOVERESIZE (its check window is alive and
  // lists the message among the ones it supports) and manages the window (it is not
  // override-redirect).
  bool WindowManagerMoves();

  // Hands the pointer to the window manager and asks it to move the window while `button`
  // stays pressed. root_x, root_y: where the button went down, in root coordinates.
  void StartMove(int root_x, int root_y, int button);

  // Ends a move the window manager may have begun only after the button came up (the release
  // then never reaches it). Ignored by the window manager when no move is going on.
  void CancelMove();

  // Whether the pointer button (1 left, 2 middle, 3 right, ...) is down now.
  bool ButtonHeld(int button);

  // Whether no other client holds the pointer, so that a popup can take it: the window manager
  // lets it go only once it has handled the end of a move.
  bool PointerFree();

  // Whether the window is the one seen at its own offset (x, y): the first window, from the top
  // of the stacking order, that is mapped, takes input and holds the point in its bounding and
  // input shapes is the window's top-level ancestor (the window manager's frame, or the window
  // itself when unmanaged). True when the server cannot tell.
  //
  // Answered from a StackingView on a connection of its own, without a round trip; where that
  // connection cannot be had, or with FROSTLUME_PROBE=query, by walking the stacking order with
  // round trips.
  bool UppermostAt(int x, int y);

  // What puts WindowBuffer's bytes straight into the window; null when the window's visual does
  // not take them as they are, or with FROSTLUME_PRESENT=qt (then Qt paints the window).
  X11Present* Presenter();

  // Pointer input reaches the window only inside region (window pixels); elsewhere it falls
  // through to what lies beneath.
  void SetInputShape(const std::vector<PixelRect>& region);

  // The window is drawn only inside region, or everywhere again with ResetBoundingShape.
  void SetBoundingShape(const std::vector<PixelRect>& region);
  void ResetBoundingShape();

  // Calls reparented each time the window gets a new parent: a window manager framed it, or a
  // new window manager took it over. A window manager learns a client's input shape only from
  // a change it sees while it manages the client, so the shape is set again then.
  void WatchReparenting(std::function<void()> reparented);

  // Calls changed each time the _NET_WM_CM_S<screen> selection changes hands: a compositor
  // started, or the one that ran has gone. Told by the server (XFixes), not found by polling.
  void WatchCompositor(std::function<void()> changed);

  // Waits until the server has carried out every request sent so far.
  void Sync();

  // Whether a compositing manager owns the _NET_WM_CM_S<screen> selection of the window's
  // screen.
  bool CompositorRunning();

  X11WindowSystem(xcb_connection_t* connection, std::uint32_t window);
  ~X11WindowSystem();

 private:
  class EventFilter;
  EventFilter& Events();

  // Replaces the window's input or bounding shape with `region`.
  void SetShape(xcb_shape_kind_t kind, const std::vector<PixelRect>& region);

  // The window's ancestor that is a child of the root: the window manager's frame, or the
  // window itself while it is not managed; 0 when the server does not answer.
  std::uint32_t TopLevelAncestor(xcb_connection_t* connection);
  bool UppermostByQuery(int x, int y);
  bool UppermostInView(int x, int y);
  // Opens the view's connection and reads the stacking order once; false when it cannot.
  bool StartStackingView();
  // Hands the view the events that have come in, without waiting for more.
  void DrainStackingEvents();

  xcb_connection_t* connection_;
  std::uint32_t window_;
  std::uint32_t root_ = 0;
  int screen_number_ = 0;
  bool has_shape_ = false;
  std::uint32_t net_wm_state_ = 0;
  std::uint32_t skip_taskbar_ = 0;
  std::uint32_t skip_pager_ = 0;
  std::uint32_t move_resize_ = 0;
  std::uint32_t compositor_selection_ = 0;  // _NET_WM_CM_S<screen>
  std::uint32_t supported_ = 0;             // _NET_SUPPORTED
  std::uint32_t supporting_wm_check_ = 0;   // _NET_SUPPORTING_WM_CHECK
  std::unique_ptr<EventFilter> event_filter_;

  enum class Probe { kView, kQuery };
  Probe probe_ = Probe::kView;
  xcb_connection_t* stacking_connection_ = nullptr;  // the view's own, null until started
  std::unique_ptr<StackingView> stacking_view_;
  // Where the window sits: its top-level ancestor and its offset inside that ancestor's border.
  // Asked again (with round trips) only after the window got a new parent or moved within it.
  bool location_stale_ = true;
  xcb_window_t top_level_ = 0;
  int offset_x_ = 0;
  int offset_y_ = 0;

  bool presenter_tried_ = false;
  std::unique_ptr<X11Present> presenter_;
};

}  // namespace frostlume
