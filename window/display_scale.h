// How many screen pixels stand for one pixel of the window's surface. The ornament is pixel
// art: on a scaled screen it is drawn larger by a whole factor, each pixel a square block, never
// resampled. The factor comes from what the desktop asks of its programs: QT_SCALE_FACTOR, the
// screen's entry in QT_SCREEN_SCALE_FACTORS, or else the screen's logical DPI (Xft.dpi) over 96.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "pictures/bitmap.h"
#include "window/surface_damage.h"

namespace frostlume {

struct ScreenScaleRequest {
  std::string_view scale_factor = {};  // QT_SCALE_FACTOR: one number for every screen
  std::string_view screen_scale_factors =
      {};                             // QT_SCREEN_SCALE_FACTORS: "2;1" or "DP-1=2;HDMI-1=1"
  std::string_view screen_name = {};  // the screen the window is on, and its place in the
  int screen_index = 0;               // list of screens
  double logical_dpi = 96;            // used when no screen factor is given
};

// The factor the request asks for, as Qt would scale a program by it, fractions too (1.25, 1.5),
// from 1 to 16. A number that does not parse as a positive factor counts as 1.
double DisplayScale(const ScreenScaleRequest& request);

// The nearest whole factor to DisplayScale, halves away from zero (1.5 is 2): the ornament's
// scale, at which each of its pixels is a square block of the screen.
int WholeDisplayScale(const ScreenScaleRequest& request);

// Each pixel of source inside rect (source pixels) becomes a scale x scale block of target.
// target holds source scaled by `scale`.
void ScalePixels(ConstBitmapView source, BitmapView target, int scale, const PixelRect& rect);

// Rectangles of surface pixels as the screen pixels that show them.
std::vector<PixelRect> ScaleRects(const std::vector<PixelRect>& rects, int scale);

// Multiplies every byte of the premultiplied pixels inside rect by weight / 255, rounded to the
// nearest: the whole window seen through a constant alpha, as a compositor blends it.
void WeighPixels(BitmapView pixels, std::uint8_t weight, const PixelRect& rect);

// The window's surface as the screen shows it: scaled by a whole factor, and weighed by the
// window's constant alpha where the compositor does not weigh the window itself.
class ScreenSurface {
 public:
  // What a present puts on the screen, and where it changed.
  struct Frame {
    ConstBitmapView pixels;
    SurfaceDamage damage;
  };
  // Memory for a copy of width x height pixels that the window system reads where it is, so
  // that the present puts the copy from there instead of copying it once more; null when it has
  // none to give, and the copy then holds its pixels itself.
  using Memory = std::function<std::shared_ptr<PixelMemory>(int width, int height)>;

  ScreenSurface() = default;
  explicit ScreenSurface(Memory memory) : memory_(std::move(memory)) {}

  // The surface itself at one pixel a pixel and unweighed; otherwise this copy, brought up to
  // date. Both shells present through this.
  Frame Show(ConstBitmapView surface, int scale, std::uint8_t weight, const SurfaceDamage& damage);

  // Brings the copy up to date where damage says the surface changed (everything, the first
  // time and after a change of size, factor or weight), and returns what changed on the screen.
  SurfaceDamage Update(ConstBitmapView surface, int scale, std::uint8_t weight,
                       const SurfaceDamage& damage);
  ConstBitmapView view() const { return pixels_.view(); }

  // Lets the copy and its memory go (the window system that read it has gone): the next Show
  // makes it anew.
  void Forget() { *this = ScreenSurface(std::move(memory_)); }

 private:
  Memory memory_;
  Bitmap pixels_;
  int scale_ = 0;
  int weight_ = -1;
};

}  // namespace frostlume
