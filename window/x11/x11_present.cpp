/*
 * Carries the pixels of a surface into an X window, through shared memory segments or inside
 * requests on the connection. ForWindow checks the window's visual and picks the path; Put falls
 * back from shared memory to the connection for good once sharing fails. Segments lent out by
 * SurfaceMemory are tracked by weak pointers, so that a surface lying in one is put without a copy
 * and the destructor can release those still in use. Each put leaves a fence behind, and
 * AwaitReaders must pass it before the same memory is written again.
 */
#include "window/x11/x11_present.h"

#include "window/x11/xcb_reply.h"

#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/shm.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

namespace frostlume {
namespace {

constexpr std::uint8_t kDepth = 32;
const SurfaceDamage kEverything = SurfaceDamage::Whole();

// Whether the visual of the window stores a pixel as the 32-bit number 0xAARRGGBB.
bool VisualTakesBufferBytes(xcb_connection_t* connection, xcb_visualid_t visual) {
  const xcb_setup_t* setup = xcb_get_setup(connection);
  // Least significant byte first: B, G, R, A in memory. This machine is little-endian, so the
  // buffer's bytes are that order already.
  static_assert(std::endian::native == std::endian::little);
  if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST)
    return false;
  bool whole_pixels = false;
  // Depth 32 alone does not fix how a pixel is stored in an image; the server's format list gives
  // the bits each takes and the padding of a row.
  for (auto it = xcb_setup_pixmap_formats_iterator(setup); it.rem; xcb_format_next(&it)) {
    if (it.data->depth == kDepth)
      whole_pixels = it.data->bits_per_pixel == 32 && it.data->scanline_pad == 32;
  }
  if (!whole_pixels)
    return false;
  for (auto screen = xcb_setup_roots_iterator(setup); screen.rem; xcb_screen_next(&screen)) {
    for (auto depth = xcb_screen_allowed_depths_iterator(screen.data); depth.rem;
         xcb_depth_next(&depth)) {
      if (depth.data->depth != kDepth)
        continue;
      for (auto v = xcb_depth_visuals_iterator(depth.data); v.rem; xcb_visualtype_next(&v)) {
        if (v.data->visual_id == visual) {
          // The masks name only the three colours; the top eight bits, which they leave over,
          // carry the alpha.
          return v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR && v.data->red_mask == 0xff0000 &&
                 v.data->green_mask == 0x00ff00 && v.data->blue_mask == 0x0000ff;
        }
      }
    }
  }
  return false;
}

}  // namespace

std::unique_ptr<X11Present> X11Present::ForWindow(xcb_connection_t* connection, xcb_window_t window,
                                                  bool share_memory) {
  // Both requests go out before either reply is awaited, which costs one round trip instead of
  // two.
  const xcb_get_geometry_cookie_t geometry_cookie = xcb_get_geometry(connection, window);
  const xcb_get_window_attributes_cookie_t attributes_cookie =
      xcb_get_window_attributes(connection, window);
  const ReplyPtr<xcb_get_geometry_reply_t> geometry(
      xcb_get_geometry_reply(connection, geometry_cookie, nullptr));
  const ReplyPtr<xcb_get_window_attributes_reply_t> attributes(
      xcb_get_window_attributes_reply(connection, attributes_cookie, nullptr));
  if (geometry == nullptr || attributes == nullptr || geometry->depth != kDepth ||
      !VisualTakesBufferBytes(connection, attributes->visual)) {
    return nullptr;
  }
  const xcb_query_extension_reply_t* shm = xcb_get_extension_data(connection, &xcb_shm_id);
  // That the extension is present does not prove that the server can reach our memory. This shows
  // only when Attach is tried, and Put then changes the path.
  const bool share = share_memory && shm != nullptr && shm->present;
  return std::make_unique<X11Present>(connection, window,
                                      share ? Path::kSharedMemory : Path::kConnection);
}

std::shared_ptr<SharedPixels> SharedPixels::Attach(xcb_connection_t* connection, std::size_t size) {
  const int shm_id = shmget(IPC_PRIVATE, size, IPC_CREAT | 0600);
  if (shm_id < 0)
    return nullptr;
  void* address = shmat(shm_id, nullptr, 0);
  // shmat reports failure as the address -1, not as null.
  if (address == reinterpret_cast<void*>(-1)) {
    // A System V segment outlives the process unless it is removed, so the failing path must
    // remove it too.
    shmctl(shm_id, IPC_RMID, nullptr);
    return nullptr;
  }
  PrefaultPages(address, size);
  // The checked attach waits for the server's answer, so the server has attached the segment or
  // refused it by the time it is marked for removal below.
  const std::uint32_t segment = xcb_generate_id(connection);
  // The server only reads it.
  const ReplyPtr<xcb_generic_error_t> error(
      xcb_request_check(connection, xcb_shm_attach_checked(connection, segment, shm_id, 1)));
  // Either way the segment goes once both sides have let it go.
  shmctl(shm_id, IPC_RMID, nullptr);
  if (error != nullptr) {
    // The segment is already marked for removal, so dropping our mapping, the last one, frees it.
    shmdt(address);
    return nullptr;
  }
  return std::make_shared<SharedPixels>(connection, segment, static_cast<std::uint8_t*>(address),
                                        size);
}

