// Shows WindowBuffer in the window by handing its bytes to the X server as they are: read by the
// server where they are when the surface lives in memory it shares with us (MIT-SHM), else one
// copy into such memory, or, where the server cannot share memory with us (another machine),
// sent over the connection. Nothing in between clears or re-composes them.
//
// Only for a window whose visual takes WindowBuffer's bytes unchanged: depth 32, true colour with
// red, green and blue at bits 16, 8 and 0, 32 bits a pixel, least significant byte first; then
// the premultiplied B, G, R, A of the buffer are the window's pixels.
#pragma once

#include <xcb/xcb.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "pictures/bitmap.h"
#include "window/window_host.h"

namespace frostlume {

// Memory shared with the X server (a System V segment it has attached): the server reads puts
// from it where the pixels are.
class SharedPixels final : public PixelMemory {
 public:
  // Null when the server cannot attach such memory (another machine, or no segment to be had).
  static std::shared_ptr<SharedPixels> Attach(xcb_connection_t* connection, std::size_t size);
  SharedPixels(xcb_connection_t* connection, std::uint32_t segment, std::uint8_t* address,
               std::size_t size);
  ~SharedPixels() override;
  SharedPixels(const SharedPixels&) = delete;
  SharedPixels& operator=(const SharedPixels&) = delete;

  std::span<std::uint8_t> bytes() override { return {address_, size_}; }
  // The server reads the memory when it carries out a put, so the pixels may change once a
  // reply to a request sent after the put has come: by then the put is done. At 10 ms or more a
  // tick the reply is long there.
  void AwaitReaders() override;

  bool Holds(ConstBitmapView pixels) const;
  // Puts rects of pixels, which lie in this memory, into the window at the same places.
  void Put(xcb_window_t window, std::uint32_t gc, ConstBitmapView pixels,
           const std::vector<PixelRect>& rects);
  // The connection is going: the server lets the memory go, and it stays ours alone.
  void Release();

 private:
  xcb_connection_t* connection_;  // null once released
  std::uint32_t segment_;         // the server's name for the memory
  std::uint8_t* address_;
  std::size_t size_;
  bool put_pending_ = false;
  xcb_get_input_focus_cookie_t fence_{};
};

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
  // requests are sent, not waited for; false when the connection has failed. A surface in
  // memory from SurfaceMemory is read by the server where it is.
  bool Put(ConstBitmapView surface, const SurfaceDamage& damage);

  // Memory for a surface that the server reads in place; null where memory cannot be shared.
  // It outlives the presenter if need be, then as memory of the program's alone. The last memory
  // given out is lent again once no surface holds it, when the size is the same.
  std::shared_ptr<PixelMemory> SurfaceMemory(std::size_t bytes);

  Path path() const { return path_; }

 private:
  bool PutShared(ConstBitmapView surface, const SurfaceDamage& damage);
  bool PutOverConnection(ConstBitmapView surface, const std::vector<PixelRect>& rects);

  xcb_connection_t* connection_;
  xcb_window_t window_;
  Path path_;
  std::uint32_t gc_ = 0;
  // Where surfaces in memory of their own are copied for the server; none until the first.
  std::shared_ptr<SharedPixels> copies_;
  bool copies_current_ = false;                    // copies_ holds the surface of the previous Put
  std::vector<std::weak_ptr<SharedPixels>> lent_;  // given out by SurfaceMemory
  std::shared_ptr<SharedPixels> last_lent_;        // the newest of them, kept to be lent again
};

}  // namespace frostlume
