/*
 * Keeps the regions of the last built surface and turns them into X shapes; SetRegions only stores
 * them, Apply and FitToCompositor send them.
 */
#include "window/x11/window_shapes.h"

#include <utility>

#include "window/display_scale.h"

namespace frostlume {

void WindowShapes::SetRegions(std::vector<PixelRect> visible, std::vector<PixelRect> opaque) {
  visible_ = std::move(visible);
  opaque_ = std::move(opaque);
}

void WindowShapes::Apply(X11Window& x11, int scale) {
  if (visible_.empty())
    return;  // nothing built yet
  scale_ = scale;
  x11.SetInputShape(ScaleRects(visible_, scale_));
  // Without a remembered answer the comparison in FitToCompositor cannot match, so the bounding
  // shape is sent again even if the compositor is unchanged.
  compositor_running_.reset();
  FitToCompositor(x11);
}

void WindowShapes::FitToCompositor(X11Window& x11) {
  if (opaque_.empty())
    return;
  const bool running = x11.CompositorRunning();
  if (compositor_running_ == running)
    return;
  compositor_running_ = running;
  if (running) {
    x11.ResetBoundingShape();
  } else {
    x11.SetBoundingShape(ScaleRects(opaque_, scale_));
  }
}

}  // namespace frostlume
