// Small X jobs the end-to-end tests need and no installed tool does:
//
//   x_test_helper root-background   a checkerboard desktop background that stays after exit,
//                                   announced in _XROOTPMAP_ID as compositors expect
//   x_test_helper compositor        prints "yes" when _NET_WM_CM_S0 has an owner, else "no"
//   x_test_helper windows           makes and changes windows on command, one a line on stdin,
//                                   and answers each with a line once the server carried it
//                                   out: "create NAME X Y W H [override]" (prints the id),
//                                   "map NAME", "unmap NAME", "move NAME X Y", "raise NAME",
//                                   "lower NAME", "shape NAME bounding|input X Y W H",
//                                   "destroy NAME", "presses NAME" (prints how many button
//                                   presses the window has had)
//   x_test_helper told-place WINDOW X Y
//                                   tells another client's top-level window that it is at X, Y
//                                   (its size kept), as a window manager does once it has moved
//                                   it: the synthetic ConfigureNotify of the ICCCM, 4.1.5
//
// The display comes from DISPLAY.
#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <iostream>
#include <map>
#include <set>
#include <sstream>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The checkerboard: squares of kSquare pixels in two colours (0xRRGGBB).
constexpr int kSquare = 16;
constexpr std::uint32_t kLight = 0xd8c8a0;
constexpr std::uint32_t kDark = 0x305878;

// Creates the atom when the server does not know the name yet (the 0 is only_if_exists), so
// XCB_ATOM_NONE comes back only when there is no reply. Each call costs a round trip.
xcb_atom_t Intern(xcb_connection_t* connection, const char* name) {
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
      connection,
      xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
  const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  std::free(reply);
  return atom;
}

// Returns a server-side pixmap that the caller owns: RootBackground leaves it alive for good,
// while Windows frees its own reference once a window uses it.
xcb_pixmap_t Checkerboard(xcb_connection_t* connection, xcb_screen_t* screen, int width,
                          int height) {
  const xcb_pixmap_t pixmap = xcb_generate_id(connection);
  xcb_create_pixmap(connection, screen->root_depth, pixmap, screen->root, width, height);
  const xcb_gcontext_t gc = xcb_generate_id(connection);
  xcb_create_gc(connection, gc, pixmap, 0, nullptr);
  // One pass per colour, so each colour needs a single fill request. The square at x 16, y 0 has
  // indexes 1 and 0, sum 1, and is dark; the one at 16, 16 has sum 2 and is light. Squares that
  // reach past the right or bottom edge are clipped by the server.
  for (int parity = 0; parity < 2; ++parity) {
    const std::uint32_t colour = parity == 0 ? kLight : kDark;
    xcb_change_gc(connection, gc, XCB_GC_FOREGROUND, &colour);
    std::vector<xcb_rectangle_t> squares;
    for (int y = 0; y < height; y += kSquare) {
      for (int x = 0; x < width; x += kSquare) {
        if (((x / kSquare) + (y / kSquare)) % 2 == parity) {
          squares.push_back(
              {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), kSquare, kSquare});
        }
      }
    }
    xcb_poly_fill_rectangle(connection, pixmap, gc, static_cast<std::uint32_t>(squares.size()),
                            squares.data());
  }
  xcb_free_gc(connection, gc);
  return pixmap;
}

// Paints the root and announces the pixmap, then makes it permanent. The colours are written as
// raw 24-bit pixel values, hence the check of the depth before anything is created.
int RootBackground(xcb_connection_t* connection, xcb_screen_t* screen) {
  if (screen->root_depth != 24) {
    std::fprintf(stderr, "x_test_helper: the root's depth is %d, 24 expected\n",
                 screen->root_depth);
    return 1;
  }
  const xcb_pixmap_t pixmap =
      Checkerboard(connection, screen, screen->width_in_pixels, screen->height_in_pixels);
  xcb_change_window_attributes(connection, screen->root, XCB_CW_BACK_PIXMAP, &pixmap);
  // A new background pixmap does not repaint what is already on screen; clearing does. Width and
  // height 0 mean everything up to the window's far edges.
  xcb_clear_area(connection, 0, screen->root, 0, 0, 0, 0);
  for (const char* name : {"_XROOTPMAP_ID", "ESETROOT_PMAP_ID"}) {
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, screen->root, Intern(connection, name),
                        XCB_ATOM_PIXMAP, 32, 1, &pixmap);
  }
  // The pixmap must outlive this client.
  xcb_set_close_down_mode(connection, XCB_CLOSE_DOWN_RETAIN_PERMANENT);
  // Requests are only buffered until something flushes them. Waiting for a reply sends them and
  // proves the server has processed the properties and the close-down mode before main
  // disconnects.
  xcb_get_input_focus_reply_t* sync =
      xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr);
  std::free(sync);
  return 0;
}

