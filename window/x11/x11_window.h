// One top-level window of Qt's X11 connection, and what Qt does not offer for it: its depth, the
// task-bar and pager states, the input and bounding shapes, its top-level ancestor, and the
// events of a new parent or of a compositor coming and going.
//
// One object serves one native window. Qt may replace the native window behind a widget (it does
// so when the stays-on-top flag changes before the first show); the owner then makes a new object
// for the new window.
#pragma once

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "window/pixel_region.h"

namespace frostlume {

class X11Window {
 public:
  // The window on Qt's X11 connection; null when the application does not run on X11.
  static std::unique_ptr<X11Window> ForWindow(std::uint32_t window);
  // The name of the display Qt connected to (-display, or else DISPLAY), for the connections of
  // the program's own beside Qt's; empty: DISPLAY's.
  static void SetDisplayName(std::string name);
  static const std::string& DisplayName();

  // The name the running window manager gives itself (its check window's _NET_WM_NAME), asked
  // on Qt's connection; empty when none runs, it gives no name, or the program is not on X11.
  static std::string WindowManagerName();

  // Whether Qt's X server has the XWAYLAND extension, as XWayland has since 23.1.
  static bool ServerHasXWaylandExtension();

  X11Window(xcb_connection_t* connection, std::uint32_t window);
  ~X11Window();
  X11Window(const X11Window&) = delete;
  X11Window& operator=(const X11Window&) = delete;

  xcb_connection_t* connection() const { return connection_; }
  std::uint32_t window() const { return window_; }
  std::uint32_t root() const { return root_; }
  // Whether the server offers the SHAPE extension.
  bool has_shape() const { return has_shape_; }

  // Bits per pixel of the window's visual including alpha: 32 for a window with an alpha
  // channel, 24 for one without, 0 when the server does not answer.
  int WindowDepth();

  // Where the window's top-left corner is on the screen as the server has it now, which the
  // toolkit learns only when the window manager's word on a move arrives; nothing when the
  // server does not answer.
  std::optional<std::pair<int, int>> RootPosition();

  // Adds _NET_WM_STATE_SKIP_TASKBAR and _NET_WM_STATE_SKIP_PAGER to the window's state: in the
  // property, which the window manager reads when the window is mapped, and by a message to the
  // window manager, which is how a mapped window changes its state.
  void SkipTaskbarAndPager();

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

  // Whether a compositing manager owns the _NET_WM_CM_S<screen> selection of the window's
  // screen.
  bool CompositorRunning();

  // Calls changed with the window the window manager names active (_NET_ACTIVE_WINDOW) each
  // time that changes; 0 for none.
  void WatchActiveWindow(std::function<void(std::uint32_t)> changed);
  // The active window while it is full-screen (_NET_WM_STATE_FULLSCREEN) and shown, with its
  // rectangle on the root.
  struct FullScreenWindow {
    std::uint32_t window = 0;
    PixelRect rect;
  };
  // Calls changed with the full-screen active window, or none: once at once, then each time the
  // active window or its state changes, or it is unmapped.
  void WatchActiveFullScreen(std::function<void(std::optional<FullScreenWindow>)> changed);
  // Asks the window manager to stack the window just beneath `sibling`, as a pager would.
  void StackBeneath(std::uint32_t sibling);
  // Calls changed with whether the screen saver shows (MIT-SCREEN-SAVER: active or cycling) each
  // time that changes, told by the server; once at once with the state now. Nothing where the
  // server lacks the extension.
  void WatchScreenSaver(std::function<void(bool)> changed);

  // Gives `window` the keyboard focus as a pager or task bar would ask for it: window managers
  // grant such a request, where they may refuse one from a program in the background. Without a
  // window manager (or for an unmanaged window) the focus is set directly; 0 gives it to
  // whatever window the pointer is over.
  void Activate(std::uint32_t window, bool managed);

  // The window's ancestor that is a child of the root, asked on `connection`: the window
  // manager's frame, or the window itself while it is not managed; 0 when the server does not
  // answer.
  std::uint32_t TopLevelAncestor(xcb_connection_t* connection) const;

  // Maps or unmaps the window behind Qt's back; Qt's idea of it stays shown.
  void SetMapped(bool mapped);

  // Waits until the server has carried out every request sent so far on the window's connection.
  void Sync();

 private:
  class EventFilter;
  EventFilter& Events();
  // Replaces the window's input or bounding shape with `region`.
  void SetShape(xcb_shape_kind_t kind, const std::vector<PixelRect>& region);
  // Adds `events` to this client's events of `window`, keeping the bits it has there.
  void SelectEvents(std::uint32_t window, std::uint32_t events);
  std::optional<FullScreenWindow> ActiveFullScreen();

  xcb_connection_t* connection_;
  std::uint32_t window_;
  std::uint32_t root_ = 0;
  int screen_number_ = 0;
  bool has_shape_ = false;
  std::uint32_t net_wm_state_ = 0;
  std::uint32_t skip_taskbar_ = 0;
  std::uint32_t skip_pager_ = 0;
  std::uint32_t compositor_selection_ = 0;  // _NET_WM_CM_S<screen>
  std::uint32_t active_window_ = 0;         // _NET_ACTIVE_WINDOW
  std::uint32_t full_screen_ = 0;           // _NET_WM_STATE_FULLSCREEN
  std::uint32_t restack_ = 0;               // _NET_RESTACK_WINDOW
  std::unique_ptr<EventFilter> event_filter_;
};

// Waits until the server has carried out every request sent so far on `connection`.
void SyncConnection(xcb_connection_t* connection);

}  // namespace frostlume