SharedPixels::SharedPixels(xcb_connection_t* connection, std::uint32_t segment,
                           std::uint8_t* address, std::size_t size)
    : connection_(connection), segment_(segment), address_(address), size_(size) {}

// After Release connection_ is null and only our own mapping is left to undo, so the object may be
// destroyed when the connection is already closed.
SharedPixels::~SharedPixels() {
  // The server carries out the detach after every put sent before it: no need to wait.
  if (connection_ != nullptr) {
    xcb_shm_detach(connection_, segment_);
    xcb_flush(connection_);
  }
  shmdt(address_);
}

void SharedPixels::AwaitReaders() {
  if (!put_pending_)
    return;
  put_pending_ = false;
  // The server works through a connection's requests in order, so the reply to the newest fence
  // means that every put before it has been read. Only its arrival counts; the content is thrown
  // away.
  std::free(xcb_get_input_focus_reply(connection_, fence_, nullptr));
}

bool SharedPixels::Holds(ConstBitmapView pixels) const {
  if (pixels.empty())
    return false;
  const std::uint8_t* first = pixels.data();
  const std::uint8_t* end = pixels.row(pixels.height() - 1).data() + pixels.row(0).size();
  // The whole view must lie inside the segment. After Release nothing counts as held, because the
  // server can no longer read it.
  return connection_ != nullptr && first >= address_ && end <= address_ + size_;
}

void SharedPixels::Put(xcb_window_t window, std::uint32_t gc, ConstBitmapView pixels,
                       const std::vector<PixelRect>& rects) {
  // Each put describes the whole image, starting at this byte of the segment, and picks its rect
  // out of it by source position. The image width is the stride in pixels, so a row of 256 bytes
  // at 4 bytes a pixel is given as 64, padding included.
  const auto offset = static_cast<std::uint32_t>(pixels.data() - address_);
  for (const PixelRect& rect : rects) {
    xcb_shm_put_image(
        connection_, window, gc, static_cast<std::uint16_t>(pixels.stride() / kBytesPerPixel),
        static_cast<std::uint16_t>(pixels.height()), static_cast<std::uint16_t>(rect.x),
        static_cast<std::uint16_t>(rect.y), static_cast<std::uint16_t>(rect.width),
        static_cast<std::uint16_t>(rect.height), static_cast<std::int16_t>(rect.x),
        static_cast<std::int16_t>(rect.y), kDepth, XCB_IMAGE_FORMAT_Z_PIXMAP, 0, segment_, offset);
  }
  // The puts ask for no completion event. This request changes nothing but has a reply, and it
  // must come after the last put to serve as their fence.
  fence_ = xcb_get_input_focus(connection_);
  put_pending_ = true;
}

void SharedPixels::Release() {
  if (connection_ == nullptr)
    return;
  // Waiting needs the connection, so it comes before the pointer is cleared; the cleared pointer
  // then keeps the destructor from detaching a second time.
  AwaitReaders();
  xcb_shm_detach(connection_, segment_);
  connection_ = nullptr;
}

X11Present::X11Present(xcb_connection_t* connection, xcb_window_t window, Path path)
    : connection_(connection), window_(window), path_(path) {
  gc_ = xcb_generate_id(connection_);
  // A new graphics context has graphics exposures on. With them off, copies through it send no
  // GraphicsExpose or NoExpose events.
  const std::uint32_t no_exposures = 0;
  xcb_create_gc(connection_, gc_, window_, XCB_GC_GRAPHICS_EXPOSURES, &no_exposures);
}

X11Present::~X11Present() {
  // Our own references go first: a segment no surface holds is destroyed here and detaches while
  // the connection still works. What can still be locked below belongs to a surface, and is cut
  // off from the connection but stays mapped.
  copies_.reset();
  last_lent_.reset();
  for (const std::weak_ptr<SharedPixels>& lent : lent_) {
    if (const std::shared_ptr<SharedPixels> pixels = lent.lock())
      pixels->Release();
  }
  xcb_free_gc(connection_, gc_);
  xcb_flush(connection_);
}

std::shared_ptr<PixelMemory> X11Present::SurfaceMemory(std::size_t bytes) {
  if (path_ != Path::kSharedMemory || xcb_connection_has_error(connection_))
    return nullptr;
  // The memory of a surface that was let go is lent again: a rebuild of the surface (a new
  // transparency level, and one at every start) then finds its pages mapped on both sides and
  // attached to the server, instead of a new segment's. It may still hold a put being read.
  if (last_lent_ != nullptr && last_lent_.use_count() == 1 && last_lent_->bytes().size() == bytes) {
    last_lent_->AwaitReaders();
    return last_lent_;
  }
  std::shared_ptr<SharedPixels> pixels = SharedPixels::Attach(connection_, bytes);
  if (pixels == nullptr)
    return nullptr;
  // Entries of destroyed segments are dropped whenever a new one is added, so the list does not
  // grow with each rebuild.
  std::erase_if(lent_, [](const std::weak_ptr<SharedPixels>& lent) { return lent.expired(); });
  lent_.push_back(pixels);
  // This lets go of the segment remembered before, which is destroyed now unless a surface still
  // holds it.
  last_lent_ = pixels;
  return pixels;
}

