#include "window/window_surface.h"

#include <cstring>

#include "language/translation.h"

namespace frostlume {

void CopyAlphaChannel(BitmapView bitmap, ConstBitmapView picture) {
  for (int y = 0; y < bitmap.height(); ++y) {
    std::uint8_t* target = bitmap.row(y).data();
    const std::uint8_t* source = picture.row(y).data();
    for (int x = 0; x < bitmap.width(); ++x)
      target[x * 4 + kAlpha] = source[x * 4 + kAlpha];
  }
}

void Premultiply(BitmapView bitmap) {
  for (int y = 0; y < bitmap.height(); ++y) {
    std::uint8_t* pixel = bitmap.row(y).data();
    for (int x = 0; x < bitmap.width(); ++x, pixel += 4) {
      const unsigned a = pixel[kAlpha];
      pixel[kBlue] = static_cast<std::uint8_t>(pixel[kBlue] * a / 255);
      pixel[kGreen] = static_cast<std::uint8_t>(pixel[kGreen] * a / 255);
      pixel[kRed] = static_cast<std::uint8_t>(pixel[kRed] * a / 255);
    }
  }
}

void WindowSurface::BuildWindowSurface(WindowHost& host, const Picture& frame_picture) {
  // The surface is made before any message can be shown: a timer tick that runs inside the
  // message's own event loop then always finds a WindowBuffer to work on.
  // A copy of the frame picture as the build decoded it: the bytes a decode of its file gives,
  // without decoding again at every change of transparency level.
  FramePicture = DecodedPicture{Bitmap(frame_picture.pixels), frame_picture.png_color_type, {}};
  const ConstBitmapView decoded = FramePicture->pixels.view();

  // The colour exactly as stored; the fourth bytes are filled in below. Every byte is written,
  // so memory from the window system may hold anything to begin with.
  const auto bytes = static_cast<std::size_t>(decoded.width()) * decoded.height() * kBytesPerPixel;
  Bitmap buffer(decoded.width(), decoded.height(), host.SurfaceMemory(bytes));
  for (int y = 0; y < decoded.height(); ++y) {
    std::memcpy(buffer.row(y).data(), decoded.row(y).data(), buffer.row(y).size());
  }
  constexpr int kGreyWithAlpha = 4;
  constexpr int kRgbWithAlpha = 6;
  if (FramePicture->png_color_type == kRgbWithAlpha ||
      FramePicture->png_color_type == kGreyWithAlpha) {
    CopyAlphaChannel(buffer.view(), decoded);
  }
  Premultiply(buffer.view());
  WindowBuffer = std::move(buffer);
  ++builds_;

  if (std::string error = host.MakeLayered(); !error.empty())
    host.ShowFailure(error);
  host.ResizeWindow(decoded.width(), decoded.height());
  if (WindowBuffer && !host.Present(WindowBuffer->view(), ConstantAlpha, SurfaceDamage::Whole(),
                                    PresentKind::kRebuild)) {
    //: The window could not be given its picture when it was made; the program goes on.
    host.ShowFailure(Translate("Window", "No!!!!!"));
  }
}

void WindowSurface::SetWindowOpacity(WindowHost& host, const Picture& frame_picture,
                                     std::uint8_t alpha) {
  Free();
  ConstantAlpha = alpha;
  BuildWindowSurface(host, frame_picture);
}

void WindowSurface::Free() {
  WindowBuffer.reset();
  FramePicture.reset();
}

}  // namespace frostlume
