/*
 * Keeps a GDI bitmap as a copy of the surface and shows the window from it. Put has EnsureBitmap
 * provide a bitmap of the surface's size, copies the changed rows into its memory and passes the
 * device context holding it to UpdateLayeredWindow. That call works only on a layered window, so
 * MakeLayered has to come first. The bitmap and the context belong to the object; the window is
 * not destroyed with it.
 */
#include "window/win32/layered_window.h"

#include <cstring>

#include "win32/system_text.h"

namespace frostlume {

LayeredWindow::~LayeredWindow() {
  if (memory_ != nullptr) {
    // GDI does not delete a bitmap that is still selected into a device context, so the context
    // gets its first one back before either goes.
    SelectObject(memory_, first_bitmap_);
    DeleteDC(memory_);
  }
  if (bitmap_ != nullptr)
    DeleteObject(bitmap_);
}

std::string LayeredWindow::MakeLayered() {
  const LONG_PTR style = GetWindowLongPtrW(window_, GWL_EXSTYLE);
  // The old style is the result, and it may be 0: only the last error tells a failure.
  SetLastError(0);
  if (SetWindowLongPtrW(window_, GWL_EXSTYLE, style | WS_EX_LAYERED) == 0 && GetLastError() != 0)
    return SystemErrorText(GetLastError());
  return {};
}

bool LayeredWindow::UppermostAt(int x, int y) const {
  RECT rect{};
  if (!GetWindowRect(window_, &rect))
    return false;
  // WindowFromPoint takes screen coordinates, so the offset is added to the window's corner.
  const POINT probe{rect.left + x, rect.top + y};
  return WindowFromPoint(probe) == window_;
}

void LayeredWindow::SetTopmost(bool topmost) {
  SetWindowPos(window_, topmost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

bool LayeredWindow::EnsureBitmap(int width, int height) {
  if (bitmap_ != nullptr && width == width_ && height == height_)
    return true;
  // The memory device context is made once and keeps the bitmap selected: a tick only copies
  // and updates.
  if (memory_ == nullptr) {
    memory_ = CreateCompatibleDC(nullptr);
    if (memory_ == nullptr)
      return false;
  }
  if (bitmap_ != nullptr) {
    SelectObject(memory_, first_bitmap_);
    DeleteObject(bitmap_);
  }
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // rows from the top, as WindowBuffer keeps them
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  bits_ = static_cast<std::uint8_t*>(bits);
  // After a failed creation the size is 0 and bitmap_ is null, so the next Put tries again and
  // copies the whole surface.
  width_ = bitmap_ != nullptr ? width : 0;
  height_ = bitmap_ != nullptr ? height : 0;
  if (bitmap_ != nullptr)
    first_bitmap_ = SelectObject(memory_, bitmap_);
  return bitmap_ != nullptr;
}

bool LayeredWindow::Put(ConstBitmapView surface, std::span<const PixelRect> changed,
                        std::uint8_t constant_alpha, POINT at) {
  // Worked out before EnsureBitmap, which overwrites the size compared here. A new bitmap has none
  // of the earlier pixels, so copying only `changed` would leave the rest of it blank.
  const bool fresh = bitmap_ == nullptr || surface.width() != width_ || surface.height() != height_;
  if (!EnsureBitmap(surface.width(), surface.height()))
    return false;
  // The rows of a DIB are padded to a multiple of four bytes, which 32-bit pixels fill exactly, so
  // the stride needs no rounding.
  const std::size_t stride = static_cast<std::size_t>(width_) * kBytesPerPixel;
  const PixelRect whole{0, 0, width_, height_};
  for (const PixelRect& band : fresh ? std::span<const PixelRect>(&whole, 1) : changed) {
    const PixelRect rect = Intersection(band, whole);
    for (int y = rect.y; y < rect.bottom(); ++y) {
      std::memcpy(bits_ + stride * y + static_cast<std::size_t>(rect.x) * kBytesPerPixel,
                  surface.row(y).data() + static_cast<std::size_t>(rect.x) * kBytesPerPixel,
                  static_cast<std::size_t>(rect.width) * kBytesPerPixel);
    }
  }
  GdiFlush();  // the bitmap's memory is read by GDI from here on

  POINT source{0, 0};
  SIZE size{width_, height_};
  BLENDFUNCTION blend{AC_SRC_OVER, 0, constant_alpha, AC_SRC_ALPHA};
  const BOOL shown =
      UpdateLayeredWindow(window_, nullptr, &at, &size, memory_, &source, 0, &blend, ULW_ALPHA);
  return shown != FALSE;
}

}  // namespace frostlume
