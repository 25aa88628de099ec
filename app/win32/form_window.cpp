#include "app/win32/form_window.h"

#include <vector>

#include "app/win32/desktop_queries.h"

namespace frostlume {

void FormWindow::Attach(HWND window) {
  window_ = window;
  layered_ = std::make_unique<LayeredWindow>(window_);
  scale_ = WholeDisplayScale({.logical_dpi = static_cast<double>(WindowDpi(window_))});
}

bool FormWindow::FollowDpi(UINT dpi) {
  const int scale = WholeDisplayScale({.logical_dpi = static_cast<double>(dpi)});
  if (scale == scale_)
    return false;
  scale_ = scale;
  return true;
}

void FormWindow::ResizeWindow(int width, int height) {
  SetWindowPos(window_, nullptr, 0, 0, width * scale_, height * scale_,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

std::optional<PresentTarget> FormWindow::ReadyToPresent(ConstBitmapView surface,
                                                        std::uint8_t constant_alpha) const {
  if (window_ == nullptr)
    return std::nullopt;
  const WindowPosition at = Position();
  return PresentTarget{
      constant_alpha, at.left, at.top, surface.width() * scale_, surface.height() * scale_, scale_};
}

bool FormWindow::Put(ConstBitmapView surface, std::uint8_t constant_alpha,
                     const SurfaceDamage& changed) {
  // On a scaled screen each pixel is shown as a scale x scale block, never stretched by Windows.
  const ScreenSurface::Frame frame = screen_surface_.Show(surface, scale_, 255, changed);
  const std::vector<PixelRect> bands =
      DamageBands(frame.damage, frame.pixels.width(), frame.pixels.height());
  const WindowPosition at = Position();
  return layered_->Put(frame.pixels, bands, constant_alpha, POINT{at.left, at.top});
}

WindowPosition FormWindow::Position() const {
  RECT rect{};
  GetWindowRect(window_, &rect);
  return {rect.left, rect.top};
}

void FormWindow::MoveTo(WindowPosition position) {
  const WindowPosition from = Position();
  if (position == from)
    return;
  late_moves_.Moving(from, position);
  SetWindowPos(window_, nullptr, position.left, position.top, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void FormWindow::StepAside(bool aside) {
  if (!aside)
    return;
  layered_->SetTopmost(false);
  SetWindowPos(window_, GetForegroundWindow(), 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

}  // namespace frostlume
