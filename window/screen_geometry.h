// Places and rectangles on the desktop, in screen pixels: where the window is, where the pointer
// is, and the monitors the window can be on.
#pragma once

namespace frostlume {

// A window's top-left corner in desktop coordinates.
struct WindowPosition {
  int left = 0;
  int top = 0;

  friend bool operator==(const WindowPosition&, const WindowPosition&) = default;
};

// A point in desktop coordinates.
struct ScreenPoint {
  int x = 0;
  int y = 0;
  friend bool operator==(const ScreenPoint&, const ScreenPoint&) = default;
};

// A rectangle in desktop coordinates; it covers left .. left + width - 1 and top .. top + height
// - 1, so left + width is the first column to its right.
struct ScreenRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;

  int right() const { return left + width; }
  int bottom() const { return top + height; }
  bool Contains(ScreenPoint point) const {
    return point.x >= left && point.x < right() && point.y >= top && point.y < bottom();
  }
};

// One monitor of the desktop: its whole rectangle, and its work area (the rectangle without the
// panels and docks that reserve room).
struct Monitor {
  ScreenRect geometry;
  ScreenRect work_area;
};

}  // namespace frostlume