bool X11Present::Put(ConstBitmapView surface, const SurfaceDamage& damage) {
  if (xcb_connection_has_error(connection_))
    return false;
  if (path_ == Path::kSharedMemory && !PutShared(surface, damage)) {
    path_ = Path::kConnection;  // the server cannot share memory with us after all
  }
  // This is no else branch: when sharing has just failed, the same call sends the surface this way
  // and no frame is lost.
  if (path_ == Path::kConnection &&
      !PutOverConnection(surface, DamageBands(damage, surface.width(), surface.height()))) {
    return false;
  }
  xcb_flush(connection_);
  return true;
}

bool X11Present::PutShared(ConstBitmapView surface, const SurfaceDamage& damage) {
  for (const std::weak_ptr<SharedPixels>& lent : lent_) {
    const std::shared_ptr<SharedPixels> pixels = lent.lock();
    if (pixels != nullptr && pixels->Holds(surface)) {
      pixels->Put(window_, gc_, surface, DamageBands(damage, surface.width(), surface.height()));
      return true;
    }
  }
  // Pixels in memory of their own: copied into a segment of ours first.
  const auto stride = static_cast<std::size_t>(surface.stride());
  const std::size_t size = stride * surface.height();
  // The server may still be reading the previous copy; writing over it, or replacing it, has to
  // wait.
  if (copies_ != nullptr)
    copies_->AwaitReaders();
  if (copies_ == nullptr || copies_->bytes().size() < size) {
    // The old segment is let go before the new one is attached, so the two do not take up memory
    // together.
    copies_.reset();
    copies_current_ = false;
    // SharedPixels::Put gives the row length in whole pixels, so any other stride cannot be
    // described to the server.
    if (stride % kBytesPerPixel != 0 ||
        (copies_ = SharedPixels::Attach(connection_, size)) == nullptr)
      return false;
  }
  // A new segment holds nothing yet.
  const std::vector<PixelRect> bands =
      DamageBands(copies_current_ ? damage : kEverything, surface.width(), surface.height());
  // The copy keeps the stride of the surface, so a rect has the same place in both, and undamaged
  // pixels stay as the previous Put left them.
  const BitmapView copy(copies_->bytes().data(), surface.width(), surface.height(),
                        static_cast<std::ptrdiff_t>(stride));
  for (const PixelRect& rect : bands)
    CopyPixels(SubView(copy, rect), SubView(surface, rect));
  copies_->Put(window_, gc_, copy, bands);
  copies_current_ = true;
  return true;
}

bool X11Present::PutOverConnection(ConstBitmapView surface, const std::vector<PixelRect>& rects) {
  // A request carries at most the server's maximum length; an image goes in bands of rows.
  constexpr std::size_t kHeaderBytes = 24;
  // The maximum is counted in units of four bytes.
  const std::size_t max_bytes = std::size_t{xcb_get_maximum_request_length(connection_)} * 4;
  std::vector<std::uint8_t> packed;
  for (const PixelRect& rect : rects) {
    const auto row_bytes = static_cast<std::size_t>(rect.width) * kBytesPerPixel;
    // At least one whole row must fit beside the header; otherwise band_rows would be 0 and the
    // loop below would not advance.
    if (row_bytes == 0 || max_bytes <= kHeaderBytes + row_bytes)
      return false;
    // With a maximum of 65535 units, or 262140 bytes, and a rect 1000 pixels wide, a row takes
    // 4000 bytes and 65 rows fit. A rect 200 rows high then goes out as 65, 65, 65 and 5.
    const int band_rows = static_cast<int>((max_bytes - kHeaderBytes) / row_bytes);
    for (int y = rect.y; y < rect.bottom(); y += band_rows) {
      const int rows = std::min(band_rows, rect.bottom() - y);
      // PutImage has no field for a stride, so the rows are packed without gaps. xcb has taken the
      // bytes when the call returns, and the buffer can serve the next band.
      packed.resize(row_bytes * rows);
      CopyPixels(
          BitmapView(packed.data(), rect.width, rows, static_cast<std::ptrdiff_t>(row_bytes)),
          SubView(surface, {rect.x, y, rect.width, rows}));
      xcb_put_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window_, gc_,
                    static_cast<std::uint16_t>(rect.width), static_cast<std::uint16_t>(rows),
                    static_cast<std::int16_t>(rect.x), static_cast<std::int16_t>(y), 0, kDepth,
                    static_cast<std::uint32_t>(row_bytes * rows), packed.data());
    }
  }
  return true;
}

}  // namespace frostlume
