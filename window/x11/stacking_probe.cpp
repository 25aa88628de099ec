/*
 * Decides whether the window is the one seen at a point of its own, and opens the second X
 * connection that makes this cheap. The constructor settles the way for good: from a StackingView
 * if one starts on the side connection, else by asking the server each time. With a view, a probe
 * first drains the queued events, looks up the window's place again if they made it stale, then
 * searches the view's copy.
 */
#include "window/x11/stacking_probe.h"

#include "window/x11/xcb_reply.h"

#include <cstdlib>

#include "window/x11/stacking_query.h"

namespace frostlume {

std::unique_ptr<SideConnection> SideConnection::Open(const X11Window& window) {
  // The display Qt opened, as -display or the environment names it; the window must be there,
  // on the same root, or this is another server.
  int screen = 0;
  const std::string& name = X11Window::DisplayName();
  xcb_connection_t* connection = xcb_connect(name.empty() ? nullptr : name.c_str(), &screen);
  // The geometry request doubles as the test of the connection: the reply is null if connecting
  // failed or the server does not know the window.
  const ReplyPtr<xcb_get_geometry_reply_t> geometry(
      xcb_connection_has_error(connection)
          ? nullptr
          : xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window.window()),
                                   nullptr));
  if (geometry == nullptr || geometry->root != window.root()) {
    // xcb_connect returns an object even when it fails, so it has to be released on this path too.
    xcb_disconnect(connection);
    return nullptr;
  }
  // The window's own new parents and moves inside them come on this connection too.
  const std::uint32_t structure = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
  xcb_change_window_attributes(connection, window.window(), XCB_CW_EVENT_MASK, &structure);
  return std::unique_ptr<SideConnection>(new SideConnection(connection));
}

SideConnection::~SideConnection() {
  xcb_disconnect(connection_);
}

StackingProbe::StackingProbe(const X11Window& window, SideConnection* side) : window_(window) {
  if (side == nullptr)
    return;
  auto view = std::make_unique<StackingView>(side->get(), window.root(), true);
  if (!view->Start())
    return;
  // Set only once the view has started, so a failed start leaves both members null and probes go
  // by query. The connection is borrowed and must outlive the probe.
  side_ = side->get();
  view_ = std::move(view);
}

StackingProbe::~StackingProbe() = default;

bool StackingProbe::UppermostAt(int x, int y) {
  return view_ ? UppermostInView(x, y) : UppermostByQuery(x, y);
}

bool StackingProbe::UppermostByQuery(int x, int y) {
  xcb_connection_t* connection = window_.connection();
  const ReplyPtr<xcb_translate_coordinates_reply_t> point(xcb_translate_coordinates_reply(
      connection,
      xcb_translate_coordinates(connection, window_.window(), window_.root(),
                                static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)),
      nullptr));
  const xcb_window_t ours = window_.TopLevelAncestor(connection);
  if (point == nullptr || ours == XCB_WINDOW_NONE)
    return true;
  return QueryWindowAt(connection, window_.root(), window_.has_shape(), point->dst_x,
                       point->dst_y) == ours;
}

int StackingProbe::event_descriptor() const {
  return view_ ? xcb_get_file_descriptor(side_) : -1;
}

int StackingProbe::DrainEvents() {
  if (!view_)
    return -1;
  int handled = 0;
  while (xcb_generic_event_t* event = xcb_poll_for_event(side_)) {
    ++handled;
    const std::uint8_t type = event->response_type & 0x7f;
    if (type == XCB_REPARENT_NOTIFY &&
        reinterpret_cast<const xcb_reparent_notify_event_t*>(event)->window == window_.window()) {
      // The offset inside the top-level ancestor may have changed as well as the ancestor itself.
      location_stale_ = true;
    } else if (type == XCB_CONFIGURE_NOTIFY && (event->response_type & 0x80) == 0 &&
               reinterpret_cast<const xcb_configure_notify_event_t*>(event)->event ==
                   window_.window()) {
      location_stale_ = true;
    }
    // Errors (type 0) are about windows that went away before a question about them arrived.
    if (type != 0)
      view_->Handle(event);
    std::free(event);
  }
  return xcb_connection_has_error(side_) == 0 ? handled : -1;
}

bool StackingProbe::UppermostInView(int x, int y) {
  DrainEvents();
  if (location_stale_) {
    top_level_ = window_.TopLevelAncestor(side_);
    const ReplyPtr<xcb_translate_coordinates_reply_t> offset(xcb_translate_coordinates_reply(
        side_, xcb_translate_coordinates(side_, window_.window(), top_level_, 0, 0), nullptr));
    if (top_level_ == XCB_WINDOW_NONE || offset == nullptr)
      return true;
    offset_x_ = offset->dst_x;
    offset_y_ = offset->dst_y;
    // Cleared before the second drain, so that a move arriving meanwhile marks the place stale
    // again for the next probe.
    location_stale_ = false;
    // What happened while the questions were on their way.
    DrainEvents();
  }
  const StackedWindow* top = view_->Find(top_level_);
  if (top == nullptr)
    return true;
  // The offset counts from inside the border, the view's x from outside it: x 100, border 2,
  // offset 5 and probe 75 give 182.
  const int root_x = top->x + top->border + offset_x_ + x;
  const int root_y = top->y + top->border + offset_y_ + y;
  return view_->WindowAt(root_x, root_y) == top_level_;
}

}  // namespace frostlume
