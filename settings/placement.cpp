#include "settings/placement.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "scene/scene.h"

namespace frostlume {
namespace {
constexpr int kRightMargin = 5;

// How far the window may stand out beyond the desktop's left and top edges, and how much of it
// must stay on the desktop before its right and bottom edges.
constexpr int kMaxOutLeft = 70;
constexpr int kMaxOutTop = 140;
constexpr int kMinInside = 30;

// Where a lost axis goes back to, from the desktop's top-left corner.
constexpr int kFallbackLeft = 550;
constexpr int kFallbackTop = 350;

std::int64_t OverlapArea(const ScreenRect& a, const ScreenRect& b) {
  const std::int64_t width = std::min(a.right(), b.right()) - std::max(a.left, b.left);
  const std::int64_t height = std::min(a.bottom(), b.bottom()) - std::max(a.top, b.top);
  return width > 0 && height > 0 ? width * height : 0;
}

std::int64_t Area(const ScreenRect& rect) {
  return std::int64_t{rect.width} * rect.height;
}

// Squared distance from the rectangle's centre to the nearest point of `to`, in half pixels.
std::int64_t CentreDistance(const ScreenRect& from, const ScreenRect& to) {
  const std::int64_t x = std::int64_t{from.left} * 2 + from.width;
  const std::int64_t y = std::int64_t{from.top} * 2 + from.height;
  const std::int64_t dx =
      std::max({std::int64_t{to.left} * 2 - x, std::int64_t{0}, x - std::int64_t{to.right()} * 2});
  const std::int64_t dy =
      std::max({std::int64_t{to.top} * 2 - y, std::int64_t{0}, y - std::int64_t{to.bottom()} * 2});
  return dx * dx + dy * dy;
}

}  // namespace

int WindowLayout::width() const {
  return kWindowWidth * scale;
}

int WindowLayout::height() const {
  return kWindowHeight * scale;
}

ScreenRect WindowLayout::SceneAt(WindowPosition position) const {
  return {position.left + kSceneInset * scale, position.top + kSceneInset * scale,
          kSceneWidth * scale, kSceneHeight * scale};
}

WindowPosition RandomPlacement(const ScreenRect& work_area, Random& random,
                               const WindowLayout& window) {
  WindowPosition position;
  position.left = work_area.left + random(work_area.width - window.width() - kRightMargin);
  position.top = work_area.top + random(work_area.height - window.height());
  return position;
}

WindowPosition FirstStartPlacement(const ScreenRect& work_area, const WindowLayout& window) {
  return {work_area.right() - window.width() - kRightMargin, work_area.bottom() - window.height()};
}

WindowPosition CorrectStoredPosition(WindowPosition stored, const ScreenRect& desktop) {
  WindowPosition position = stored;
  if (position.left < desktop.left - kMaxOutLeft || position.left > desktop.right() - kMinInside) {
    position.left = desktop.left + kFallbackLeft;
  }
  if (position.top < desktop.top - kMaxOutTop || position.top > desktop.bottom() - kMinInside) {
    position.top = desktop.top + kFallbackTop;
  }
  return position;
}

WindowPosition RestoreStoredPosition(WindowPosition stored, const StartEnvironment& environment) {
  const WindowLayout& window = environment.window;
  if (environment.monitors.size() <= 1) {
    const Monitor monitor = environment.monitors.empty()
                                ? Monitor{environment.desktop, environment.work_area}
                                : environment.monitors.front();
    const WindowPosition corrected = CorrectStoredPosition(stored, environment.desktop);
    if (corrected == stored) {
      // The correction's edges were drawn for the window at one pixel a pixel, and keep at least
      // 30 of its pixels on the screen. A place stored at a smaller scale (or by hand) can leave
      // a larger window mostly off the screen within them; there the rule of several monitors
      // holds: at least half of the scene on the screen.
      if (window.scale <= 1)
        return stored;
      const ScreenRect scene = window.SceneAt(stored);
      return OverlapArea(scene, monitor.geometry) * 2 >= Area(scene)
                 ? stored
                 : FirstStartPlacement(monitor.work_area, window);
    }
    // The corrected place is only a help when the scene is then on the screen: on a screen
    // smaller than the one it was made for, column 550 can leave most of it off.
    const ScreenRect scene = window.SceneAt(corrected);
    return OverlapArea(scene, monitor.geometry) == Area(scene)
               ? corrected
               : FirstStartPlacement(monitor.work_area, window);
  }

  const ScreenRect scene = window.SceneAt(stored);
  const Monitor* nearest = nullptr;
  std::int64_t nearest_distance = std::numeric_limits<std::int64_t>::max();
  for (const Monitor& monitor : environment.monitors) {
    if (OverlapArea(scene, monitor.geometry) * 2 >= Area(scene))
      return stored;
    // Ties go to the monitor listed first, the primary one.
    if (const std::int64_t distance = CentreDistance(scene, monitor.geometry);
        distance < nearest_distance) {
      nearest = &monitor;
      nearest_distance = distance;
    }
  }
  return FirstStartPlacement(nearest->work_area, window);
}

}  // namespace frostlume