// A compositing manager owns a selection named after its screen, so screen 1 is asked about as
// _NET_WM_CM_S1. A request that gets no reply prints "no" as well.
int Compositor(xcb_connection_t* connection, int screen_number) {
  const std::string name = "_NET_WM_CM_S" + std::to_string(screen_number);
  xcb_get_selection_owner_reply_t* owner = xcb_get_selection_owner_reply(
      connection, xcb_get_selection_owner(connection, Intern(connection, name.c_str())), nullptr);
  std::puts(owner != nullptr && owner->owner != XCB_WINDOW_NONE ? "yes" : "no");
  std::free(owner);
  return 0;
}

// The server handles a connection's requests in order, so the reply to this harmless query means
// that the earlier ones have been processed and that events sent before it have been received.
void Sync(xcb_connection_t* connection) {
  std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

int Windows(xcb_connection_t* connection, xcb_screen_t* screen) {
  std::map<std::string, xcb_window_t> windows;
  std::map<xcb_window_t, int> presses;
  std::set<xcb_window_t> full_screen_windows;
  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream words(line);
    std::string command, name;
    words >> command >> name;
    const auto found = windows.find(name);
    if (command != "create" && found == windows.end()) {
      std::cout << "error: no window " << name << std::endl;
      continue;
    }
    const xcb_window_t window = command == "create" ? xcb_generate_id(connection) : found->second;
    if (command == "create") {
      int x = 0, y = 0, width = 1, height = 1;
      std::string kind;
      words >> x >> y >> width >> height >> kind;
      const std::uint32_t values[] = {screen->white_pixel, kind == "override" ? 1u : 0u,
                                      XCB_EVENT_MASK_BUTTON_PRESS};
      xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root,
                        static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                        static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height), 0,
                        XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                        XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
      windows[name] = window;
      if (kind == "fullscreen") {
        // Asked for before the map, as a program that starts full-screen asks for it.
        full_screen_windows.insert(window);
        const xcb_atom_t full_screen = Intern(connection, "_NET_WM_STATE_FULLSCREEN");
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window,
                            Intern(connection, "_NET_WM_STATE"), XCB_ATOM_ATOM, 32, 1,
                            &full_screen);
      }
      if (kind == "desktop") {
        const xcb_pixmap_t pixmap = Checkerboard(connection, screen, width, height);
        xcb_change_window_attributes(connection, window, XCB_CW_BACK_PIXMAP, &pixmap);
        xcb_free_pixmap(connection, pixmap);  // the window keeps it
        const xcb_atom_t desktop_type = Intern(connection, "_NET_WM_WINDOW_TYPE_DESKTOP");
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window,
                            Intern(connection, "_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1,
                            &desktop_type);
      }
    } else if (command == "map") {
      xcb_map_window(connection, window);
      if (full_screen_windows.count(window) != 0) {
        // And asked for again once mapped, as such programs also do: a window manager may read
        // the state before the property is set (XWayland's, when the server answers its read
        // ahead of this client's change) and then keeps only what is asked of a mapped window.
        xcb_client_message_event_t ask{};
        ask.response_type = XCB_CLIENT_MESSAGE;
        ask.format = 32;
        ask.window = window;
        ask.type = Intern(connection, "_NET_WM_STATE");
        ask.data.data32[0] = 1;  // add
        ask.data.data32[1] = Intern(connection, "_NET_WM_STATE_FULLSCREEN");
        ask.data.data32[3] = 1;  // from an application
        xcb_send_event(connection, 0, screen->root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&ask));
      }
    } else if (command == "unmap") {
      xcb_unmap_window(connection, window);
    } else if (command == "move") {
      std::int32_t x = 0, y = 0;
      words >> x >> y;
      const std::uint32_t position[] = {static_cast<std::uint32_t>(x),
                                        static_cast<std::uint32_t>(y)};
      xcb_configure_window(connection, window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, position);
    } else if (command == "raise" || command == "lower") {
      const std::uint32_t mode = command == "raise" ? XCB_STACK_MODE_ABOVE : XCB_STACK_MODE_BELOW;
      xcb_configure_window(connection, window, XCB_CONFIG_WINDOW_STACK_MODE, &mode);
    } else if (command == "shape") {
      std::string kind;
      int x = 0, y = 0, width = 0, height = 0;
      words >> kind >> x >> y >> width >> height;
      const xcb_rectangle_t rect{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                                 static_cast<std::uint16_t>(width),
                                 static_cast<std::uint16_t>(height)};
      xcb_shape_rectangles(connection, XCB_SHAPE_SO_SET,
                           kind == "input" ? XCB_SHAPE_SK_INPUT : XCB_SHAPE_SK_BOUNDING,
                           XCB_CLIP_ORDERING_UNSORTED, window, 0, 0, 1, &rect);
    } else if (command == "presses") {
      // The presses the server has sent so far: a round trip brings them all in.
      Sync(connection);
      while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
        if ((event->response_type & ~0x80) == XCB_BUTTON_PRESS)
          ++presses[reinterpret_cast<xcb_button_press_event_t*>(event)->event];
        std::free(event);
      }
    } else if (command == "destroy") {
      xcb_destroy_window(connection, window);
      full_screen_windows.erase(window);
      windows.erase(name);
    } else {
      std::cout << "error: unknown command " << command << std::endl;
      continue;
    }
    Sync(connection);
    if (command == "create") {
      std::cout << window << std::endl;
    } else if (command == "presses") {
      std::cout << presses[window] << std::endl;
    } else {
      std::cout << "ok" << std::endl;
    }
  }
  return 0;
}

