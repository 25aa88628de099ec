// The few window-manager conventions (EWMH) the window's operations share.
#pragma once

#include <xcb/xcb.h>

#include <array>
#include <cstdint>
#include <string_view>

namespace frostlume {

// The source indication of a normal application in EWMH client messages.
inline constexpr std::uint32_t kSourceApplication = 1;

// A client message about window to the window manager, as EWMH asks clients to send them: to
// the root, for the clients that redirect its children's structure.
void SendToWindowManager(xcb_connection_t* connection, xcb_window_t root, xcb_window_t window,
                         xcb_atom_t type, const std::array<std::uint32_t, 5>& data);

// The window named by `window`'s property `property` of type WINDOW; 0 when there is none.
xcb_window_t WindowProperty(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property);

xcb_atom_t InternAtom(xcb_connection_t* connection, std::string_view name);

// The window manager's check window (_NET_SUPPORTING_WM_CHECK on the root, naming itself): a
// window manager that has gone may leave its properties on the root, but its check window goes
// with it. 0 when none runs.
xcb_window_t WindowManagerCheck(xcb_connection_t* connection, xcb_window_t root,
                                xcb_atom_t supporting_wm_check);

}  // namespace frostlume
