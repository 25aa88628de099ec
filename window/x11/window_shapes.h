// The window's two shapes on X. Input reaches it only where it shows something, as on a layered
// window; the rest of its rectangle belongs to what lies beneath. Without a compositor the
// shadow would show as a black box, so the window is then cut to its opaque part; with one it is
// whole.
//
// Under XWayland the input shape decides only among X windows: XWayland 22.1 passes neither
// shape on to the Wayland compositor, which gives the pointer and the focus to the window's
// whole rectangle (sway, GNOME Shell and KWin alike; a bounding shape changes nothing there).
#pragma once

#include <optional>
#include <vector>

#include "pictures/bitmap.h"
#include "window/x11/x11_window.h"

namespace frostlume {

class WindowShapes {
 public:
  // The regions of the built surface, in its own pixels: where its alpha is not 0, and where it
  // is 255.
  void SetRegions(std::vector<PixelRect> visible, std::vector<PixelRect> opaque);

  // Sets both shapes anew at `scale` screen pixels a surface pixel: for a new window, a new
  // parent (a window manager learns an input shape only from a change it sees) or a new scale.
  void Apply(X11Window& x11, int scale);

  // Fits the bounding shape to whether a compositor runs now.
  void FitToCompositor(X11Window& x11);

 private:
  std::vector<PixelRect> visible_;
  std::vector<PixelRect> opaque_;
  int scale_ = 1;
  std::optional<bool> compositor_running_;  // as the bounding shape was last fitted
};

}  // namespace frostlume