// Only sends the notice: the window itself does not move, and clients that selected structure
// events on it receive the event. The geometry is fetched to fill in the true size, and it also
// shows whether the window exists.
int ToldPlace(xcb_connection_t* connection, xcb_window_t window, int x, int y) {
  xcb_get_geometry_reply_t* geometry =
      xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
  if (geometry == nullptr) {
    std::fputs("x_test_helper: no such window\n", stderr);
    return 1;
  }
  xcb_configure_notify_event_t event{};
  event.response_type = XCB_CONFIGURE_NOTIFY;
  event.event = window;
  event.window = window;
  event.above_sibling = XCB_WINDOW_NONE;
  event.x = static_cast<std::int16_t>(x);  // root coordinates, as the window manager has them
  event.y = static_cast<std::int16_t>(y);
  event.width = geometry->width;
  event.height = geometry->height;
  std::free(geometry);
  xcb_send_event(connection, 0, window, XCB_EVENT_MASK_STRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&event));
  Sync(connection);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc >= 2 ? argv[1] : "";
  const bool told_place = command == "told-place" && argc == 5;
  if (!told_place && (argc != 2 || (command != "root-background" && command != "compositor" &&
                                    command != "windows"))) {
    std::fputs(
        "usage: x_test_helper root-background | compositor | windows | told-place WINDOW X Y\n",
        stderr);
    return 2;
  }
  int screen_number = 0;
  xcb_connection_t* connection = xcb_connect(nullptr, &screen_number);
  // xcb_connect does not return null on failure but a connection in an error state, so this is the
  // test for an unreachable display.
  if (xcb_connection_has_error(connection)) {
    std::fputs("x_test_helper: cannot open the display\n", stderr);
    return 1;
  }
  auto it = xcb_setup_roots_iterator(xcb_get_setup(connection));
  // Roots can only be reached by stepping through them; this stops at the screen that DISPLAY
  // names.
  for (int i = 0; i < screen_number; ++i)
    xcb_screen_next(&it);
  // Base 0 accepts the window id in decimal, as "create" prints it, or in hex with a 0x prefix.
  // The final branch can only be "compositor", as the usage check has turned away everything else.
  const int result =
      told_place
          ? ToldPlace(connection, static_cast<xcb_window_t>(std::strtoul(argv[2], nullptr, 0)),
                      std::atoi(argv[3]), std::atoi(argv[4]))
      : command == "root-background" ? RootBackground(connection, it.data)
      : command == "windows"         ? Windows(connection, it.data)
                                     : Compositor(connection, screen_number);
  xcb_disconnect(connection);
  return result;
}
