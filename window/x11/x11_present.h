// Shows WindowBuffer in the window by handing its bytes to the X server as they are: one copy
// into memory the server shares (MIT-SHM), or, where the server cannot share memory with us
// (another machine), sent over the connection. Nothing in between clears or re-composes them.
//
// Only for a window whose visual takes WindowBuffer's bytes unchanged: depth 32, true colour with
// red, green and blue at bits 16, 8 and 0, 32 bits a pixel, least significant byte first; then
// the premultiplied B, G, R, A of the buffer are the window's pixels.
#pragma once

#include <xcb/xcb.h>

#include <cstddef>
#include <cstdint>
#include <memory>

#include <vector>

#include "pictures/bitmap.h"
#include "window/window_host.h"

namespace frostlume {

class X11Present {
 public:
  // How the bytes travel.
  enum class Path { kSharedMemory, kConnection };

  // Null when the window's visual does not take the buffer's bytes as they are. Without
  // share_memory the bytes go over the connection even where memory could be shared.
  static std::unique_ptr<X11Present> ForWindow(xcb_connection_t* connection, xcb_window_t window,
                                               bool share_memory = true);

  X11Present(xcb_connection_t* connection, xcb_window_t window, Path path);
  ~X11Present();
  X11Present(const X11Present&) = delete;
  X11Present& operator=(const X11Present&) = delete;

  // Puts surface into the window at (0, 0). Unless damage is whole, the window is taken to show
  // the surface of the previous Put but for the damaged pixels, and only those travel. The
  // requests are sent, not waited for; false when the connection has failed.
  bool Put(ConstBitmapView surface, const SurfaceDamage& damage);

  Path path() const { return path_; }

 private:
  bool PutShared(ConstBitmapView surface, const SurfaceDamage& damage);
  bool PutOverConnection(ConstBitmapView surface, const std::vector<PixelRect>& rects);
  // A segment of at least size bytes, attached to the server; false when none can be had.
  bool EnsureSegment(std::size_t size);
  void ReleaseSegment();
  // The server reads the shared memory when it carries out the put, so the next write into it
  // waits for a reply to a request sent after the put: by then the put is done. At 10 ms or more
  // a tick the reply is long there.
  void WaitForPreviousPut();

  xcb_connection_t* connection_;
  xcb_window_t window_;
  Path path_;
  std::uint32_t gc_ = 0;
  std::uint32_t segment_ = 0;  // the server's name for the shared memory, 0 when none
  int shm_id_ = -1;
  std::uint8_t* shared_ = nullptr;
  std::size_t shared_size_ = 0;
  bool segment_current_ = false;  // the segment holds the surface of the previous Put
  bool put_pending_ = false;
  xcb_get_input_focus_cookie_t fence_{};
};

}  // namespace frostlume
