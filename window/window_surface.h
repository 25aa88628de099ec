// The window's whole content: the frame picture made premultiplied, with the scene painted into
// its inner area on every visible tick, and the whole-window opacity it is shown with.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "pictures/bitmap.h"
#include "pictures/picture_codec.h"
#include "pictures/picture_store.h"
#include "window/window_host.h"

namespace frostlume {

// The whole-window alpha of the ten transparency levels "0%" .. "90%": 255 - 22 * level.
inline constexpr std::array<std::uint8_t, 10> kTransparencyAlpha = {255, 233, 211, 189, 167,
                                                                    145, 123, 101, 79,  57};

// The fourth byte of each bitmap pixel becomes the picture's alpha at the same place; colour
// bytes are untouched. Both have the bitmap's size.
void CopyAlphaChannel(BitmapView bitmap, ConstBitmapView picture);

// Each colour byte c becomes c * a / 255 (remainder dropped), a being the pixel's fourth byte.
void Premultiply(BitmapView bitmap);

class WindowSurface {
 public:
  // Makes the window layered, builds FramePicture and WindowBuffer from imgBg, sizes the window
  // and presents the surface; a failed present says "No!!!!!". Expects neither to exist.
  void BuildWindowSurface(WindowHost& host, const Picture& frame_picture);

  // Frees the surface, takes the new whole-window alpha and builds again from imgBg, also when
  // the alpha is the one already in force.
  void SetWindowOpacity(WindowHost& host, const Picture& frame_picture, std::uint8_t alpha);

  // Frees WindowBuffer and FramePicture.
  void Free();

  // Null while the surface is not built, also while a failure message of a rebuild is open.
  // Before the pixels change, AwaitReaders: the window system may still be reading them.
  Bitmap* window_buffer() { return WindowBuffer ? &*WindowBuffer : nullptr; }
  const Bitmap* window_buffer() const { return WindowBuffer ? &*WindowBuffer : nullptr; }
  std::uint8_t constant_alpha() const { return ConstantAlpha; }
  // Returns once the window system has read what was presented from WindowBuffer.
  void AwaitReaders() {
    if (WindowBuffer && WindowBuffer->memory() != nullptr)
      WindowBuffer->memory()->AwaitReaders();
  }
  // How many times the surface has been built: each build starts again from the frame picture.
  std::uint64_t builds() const { return builds_; }

 private:
  std::optional<Bitmap> WindowBuffer;          // written by builds and visible ticks
  std::optional<DecodedPicture> FramePicture;  // an independent copy of imgBg, decoded
  std::uint8_t ConstantAlpha = 0;              // 0 until a transparency level is applied
  std::uint64_t builds_ = 0;
};

}  // namespace frostlume
