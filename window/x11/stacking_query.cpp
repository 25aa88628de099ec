/*
 * Finds the uppermost visible top-level window at a root point from fresh server replies, keeping
 * no state between calls. It lists the root's children, sends the attribute and geometry requests
 * for them together, and reads the replies from the top until a window passes. Shape requests wait
 * for a window that already holds the point in its extent, and cost up to two more round trips for
 * it.
 */
#include "window/x11/stacking_query.h"

#include "window/x11/xcb_reply.h"

#include <xcb/shape.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace frostlume {
namespace {

bool ShapeHolds(xcb_connection_t* connection, xcb_window_t window, xcb_shape_kind_t kind, int x,
                int y) {
  const ReplyPtr<xcb_shape_get_rectangles_reply_t> shape(xcb_shape_get_rectangles_reply(
      connection, xcb_shape_get_rectangles(connection, window, kind), nullptr));
  if (shape == nullptr)
    return true;  // gone meanwhile; the next probe sees it right
  const xcb_rectangle_t* rects = xcb_shape_get_rectangles_rectangles(shape.get());
  const int count = xcb_shape_get_rectangles_rectangles_length(shape.get());
  for (int i = 0; i < count; ++i) {
    // Right and bottom edges are exclusive, so rectangles that touch do not share a point.
    if (x >= rects[i].x && x < rects[i].x + rects[i].width && y >= rects[i].y &&
        y < rects[i].y + rects[i].height) {
      return true;
    }
  }
  // An empty list is a valid shape that holds no point, as with a window whose input shape lets
  // clicks through.
  return false;
}

}  // namespace

xcb_window_t QueryWindowAt(xcb_connection_t* connection, xcb_window_t root, bool has_shape, int x,
                           int y) {
  const ReplyPtr<xcb_query_tree_reply_t> tree(
      xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr));
  if (tree == nullptr)
    return XCB_WINDOW_NONE;

  // The children come bottom to top. Ask about all of them at once and read the answers from
  // the top: one round trip instead of one per window.
  const xcb_window_t* children = xcb_query_tree_children(tree.get());
  const int count = xcb_query_tree_children_length(tree.get());
  std::vector<xcb_get_window_attributes_cookie_t> attributes(count);
  std::vector<xcb_get_geometry_cookie_t> geometries(count);
  // Sent from the top down, the order in which the replies are read below.
  for (int i = count - 1; i >= 0; --i) {
    attributes[i] = xcb_get_window_attributes(connection, children[i]);
    geometries[i] = xcb_get_geometry(connection, children[i]);
  }
  xcb_window_t seen = XCB_WINDOW_NONE;
  int i = count - 1;
  for (; i >= 0 && seen == XCB_WINDOW_NONE; --i) {
    const ReplyPtr<xcb_get_window_attributes_reply_t> attribute(
        xcb_get_window_attributes_reply(connection, attributes[i], nullptr));
    const ReplyPtr<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, geometries[i], nullptr));
    if (attribute == nullptr || geometry == nullptr)
      continue;  // destroyed meanwhile
    // An input-only window takes input but draws nothing, so it cannot cover what lies beneath.
    if (attribute->map_state != XCB_MAP_STATE_VIEWABLE ||
        attribute->_class == XCB_WINDOW_CLASS_INPUT_ONLY) {
      continue;
    }
    // Shapes are relative to the inside of the border; the unshaped window includes it.
    const int border = geometry->border_width;
    const int rx = x - geometry->x - border;
    const int ry = y - geometry->y - border;
    // For a window at x = 100 with width 50 and border 2, root x 100 gives rx = -2 and 153 gives
    // 51, both inside; 154 gives 52 and is outside.
    if (rx < -border || ry < -border || rx >= geometry->width + border ||
        ry >= geometry->height + border) {
      continue;
    }
    if (has_shape && (!ShapeHolds(connection, children[i], XCB_SHAPE_SK_BOUNDING, rx, ry) ||
                      !ShapeHolds(connection, children[i], XCB_SHAPE_SK_INPUT, rx, ry))) {
      continue;
    }
    seen = children[i];
  }
  // The loop above has already stepped i past the window it found, so i is the first index with
  // unread replies. Without the discard those replies would pile up in the connection on each
  // call.
  for (; i >= 0; --i) {
    xcb_discard_reply(connection, attributes[i].sequence);
    xcb_discard_reply(connection, geometries[i].sequence);
  }
  return seen;
}

}  // namespace frostlume
