// Holds a StackingView on a connection of its own, fed by nothing but the server's events, and on
// each "check" line on stdin compares it with what the server answers when asked:
//
//   - the root's children: the same windows in the same stacking order, each with the same
//     geometry and map state;
//   - the window seen at a grid of screen points and at the corners of every mapped window
//     (just inside and just outside), against the round-trip walk the program falls back to.
//
// Answers "ok", or one "mismatch: ..." line per difference (at most a few) followed by "end".
// The display comes from DISPLAY.
#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "window/x11/stacking_query.h"
#include "window/x11/stacking_view.h"

namespace {

using frostlume::QueryWindowAt;
using frostlume::StackedWindow;
using frostlume::StackingView;

constexpr int kGridStep = 25;
constexpr int kMostReported = 8;

void Drain(xcb_connection_t* connection, StackingView& view) {
  // A reply comes after every event the server sent before it: once it is here, so are they.
  std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
  while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
    if ((event->response_type & 0x7f) != 0)
      view.Handle(event);
    std::free(event);
  }
}

std::vector<std::string> Compare(xcb_connection_t* connection, xcb_screen_t* screen,
                                 const StackingView& view) {
  std::vector<std::string> differences;
  const auto differ = [&differences](const std::string& what) {
    if (differences.size() < kMostReported)
      differences.push_back(what);
  };

  xcb_query_tree_reply_t* tree =
      xcb_query_tree_reply(connection, xcb_query_tree(connection, screen->root), nullptr);
  if (tree == nullptr)
    return {"the server did not answer the tree query"};
  const xcb_window_t* children = xcb_query_tree_children(tree);
  const int count = xcb_query_tree_children_length(tree);
  const std::vector<StackedWindow>& known = view.windows();
  if (static_cast<int>(known.size()) != count) {
    std::ostringstream what;
    what << "the server has " << count << " children of the root, the view " << known.size();
    differ(what.str());
  }
  for (int i = 0; i < count && i < static_cast<int>(known.size()); ++i) {
    const StackedWindow& w = known[i];
    std::ostringstream what;
    if (w.id != children[i]) {
      what << "stacking position " << i << ": server 0x" << std::hex << children[i] << ", view 0x"
           << w.id;
      differ(what.str());
      continue;
    }
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, w.id), nullptr);
    xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, w.id), nullptr);
    if (geometry != nullptr && attributes != nullptr) {
      const bool mapped = attributes->map_state == XCB_MAP_STATE_VIEWABLE;
      if (geometry->x != w.x || geometry->y != w.y || geometry->width != w.width ||
          geometry->height != w.height || geometry->border_width != w.border ||
          mapped != w.mapped) {
        what << "window 0x" << std::hex << w.id << std::dec << ": server " << geometry->x << ","
             << geometry->y << " " << geometry->width << "x" << geometry->height << " mapped "
             << mapped << ", view " << w.x << "," << w.y << " " << w.width << "x" << w.height
             << " mapped " << w.mapped;
        differ(what.str());
      }
    }
    std::free(geometry);
    std::free(attributes);
  }
  std::free(tree);

  std::vector<std::pair<int, int>> points;
  for (int y = 0; y < screen->height_in_pixels; y += kGridStep) {
    for (int x = 0; x < screen->width_in_pixels; x += kGridStep)
      points.emplace_back(x, y);
  }
  for (const StackedWindow& w : known) {
    if (!w.mapped)
      continue;
    const int right = w.x + w.width + 2 * w.border;
    const int bottom = w.y + w.height + 2 * w.border;
    for (const int x : {w.x - 1, w.x, (w.x + right) / 2, right - 1, right}) {
      for (const int y : {w.y - 1, w.y, (w.y + bottom) / 2, bottom - 1, bottom})
        points.emplace_back(x, y);
    }
    for (const auto* shape : {&w.bounding, &w.input}) {
      if (!*shape)
        continue;
      for (const xcb_rectangle_t& r : **shape) {
        const int left = w.x + w.border + r.x;
        const int top = w.y + w.border + r.y;
        for (const int x : {left - 1, left, left + r.width - 1, left + r.width}) {
          for (const int y : {top - 1, top, top + r.height - 1, top + r.height})
            points.emplace_back(x, y);
        }
      }
    }
  }
  for (const auto& [x, y] : points) {
    const xcb_window_t asked = QueryWindowAt(connection, screen->root, true, x, y);
    const xcb_window_t seen = view.WindowAt(x, y);
    if (asked != seen) {
      std::ostringstream what;
      what << "at " << x << "," << y << ": server 0x" << std::hex << asked << ", view 0x" << seen;
      differ(what.str());
    }
  }
  return differences;
}

}  // namespace

int main() {
  int screen_number = 0;
  xcb_connection_t* connection = xcb_connect(nullptr, &screen_number);
  if (xcb_connection_has_error(connection)) {
    std::cerr << "stacking_check: cannot open the display\n";
    return 1;
  }
  auto it = xcb_setup_roots_iterator(xcb_get_setup(connection));
  for (int i = 0; i < screen_number; ++i)
    xcb_screen_next(&it);
  StackingView view(connection, it.data->root, true);
  if (!view.Start()) {
    std::cerr << "stacking_check: cannot read the stacking order\n";
    return 1;
  }
  std::cout << "ready" << std::endl;
  std::string line;
  while (std::getline(std::cin, line)) {
    if (line != "check") {
      std::cout << "mismatch: unknown command " << line << "\nend" << std::endl;
      continue;
    }
    Drain(connection, view);
    const std::vector<std::string> differences = Compare(connection, it.data, view);
    if (differences.empty()) {
      std::cout << "ok" << std::endl;
      continue;
    }
    for (const std::string& difference : differences)
      std::cout << "mismatch: " << difference << "\n";
    std::cout << "end" << std::endl;
  }
  xcb_disconnect(connection);
  return 0;
}
