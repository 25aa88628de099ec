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
  const bool share = share_memory && shm != nullptr && shm->present;
  return std::make_unique<X11Present>(connection, window,
                                      share ? Path::kSharedMemory : Path::kConnection);
}

X11Present::X11Present(xcb_connection_t* connection, xcb_window_t window, Path path)
    : connection_(connection), window_(window), path_(path) {
  gc_ = xcb_generate_id(connection_);
  const std::uint32_t no_exposures = 0;
  xcb_create_gc(connection_, gc_, window_, XCB_GC_GRAPHICS_EXPOSURES, &no_exposures);
}

X11Present::~X11Present() {
  WaitForPreviousPut();
  ReleaseSegment();
  xcb_free_gc(connection_, gc_);
  xcb_flush(connection_);
}

bool X11Present::Put(ConstBitmapView surface, const SurfaceDamage& damage) {
  if (xcb_connection_has_error(connection_))
    return false;
  if (path_ == Path::kSharedMemory && !PutShared(surface, damage)) {
    path_ = Path::kConnection;  // the server cannot share memory with us after all
  }
  if (path_ == Path::kConnection &&
      !PutOverConnection(surface, DamageBands(damage, surface.width(), surface.height()))) {
    return false;
  }
  xcb_flush(connection_);
  return true;
}

bool X11Present::PutShared(ConstBitmapView surface, const SurfaceDamage& given_damage) {
  WaitForPreviousPut();
  const auto stride = static_cast<std::size_t>(surface.stride());
  if (stride % kBytesPerPixel != 0 || !EnsureSegment(stride * surface.height())) {
    segment_current_ = false;
    return false;
  }
  // A new segment holds nothing yet.
  const bool whole = given_damage.whole || !segment_current_;
  const std::vector<PixelRect> bands =
      DamageBands(whole ? kEverything : given_damage, surface.width(), surface.height());
  const BitmapView segment(shared_, surface.width(), surface.height(),
                           static_cast<std::ptrdiff_t>(stride));
  for (const PixelRect& rect : bands) {
    CopyPixels(SubView(segment, rect), SubView(surface, rect));
    xcb_shm_put_image(
        connection_, window_, gc_, static_cast<std::uint16_t>(stride / kBytesPerPixel),
        static_cast<std::uint16_t>(surface.height()), static_cast<std::uint16_t>(rect.x),
        static_cast<std::uint16_t>(rect.y), static_cast<std::uint16_t>(rect.width),
        static_cast<std::uint16_t>(rect.height), static_cast<std::int16_t>(rect.x),
        static_cast<std::int16_t>(rect.y), kDepth, XCB_IMAGE_FORMAT_Z_PIXMAP, 0, segment_, 0);
  }
  fence_ = xcb_get_input_focus(connection_);
  put_pending_ = true;
  segment_current_ = true;
  return true;
}

bool X11Present::PutOverConnection(ConstBitmapView surface, const std::vector<PixelRect>& rects) {
  // A request carries at most the server's maximum length; an image goes in bands of rows.
  constexpr std::size_t kHeaderBytes = 24;
  const std::size_t max_bytes = std::size_t{xcb_get_maximum_request_length(connection_)} * 4;
  std::vector<std::uint8_t> packed;
  for (const PixelRect& rect : rects) {
    const auto row_bytes = static_cast<std::size_t>(rect.width) * kBytesPerPixel;
    if (row_bytes == 0 || max_bytes <= kHeaderBytes + row_bytes)
      return false;
    const int band_rows = static_cast<int>((max_bytes - kHeaderBytes) / row_bytes);
    for (int y = rect.y; y < rect.bottom(); y += band_rows) {
      const int rows = std::min(band_rows, rect.bottom() - y);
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

bool X11Present::EnsureSegment(std::size_t size) {
  if (shared_ != nullptr && shared_size_ >= size)
    return true;
  ReleaseSegment();
  shm_id_ = shmget(IPC_PRIVATE, size, IPC_CREAT | 0600);
  if (shm_id_ < 0)
    return false;
  void* address = shmat(shm_id_, nullptr, 0);
  if (address == reinterpret_cast<void*>(-1)) {
    shmctl(shm_id_, IPC_RMID, nullptr);
    shm_id_ = -1;
    return false;
  }
  shared_ = static_cast<std::uint8_t*>(address);
  shared_size_ = size;
  segment_ = xcb_generate_id(connection_);
  // The server only reads it.
  const ReplyPtr<xcb_generic_error_t> error(
      xcb_request_check(connection_, xcb_shm_attach_checked(connection_, segment_, shm_id_, 1)));
  // Either way the segment goes once both sides have let it go.
  shmctl(shm_id_, IPC_RMID, nullptr);
  if (error != nullptr) {
    segment_ = 0;
    ReleaseSegment();
    return false;
  }
  return true;
}

void X11Present::ReleaseSegment() {
  if (segment_ != 0) {
    xcb_shm_detach(connection_, segment_);
    segment_ = 0;
  }
  if (shared_ != nullptr) {
    shmdt(shared_);
    shared_ = nullptr;
  }
  shared_size_ = 0;
  shm_id_ = -1;
  segment_current_ = false;
}

void X11Present::WaitForPreviousPut() {
  if (!put_pending_)
    return;
  put_pending_ = false;
  std::free(xcb_get_input_focus_reply(connection_, fence_, nullptr));
}

}  // namespace frostlume
