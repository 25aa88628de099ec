/*
 * Keeps the button that began the move and where in the window it took hold; later pointer
 * positions minus that grip give the window's place.
 */
#include "app/drag_gesture.h"

namespace frostlume {

bool DragGesture::Press(PointerButton button, ScreenPoint at, WindowPosition window) {
  if (button_)
    return false;  // a second button during a move
  button_ = button;
  // Pressed at (110, 70) on a window at (100, 50), the grip is (10, 20); a motion to (150, 90)
  // gives (140, 70).
  grip_ = {at.x - window.left, at.y - window.top};
  return true;
}

std::optional<WindowPosition> DragGesture::Motion(ScreenPoint at, bool held) {
  if (!button_)
    return std::nullopt;
  if (!held) {
    button_.reset();
    return std::nullopt;
  }
  return WindowPosition{at.x - grip_.x, at.y - grip_.y};
}

DragGesture::Ending DragGesture::Release(PointerButton button, ScreenPoint at) {
  if (!button_ || *button_ != button)
    return {};
  button_.reset();
  return {WindowPosition{at.x - grip_.x, at.y - grip_.y}, OpensMenu(button)};
}

}  // namespace frostlume
