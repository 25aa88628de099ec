// What a present sends to a window that keeps what it was last given (the X server keeps the
// window's pixels): nothing, only what changed, or the whole surface. The desktop window tells
// the policy plainly what each present is, and where and how the window shows it.
#pragma once

#include <cstdint>

#include "window/surface_damage.h"

namespace frostlume {

enum class PresentKind {
  kTick,     // an animation tick: the surface changed where its damage says
  kRebuild,  // a surface build: the surface is new
  kRepaint,  // the window lost its pixels (exposed, re-made, rescaled) and needs them all
};

// Where and how the window shows the surface; a change of any of it changes every pixel.
struct PresentTarget {
  std::uint8_t constant_alpha = 255;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  int scale = 1;
  friend bool operator==(const PresentTarget&, const PresentTarget&) = default;
};

class PresentPolicy {
 public:
  enum class Send { kNothing, kDamage, kWhole };

  // What this present must send. A tick sends only its damage, or nothing at all when it drew
  // nothing (the scene was covered), while the window still shows the last present at the same
  // target; anything else sends the whole surface.
  Send Decide(PresentKind kind, const PresentTarget& target, const SurfaceDamage& damage) const;

  // The present went out to the window, or failed (then the next one sends everything).
  void Presented(const PresentTarget& target, bool shown);

  // The window no longer shows what it was last given.
  void WindowLost() { current_ = false; }

  bool window_current() const { return current_; }

 private:
  bool current_ = false;
  PresentTarget last_;
};

}  // namespace frostlume
