// What the engine asks of the window it draws into. The desktop window implements it with the
// window system; the offline renderer implements it with nothing but memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "pictures/bitmap.h"
#include "window/present_policy.h"
#include "window/surface_damage.h"

namespace frostlume {

class WindowHost {
 public:
  virtual ~WindowHost() = default;

  // Makes the window show only what Present gives it, with per-pixel alpha. Returns an empty
  // string on success, otherwise the system's text for the failure.
  virtual std::string MakeLayered() = 0;

  // Gives the window the size of its surface; its position does not change.
  virtual void ResizeWindow(int width, int height) = 0;

  // Memory of at least `bytes` bytes for the surface, which the window system reads where it is
  // when the surface is presented; null when it has none to give (the surface then holds its
  // pixels itself, and a present copies them).
  virtual std::shared_ptr<PixelMemory> SurfaceMemory(std::size_t /*bytes*/) { return nullptr; }

  // True when the window is the one the window system shows at the probe point, window offset
  // (75, 40): then the scene is visible and worth drawing.
  virtual bool SceneVisible() = 0;

  // Shows surface (premultiplied B, G, R, A) at the window's current position, every pixel
  // further weighted by constant_alpha / 255. kind says what the present is: a tick's, whose
  // damage tells what changed since the surface was last presented (a window that still shows
  // that present need only take those pixels), or a surface build's. False when the window
  // system refused it.
  virtual bool Present(ConstBitmapView surface, std::uint8_t constant_alpha,
                       const SurfaceDamage& damage, PresentKind kind) = 0;

  // A modal failure message. Timers may keep firing while it is open.
  virtual void ShowFailure(std::string_view message) = 0;
};

}  // namespace frostlume
