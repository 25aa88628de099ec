// The window-system operations of the ornament's window on Windows: the layered style, the
// present through UpdateLayeredWindow, the stacking band and the probe of what is uppermost.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "pictures/bitmap.h"

namespace frostlume {

// A top-down 32-bit device-independent bitmap, B, G, R, A as WindowBuffer: what
// UpdateLayeredWindow shows, and memory a surface can be drawn into where it is.
class DibPixels final : public PixelMemory {
 public:
  // Null when the system gives no such bitmap.
  static std::shared_ptr<DibPixels> Make(int width, int height);
  DibPixels(HBITMAP bitmap, std::uint8_t* bits, int width, int height)
      : bitmap_(bitmap), bits_(bits), width_(width), height_(height) {}
  ~DibPixels() override { DeleteObject(bitmap_); }  // once no device context holds it
  DibPixels(const DibPixels&) = delete;
  DibPixels& operator=(const DibPixels&) = delete;

  std::span<std::uint8_t> bytes() override {
    return {bits_, static_cast<std::size_t>(width_) * height_ * kBytesPerPixel};
  }
  HBITMAP bitmap() const { return bitmap_; }
  int width() const { return width_; }
  int height() const { return height_; }
  bool Holds(ConstBitmapView pixels) const {
    return pixels.data() == bits_ && pixels.width() == width_ && pixels.height() == height_ &&
           pixels.stride() == static_cast<std::ptrdiff_t>(width_) * kBytesPerPixel;
  }

 private:
  HBITMAP bitmap_;
  std::uint8_t* bits_;
  int width_;
  int height_;
};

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
  // device-independent bitmap, unless the surface is that bitmap, then shows all of it with
  // UpdateLayeredWindow at `at` (screen coordinates) as premultiplied colour with per-pixel
  // alpha, weighted by constant_alpha / 255. False when the window system refused it.
  bool Put(ConstBitmapView surface, std::span<const PixelRect> changed, std::uint8_t constant_alpha,
           POINT at);

  // The window's bitmap at width x height, for a surface to be drawn into where Put shows it
  // from; null when the system gives none.
  std::shared_ptr<PixelMemory> SurfaceMemory(int width, int height);

 private:
  bool EnsureBitmap(int width, int height);

  HWND window_;
  std::shared_ptr<DibPixels> bitmap_;  // what the window shows, kept selected into memory_
  bool bitmap_current_ = false;        // bitmap_ holds the surface of the previous Put
  HDC memory_ = nullptr;               // holds bitmap_ selected for as long as both live
  HGDIOBJ first_bitmap_ = nullptr;     // what memory_ held before, given back when it goes
};

}  // namespace frostlume
