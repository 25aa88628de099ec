#include "settings/placement.h"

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
}  // namespace

WindowPosition RandomPlacement(const ScreenRect& work_area, Random& random) {
  WindowPosition position;
  position.left = work_area.left + random(work_area.width - kWindowWidth - kRightMargin);
  position.top = work_area.top + random(work_area.height - kWindowHeight);
  return position;
}

WindowPosition FirstStartPlacement(const ScreenRect& work_area) {
  return {work_area.right() - kWindowWidth - kRightMargin, work_area.bottom() - kWindowHeight};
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

}  // namespace frostlume
