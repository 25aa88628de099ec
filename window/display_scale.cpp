#include "window/display_scale.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

namespace frostlume {
namespace {

// A positive factor, as Qt reads one; nullopt for anything else.
std::optional<double> ParseFactor(std::string_view text) {
  while (!text.empty() && text.front() == ' ')
    text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ')
    text.remove_suffix(1);
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !(value > 0) ||
      !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

// The screen's factor from QT_SCREEN_SCALE_FACTORS: its "name=factor" entry, or else the entry at
// its place in the list when the entries have no names. Entries are split at ';' or ','.
std::optional<double> ScreenFactor(const ScreenScaleRequest& request) {
  std::string_view rest = request.screen_scale_factors;
  int index = 0;
  while (!rest.empty()) {
    const std::size_t end = rest.find_first_of(";,");
    const std::string_view entry = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (entry.empty())
      continue;
    if (const std::size_t equals = entry.find('='); equals != std::string_view::npos) {
      if (entry.substr(0, equals) == request.screen_name)
        return ParseFactor(entry.substr(equals + 1));
    } else if (index == request.screen_index) {
      return ParseFactor(entry);
    }
    ++index;
  }
  return std::nullopt;
}

}  // namespace

double DisplayScale(const ScreenScaleRequest& request) {
  const double global = ParseFactor(request.scale_factor).value_or(1.0);
  double screen = 1.0;
  if (!request.screen_scale_factors.empty()) {
    screen = ScreenFactor(request).value_or(1.0);
  } else if (request.logical_dpi > 0) {
    screen = request.logical_dpi / 96.0;
  }
  // Beyond any screen there is; also keeps the window's size within the window system's range.
  constexpr double kLargest = 16;
  return std::clamp(global * screen, 1.0, kLargest);
}

int WholeDisplayScale(const ScreenScaleRequest& request) {
  return static_cast<int>(std::lround(DisplayScale(request)));
}

void ScalePixels(ConstBitmapView source, BitmapView target, int scale, const PixelRect& rect) {
  const PixelRect inside = Intersection(rect, {0, 0, source.width(), source.height()});
  if (inside.empty())
    return;
  for (int y = inside.y; y < inside.bottom(); ++y) {
    const std::uint8_t* from = source.pixel(inside.x, y);
    std::uint8_t* first = target.pixel(inside.x * scale, y * scale);
    // One row of blocks, then copies of it for the block's other rows.
    std::uint8_t* to = first;
    if (scale == 2) {  // the usual factor: each pixel stored twice in one 8-byte write
      for (int x = 0; x < inside.width; ++x, from += kBytesPerPixel, to += 2 * kBytesPerPixel) {
        std::uint32_t pixel;
        std::memcpy(&pixel, from, sizeof pixel);
        const std::uint64_t twice = pixel | std::uint64_t{pixel} << 32;
        std::memcpy(to, &twice, sizeof twice);
      }
    } else {
      for (int x = 0; x < inside.width; ++x, from += kBytesPerPixel) {
        for (int k = 0; k < scale; ++k, to += kBytesPerPixel)
          std::memcpy(to, from, kBytesPerPixel);
      }
    }
    const std::size_t bytes = static_cast<std::size_t>(inside.width) * scale * kBytesPerPixel;
    for (int k = 1; k < scale; ++k)
      std::memcpy(target.pixel(inside.x * scale, y * scale + k), first, bytes);
  }
}

std::vector<PixelRect> ScaleRects(const std::vector<PixelRect>& rects, int scale) {
  std::vector<PixelRect> scaled;
  scaled.reserve(rects.size());
  for (const PixelRect& rect : rects)
    scaled.push_back({rect.x * scale, rect.y * scale, rect.width * scale, rect.height * scale});
  return scaled;
}

void WeighPixels(BitmapView pixels, std::uint8_t weight, const PixelRect& rect) {
  const PixelRect inside = Intersection(rect, {0, 0, pixels.width(), pixels.height()});
  if (inside.empty() || weight == 255)
    return;
  const std::size_t bytes = static_cast<std::size_t>(inside.width) * kBytesPerPixel;
  for (int y = inside.y; y < inside.bottom(); ++y) {
    std::uint8_t* byte = pixels.pixel(inside.x, y);
    for (std::size_t i = 0; i < bytes; ++i) {
      // round(byte * weight / 255) without a division.
      const unsigned product = byte[i] * unsigned{weight} + 128;
      byte[i] = static_cast<std::uint8_t>((product + (product >> 8)) >> 8);
    }
  }
}

SurfaceDamage ScreenSurface::Update(ConstBitmapView surface, int scale, std::uint8_t weight,
                                    const SurfaceDamage& damage) {
  const int width = surface.width() * scale;
  const int height = surface.height() * scale;
  const bool fresh = scale != scale_ || weight != weight_ || pixels_.width() != width ||
                     pixels_.height() != height;
  if (fresh) {
    pixels_ = Bitmap();  // its memory first, which may be lent again at the same size
    pixels_ = Bitmap(width, height, memory_ ? memory_(width, height) : nullptr);
    scale_ = scale;
    weight_ = weight;
  } else if (pixels_.memory() != nullptr) {
    pixels_.memory()->AwaitReaders();  // the window system may still read the last present
  }
  // The bands do not overlap, so no pixel is scaled or weighed twice.
  const std::vector<PixelRect> bands =
      DamageBands(fresh ? SurfaceDamage::Whole() : damage, surface.width(), surface.height());
  const std::vector<PixelRect> on_screen = ScaleRects(bands, scale);
  for (std::size_t i = 0; i < bands.size(); ++i) {
    ScalePixels(surface, pixels_.view(), scale, bands[i]);
    WeighPixels(pixels_.view(), weight, on_screen[i]);
  }
  if (fresh || damage.whole)
    return SurfaceDamage::Whole();
  SurfaceDamage scaled;
  scaled.Clear();
  for (const PixelRect& rect : on_screen)
    scaled.Add(rect);
  return scaled;
}

ScreenSurface::Frame ScreenSurface::Show(ConstBitmapView surface, int scale, std::uint8_t weight,
                                         const SurfaceDamage& damage) {
  if (scale == 1 && weight == 255) {
    if (!pixels_.empty())
      Forget();  // not needed now, and no longer up to date
    return {surface, damage};
  }
  const SurfaceDamage on_screen = Update(surface, scale, weight, damage);
  return {view(), on_screen};
}

}  // namespace frostlume
