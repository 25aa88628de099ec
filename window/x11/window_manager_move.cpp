/*
 * Asks the window manager to move the window by client message, and answers from the server
 * whether such a move is possible or over. The atoms are interned once in the constructor. Start
 * and Cancel share Send, which flushes at once and waits for no answer; the three questions each
 * wait for a reply and answer false when it fails.
 */
#include "window/x11/window_manager_move.h"

#include "window/x11/xcb_reply.h"

#include <algorithm>

#include "window/x11/ewmh.h"

namespace frostlume {
namespace {

// _NET_WM_MOVERESIZE directions.
constexpr std::uint32_t kMoveResizeMove = 8;
constexpr std::uint32_t kMoveResizeCancel = 11;

}  // namespace

WindowManagerMove::WindowManagerMove(const X11Window& window)
    : connection_(window.connection()),
      window_(window.window()),
      root_(window.root()),
      move_resize_(InternAtom(connection_, "_NET_WM_MOVERESIZE")),
      supported_(InternAtom(connection_, "_NET_SUPPORTED")),
      supporting_wm_check_(InternAtom(connection_, "_NET_SUPPORTING_WM_CHECK")) {}

bool WindowManagerMove::Offered() {
  // A window the window manager leaves alone (override-redirect) is not its to move.
  const ReplyPtr<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
      connection_, xcb_get_window_attributes(connection_, window_), nullptr));
  if (attributes == nullptr || attributes->override_redirect)
    return false;
  // _NET_SUPPORTED stays on the root after the window manager that wrote it has gone, so the list
  // counts only with a live check window.
  if (WindowManagerCheck(connection_, root_, supporting_wm_check_) == XCB_WINDOW_NONE)
    return false;
  const ReplyPtr<xcb_get_property_reply_t> supported(xcb_get_property_reply(
      connection_, xcb_get_property(connection_, 0, root_, supported_, XCB_ATOM_ATOM, 0, 4096),
      nullptr));
  // A property that is not set comes back with format 0, so this covers a missing list as well as
  // a malformed one.
  if (supported == nullptr || supported->format != 32)
    return false;
  const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(supported.get()));
  // The length is in bytes and an atom takes four: 12 bytes are 3 atoms.
  const int count = xcb_get_property_value_length(supported.get()) / 4;
  return std::find(atoms, atoms + count, move_resize_) != atoms + count;
}

void WindowManagerMove::Send(std::uint32_t x, std::uint32_t y, std::uint32_t direction,
                             std::uint32_t button) {
  SendToWindowManager(connection_, root_, window_, move_resize_,
                      {x, y, direction, button, kSourceApplication});
  xcb_flush(connection_);
}

void WindowManagerMove::Start(int root_x, int root_y, int button) {
  // The press gave this client the pointer; the window manager can only take it once it is let
  // go.
  xcb_ungrab_pointer(connection_, XCB_CURRENT_TIME);
  Send(static_cast<std::uint32_t>(root_x), static_cast<std::uint32_t>(root_y), kMoveResizeMove,
       static_cast<std::uint32_t>(button));
}

void WindowManagerMove::Cancel() {
  // Only the direction matters here; position and button are filled with 0.
  Send(0, 0, kMoveResizeCancel, 0);
}

bool WindowManagerMove::ButtonHeld(int button) {
  if (button < 1 || button > 5)
    return false;  // the core protocol tracks buttons 1 to 5 only
  const ReplyPtr<xcb_query_pointer_reply_t> pointer(
      xcb_query_pointer_reply(connection_, xcb_query_pointer(connection_, root_), nullptr));
  // Button masks are consecutive bits: button 3 shifts XCB_BUTTON_MASK_1 (256) by 2 to 1024, which
  // is XCB_BUTTON_MASK_3.
  return pointer && (pointer->mask & (XCB_BUTTON_MASK_1 << (button - 1))) != 0;
}

bool WindowManagerMove::PointerFree() {
  // The protocol has no request that tells who holds the pointer, so a grab is tried and given
  // back at once. Any status but success counts as not free, a window that is not viewable
  // included. A grab this connection already holds would be replaced and then ended here.
  const ReplyPtr<xcb_grab_pointer_reply_t> grab(xcb_grab_pointer_reply(
      connection_,
      xcb_grab_pointer(connection_, 0, window_, XCB_EVENT_MASK_NO_EVENT, XCB_GRAB_MODE_ASYNC,
                       XCB_GRAB_MODE_ASYNC, XCB_WINDOW_NONE, XCB_CURSOR_NONE, XCB_CURRENT_TIME),
      nullptr));
  if (grab == nullptr || grab->status != XCB_GRAB_STATUS_SUCCESS)
    return false;
  xcb_ungrab_pointer(connection_, XCB_CURRENT_TIME);
  xcb_flush(connection_);
  return true;
}

}  // namespace frostlume
