// The form's window as the screen shows it, on Windows: its whole scale factor, the layered
// window's present (scaled where the screen is), its place (with the late answers of Wine's
// window manager refused) and its stacking band.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/win32/late_move_guard.h"
#include "pictures/bitmap.h"
#include "window/display_scale.h"
#include "window/present_policy.h"
#include "window/screen_geometry.h"
#include "window/surface_damage.h"
#include "window/win32/layered_window.h"

namespace frostlume {

class FormWindow {
 public:
  // The window made, before anything is shown in it.
  void Attach(HWND window);
  // The window is gone.
  void Detach() { window_ = nullptr; }

  // Takes the whole factor nearest `dpi` over 96; true when it changed.
  bool FollowDpi(UINT dpi);

  // As DesktopPort asks them.
  std::string MakeLayered() { return layered_->MakeLayered(); }
  void ResizeWindow(int width, int height);
  int scale() const { return scale_; }
  bool UppermostAt(int x, int y) { return layered_->UppermostAt(x, y); }
  std::optional<PresentTarget> ReadyToPresent(ConstBitmapView surface,
                                              std::uint8_t constant_alpha) const;
  bool Put(ConstBitmapView surface, std::uint8_t constant_alpha, const SurfaceDamage& changed);
  WindowPosition Position() const;
  void MoveTo(WindowPosition position);
  void SetStackingBand(bool on_top) { layered_->SetTopmost(on_top); }
  // Out of the topmost band and beneath the program in the foreground, whatever "Always OnTop"
  // says; the band is set again once the program is gone.
  void StepAside(bool aside);

  LateMoveGuard& late_moves() { return late_moves_; }

 private:
  HWND window_ = nullptr;
  std::unique_ptr<LayeredWindow> layered_;
  // Screen pixels per surface pixel: the whole factor nearest the window's DPI over 96.
  int scale_ = 1;
  // The surface as the screen shows it, when scaled: drawn into the layered window's bitmap.
  ScreenSurface screen_surface_{[this](int width, int height) {
    return layered_ ? layered_->SurfaceMemory(width, height) : nullptr;
  }};
  LateMoveGuard late_moves_;
};

}  // namespace frostlume
