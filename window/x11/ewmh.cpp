/*
 * Wraps the xcb requests behind a few window-manager conventions: a send that waits for no reply,
 * and lookups that block for one. WindowManagerCheck chains two property reads. A failed lookup
 * comes back as the none value of its type, so callers test one value.
 */
#include "window/x11/ewmh.h"

#include <algorithm>

#include "window/x11/xcb_reply.h"

namespace frostlume {

void SendToWindowManager(xcb_connection_t* connection, xcb_window_t root, xcb_window_t window,
                         xcb_atom_t type, const std::array<std::uint32_t, 5>& data) {
  xcb_client_message_event_t event{};
  event.response_type = XCB_CLIENT_MESSAGE;
  // Format 32 has the server treat the data as five 32-bit items, swapped where a receiver's byte
  // order differs.
  event.format = 32;
  event.window = window;
  event.type = type;
  std::copy(data.begin(), data.end(), event.data.data32);
  xcb_send_event(connection, 0, root,
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&event));
}

xcb_window_t WindowProperty(xcb_connection_t* connection, xcb_window_t window,
                            xcb_atom_t property) {
  const ReplyPtr<xcb_get_property_reply_t> reply(xcb_get_property_reply(
      connection, xcb_get_property(connection, 0, window, property, XCB_ATOM_WINDOW, 0, 1),
      nullptr));
  // A missing property, or one of another type, comes back with an empty value; the length test
  // rejects it before four bytes are read.
  if (reply == nullptr || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4)
    return XCB_WINDOW_NONE;
  return *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
}

xcb_atom_t InternAtom(xcb_connection_t* connection, std::string_view name) {
  const ReplyPtr<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
      connection,
      xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data()),
      nullptr));
  return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

xcb_window_t WindowManagerCheck(xcb_connection_t* connection, xcb_window_t root,
                                xcb_atom_t supporting_wm_check) {
  const xcb_window_t check = WindowProperty(connection, root, supporting_wm_check);
  // The second read fails when the id left on the root names a destroyed window, or a reused id
  // without the property.
  if (check == XCB_WINDOW_NONE || WindowProperty(connection, check, supporting_wm_check) != check)
    return XCB_WINDOW_NONE;
  return check;
}

}  // namespace frostlume
