// The form's window as the screen shows it: its scale, the weighing of its pixels where the
// compositor does not weigh them, the present into the native window (or Qt's paint where there
// is none), the window's shapes and task-bar states, and the report of the first frame. It
// follows the native window Qt shows now: Qt may replace it (a change of the stays-on-top flag
// before the first show re-creates it), and the new window then gets what the old one had.
#pragma once

#include <QSocketNotifier>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "pictures/bitmap.h"
#include "window/display_scale.h"
#include "window/present_policy.h"
#include "window/surface_damage.h"
#include "window/x11/stacking_probe.h"
#include "window/x11/window_manager_move.h"
#include "window/x11/window_shapes.h"
#include "window/x11/x11_present.h"
#include "window/x11/x11_window.h"

class QScreen;

namespace frostlume {

// What the desktop asks of its programs' scale, as the environment gave it before Qt started
// (Qt is kept from scaling the window itself: see WholeDisplayScale).
struct ScaleRequest {
  std::string scale_factor;          // QT_SCALE_FACTOR
  std::string screen_scale_factors;  // QT_SCREEN_SCALE_FACTORS
};

// What the desktop lets the window do, where that differs from a plain X desktop.
struct DesktopTraits {
  // The X server is XWayland: a Wayland compositor shows the window, and those of wlroots do not
  // weigh it by _NET_WM_WINDOW_OPACITY. The present weighs the pixels by the constant alpha
  // itself, which looks the same everywhere.
  bool weigh_opacity = false;
  // The window manager puts every window where it likes and moves it back from wherever the
  // window asks to go (wlroots' window manager for XWayland centres them all). The window is
  // left unmanaged (override-redirect) instead: it keeps its own place, moves itself, and the
  // compositor shows it above every other window, so it is always on top.
  bool unmanaged = false;
};

// The traits of the desktop Qt has connected to.
DesktopTraits ReadDesktopTraits();

// What the host tells of the window and the desktop around it, as it learns it.
struct HostReports {
  std::function<void()> window_lost;       // the window no longer shows what it was last given
  std::function<void(bool)> screen_saver;  // whether the screen saver shows, at each change
  std::function<void()> stacking_changed;  // a window over the desktop changed (WatchStacking)
  std::function<void()> scale_changed;     // the window's screen asks for another whole factor
  // Whether a full-screen window is the active one on the window's monitor, at each change.
  std::function<void(bool)> full_screen;
};

class X11WindowHost {
 public:
  X11WindowHost(QWidget& window, ScaleRequest scale_request, DesktopTraits desktop,
                HostReports reports);

  // Acts on the native window Qt shows now, if it is another than before.
  void FollowNativeWindow();
  // The window's scale follows the screen it is on; a change is reported (the core resizes it).
  void FollowScreenScale();
  // The built surface's shapes: input where it shows anything, drawn where a compositor or its
  // opacity allows.
  void ShapeTo(const Bitmap& surface);
  // No task-bar or pager entry; the window manager reads the states when the window is mapped.
  void SkipTaskbarAndPager();

  // The keyboard focus: taken when a second start asks for this ornament, given back to the
  // window that had it before on Escape.
  void TakeFocus();
  void GiveBackFocus();

  // As DesktopPort asks them.
  std::string MakeLayered();
  void ResizeWindow(int width, int height);  // and its shapes
  void SetStackingBand(bool on_top);
  // Out of a full-screen window's way: beneath it where a window manager stacks the window, off
  // the screen where the compositor shows it above everything (unmanaged).
  void StepAside(bool aside);
  std::shared_ptr<PixelMemory> SurfaceMemory(std::size_t bytes);
  int scale() const { return scale_; }
  bool UppermostAt(int x, int y);
  // Tells stacking_changed of the changes the probe's view hears of, from now on or no more;
  // false where the probe has no view to hear them.
  bool WatchStacking(bool watch);
  std::optional<PresentTarget> ReadyToPresent(ConstBitmapView surface, std::uint8_t constant_alpha);
  bool Put(ConstBitmapView surface, std::uint8_t constant_alpha, const SurfaceDamage& changed);

  // An expose of the window, from `surface` (null between a free and the next build): put by
  // the presenter where there is one (Qt then keeps no buffer of the window), else painted.
  void Paint(const Bitmap* surface, std::uint8_t constant_alpha);

  // The window's place on the screen as the X server has it once the window is shown: a move
  // the window manager made is there before Qt hears of it (a signal right after a drag saves
  // where the window is). Qt's own before that, off X11, or where the server does not answer.
  QPoint Position() const;

  // Whether the window is an X11 window; and the window manager's move of it as it is now, null
  // off X11.
  bool on_x11() const { return x11_ != nullptr; }
  WindowManagerMove* window_manager_move() const { return wm_move_.get(); }
  const DesktopTraits& desktop() const { return desktop_; }

 private:
  int ScaleOfScreen(const QScreen* screen) const;
  // What puts the surface's bytes straight into the window, made at the first ask; null when the
  // window's visual does not take them as they are, or with FROSTLUME_PRESENT=qt (then Qt paints
  // the window).
  X11Present* Presenter();
  void ApplyShapes();
  // The watch of the probe's view on the probe there is now.
  void FollowStacking();
  void FollowFullScreen(std::optional<X11Window::FullScreenWindow> active);
  // With FROSTLUME_REPORT_FIRST_FRAME set, one line on stderr once the first present reached the
  // window on the screen.
  void ReportFirstFrame();

  QWidget& window_;
  ScaleRequest scale_request_;
  DesktopTraits desktop_;
  HostReports reports_;
  bool watching_stacking_ = false;
  std::unique_ptr<QSocketNotifier> stacking_notifier_;  // while watched, on the probe's socket
  int scale_ = 1;  // screen pixels a side for each surface pixel
  // The surface as the screen shows it, scaled or weighed, in memory the server reads.
  ScreenSurface screen_surface_;
  // The native window's operations, each null off X11; dropped in the reverse order.
  std::unique_ptr<X11Window> x11_;
  std::unique_ptr<SideConnection> side_;  // for the probe's view and the present
  std::unique_ptr<StackingProbe> probe_;
  std::unique_ptr<WindowManagerMove> wm_move_;
  bool presenter_tried_ = false;
  std::unique_ptr<X11Present> presenter_;
  WindowShapes shapes_;
  // A compositor owns the screen, as its selection was when it last changed hands: each present
  // then sends the whole window (Put says why).
  bool composited_ = false;
  bool shaped_ = false;         // the surface's shapes are known
  bool skips_taskbar_ = false;  // the window has left the task bar and the pager
  bool paint_failed_ = false;
  std::uint32_t previous_active_ = 0;  // the last window other than this one to have the focus
  bool first_frame_reported_ = false;
  std::uint32_t full_screen_window_ = 0;  // the full-screen window in front, while one is
};

}  // namespace frostlume
