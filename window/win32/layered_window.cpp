#include "window/win32/layered_window.h"

#include <cstring>

#include "win32/system_text.h"

namespace frostlume {

std::shared_ptr<DibPixels> DibPixels::Make(int width, int height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // rows from the top, as WindowBuffer keeps them
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  const HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap == nullptr)
    return nullptr;
  return std::make_shared<DibPixels>(bitmap, static_cast<std::uint8_t*>(bits), width, height);
}

LayeredWindow::~LayeredWindow() {
  // The bitmap goes with the last of its holders, once the device context has let it go.
  if (memory_ != nullptr) {
    SelectObject(memory_, first_bitmap_);
    DeleteDC(memory_);
  }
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
  if (bitmap_ != nullptr && width == bitmap_->width() && height == bitmap_->height())
    return true;
  // The memory device context is made once and keeps the bitmap selected: a tick only copies
  // and updates.
  if (memory_ == nullptr) {
    memory_ = CreateCompatibleDC(nullptr);
    if (memory_ == nullptr)
      return false;
  }
  std::shared_ptr<DibPixels> bitmap = DibPixels::Make(width, height);
  if (bitmap == nullptr)
    return false;
  // A surface drawn into the bitmap before keeps it alive, deselected, until it lets it go.
  const HGDIOBJ before = SelectObject(memory_, bitmap->bitmap());
  if (bitmap_ == nullptr)
    first_bitmap_ = before;
  bitmap_ = std::move(bitmap);
  bitmap_current_ = false;
  return true;
}

std::shared_ptr<PixelMemory> LayeredWindow::SurfaceMemory(int width, int height) {
  if (!EnsureBitmap(width, height))
    return nullptr;
  return bitmap_;
}

bool LayeredWindow::Put(ConstBitmapView surface, std::span<const PixelRect> changed,
                        std::uint8_t constant_alpha, POINT at) {
  if (!EnsureBitmap(surface.width(), surface.height()))
    return false;
  const int width = bitmap_->width();
  const int height = bitmap_->height();
  if (!bitmap_->Holds(surface)) {
    std::uint8_t* bits = bitmap_->bytes().data();
    const std::size_t stride = static_cast<std::size_t>(width) * kBytesPerPixel;
    const PixelRect whole{0, 0, width, height};
    for (const PixelRect& band :
         bitmap_current_ ? changed : std::span<const PixelRect>(&whole, 1)) {
      const PixelRect rect = Intersection(band, whole);
      for (int y = rect.y; y < rect.bottom(); ++y) {
        std::memcpy(bits + stride * y + static_cast<std::size_t>(rect.x) * kBytesPerPixel,
                    surface.row(y).data() + static_cast<std::size_t>(rect.x) * kBytesPerPixel,
                    static_cast<std::size_t>(rect.width) * kBytesPerPixel);
      }
    }
  }
  bitmap_current_ = true;
  GdiFlush();  // the bitmap's memory is read by GDI from here on

  POINT source{0, 0};
  SIZE size{width, height};
  BLENDFUNCTION blend{AC_SRC_OVER, 0, constant_alpha, AC_SRC_ALPHA};
  const BOOL shown =
      UpdateLayeredWindow(window_, nullptr, &at, &size, memory_, &source, 0, &blend, ULW_ALPHA);
  return shown != FALSE;
}

}  // namespace frostlume
