// The window-system operations of the ornament's window on Windows: the layered style, the
// present through UpdateLayeredWindow, the stacking band and the probe of what is uppermost.
#pragma once

#include <windows.h>

#include <cstdint>
#include <span>
#include <string>

#include "pictures/bitmap.h"

namespace frostlume {

class LayeredWindow {
 public:
  explicit LayeredWindow(HWND window) : window_(window) {}
  ~LayeredWindow();
  LayeredWindow(const LayeredWindow&) = delete;
  LayeredWindow& operator=(const LayeredWindow&) = delete;

  // Adds WS_EX_LAYERED to the window's extended style: from then on it shows only what Put gives
  // it. Empty on success, otherwise the system's text for the failure.
  std::string MakeLayered();

  // Whether the window is the one WindowFromPoint finds at window offset (x, y): it is uppermost
  // there and its pixel there is not fully transparent.
  bool UppermostAt(int x, int y) const;

  // Into the topmost band or out of it, without moving or resizing the window.
  void SetTopmost(bool topmost);

  // Brings the pixels of `changed` (the whole surface after a resize) into the window's
  // device-independent bitmap, then shows all of it with UpdateLayeredWindow at `at` (screen
  // coordinates) as premultiplied colour with per-pixel alpha, weighted by constant_alpha / 255.
  // False when the window system refused it.
  bool Put(ConstBitmapView surface, std::span<const PixelRect> changed, std::uint8_t constant_alpha,
           POINT at);

 private:
  bool EnsureBitmap(int width, int height);

  HWND window_;
  HBITMAP bitmap_ = nullptr;        // top-down 32-bit DIB section, B, G, R, A as WindowBuffer
  HDC memory_ = nullptr;            // holds bitmap_ selected for as long as both live
  HGDIOBJ first_bitmap_ = nullptr;  // what memory_ held before, given back when it goes
  std::uint8_t* bits_ = nullptr;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace frostlume
