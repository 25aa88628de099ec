/*
 * Keeps a bottom-to-top copy of the root's children and answers point lookups from it. Start
 * selects the root's events, then reads the tree and the details of each child; Handle applies
 * later events to the same list through Add, Remove, PlaceAt, PlaceAbove and ReadShapes. WindowAt
 * walks the list from its end and tests each candidate with HoldsPoint. Handle ignores events
 * until Start has succeeded, and skips those already reflected in the tree. Most updates need no
 * reply, but new children and shape changes block for one.
 */
#include "window/x11/stacking_view.h"

#include "window/x11/xcb_reply.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace frostlume {
namespace {

// Edges on the right and bottom are exclusive, and an empty list holds no point.
bool InRects(const ShapeRects& rects, int x, int y) {
  return std::any_of(rects.begin(), rects.end(), [x, y](const xcb_rectangle_t& r) {
    return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
  });
}

// Compares rectangle by rectangle in order, so the same area cut up differently counts as
// different. That costs only a stored shape that could have been left absent.
bool SameRects(const ShapeRects& a, const ShapeRects& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](const xcb_rectangle_t& p, const xcb_rectangle_t& q) {
                      return p.x == q.x && p.y == q.y && p.width == q.width && p.height == q.height;
                    });
}

}  // namespace

// The extent test comes first and stands in for an absent bounding shape. With x = 10, border 1
// and width 20, root x 10 gives rx = -1 and is inside, while 31 gives 20, still on the border, and
// 32 gives 21, outside.
bool HoldsPoint(const StackedWindow& window, int x, int y) {
  // Shapes are relative to the inside of the border; the unshaped window includes the border.
  const int rx = x - window.x - window.border;
  const int ry = y - window.y - window.border;
  if (rx < -window.border || ry < -window.border || rx >= window.width + window.border ||
      ry >= window.height + window.border) {
    return false;
  }
  if (window.bounding && !InRects(*window.bounding, rx, ry))
    return false;
  // An absent input shape adds no limit of its own: the extent and bounding tests above have
  // already decided.
  return !window.input || InRects(*window.input, rx, ry);
}

// Reduces a reply to absent where the plain tests of HoldsPoint give the same result. The window's
// size and border must belong to the same moment as the reply, or a default shape looks like a set
// one and would stop following later resizes.
std::optional<ShapeRects> ExplicitShape(const xcb_shape_get_rectangles_reply_t* reply,
                                        const StackedWindow& window,
                                        const std::optional<ShapeRects>* bounding) {
  if (reply == nullptr)
    return std::nullopt;
  // The reply is not const-correct in xcb's signature; it is only read.
  auto* mutable_reply = const_cast<xcb_shape_get_rectangles_reply_t*>(reply);
  const xcb_rectangle_t* rects = xcb_shape_get_rectangles_rectangles(mutable_reply);
  ShapeRects shape(rects, rects + xcb_shape_get_rectangles_rectangles_length(mutable_reply));
  const int b = window.border;
  // A 200 by 100 window with border 1 has the default rectangle (-1, -1), 202 by 102.
  const xcb_rectangle_t whole{static_cast<std::int16_t>(-b), static_cast<std::int16_t>(-b),
                              static_cast<std::uint16_t>(window.width + 2 * b),
                              static_cast<std::uint16_t>(window.height + 2 * b)};
  if (SameRects(shape, ShapeRects{whole}))
    return std::nullopt;  // the default, which follows the window's size
  // The outer optional pointer is null when the bounding shape itself is being read; the inner one
  // is empty when that shape is the default.
  if (bounding != nullptr && *bounding && SameRects(shape, **bounding))
    return std::nullopt;  // an input shape that is the bounding one
  return shape;
}

StackingView::StackingView(xcb_connection_t* connection, xcb_window_t root, bool has_shape)
    : connection_(connection), root_(root), has_shape_(has_shape) {}

bool StackingView::Start() {
  if (has_shape_) {
    // xcb caches this answer and owns it, so it is not freed. The first call may wait for the
    // server.
    const xcb_query_extension_reply_t* shape = xcb_get_extension_data(connection_, &xcb_shape_id);
    has_shape_ = shape != nullptr && shape->present;
    // The server assigns extension event codes at run time, so the base is kept for Handle to
    // compare with.
    shape_event_ = has_shape_ ? shape->first_event : 0;
  }
  // Events first, then the tree: nothing that happens in between goes unseen.
  const ReplyPtr<xcb_get_window_attributes_reply_t> root_attributes(xcb_get_window_attributes_reply(
      connection_, xcb_get_window_attributes(connection_, root_), nullptr));
  if (root_attributes == nullptr)
    return false;
  // Setting the mask replaces this client's whole selection on the root, so the bits already there
  // are merged in.
  const std::uint32_t mask = root_attributes->your_event_mask | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
  const xcb_query_tree_cookie_t tree_cookie = xcb_query_tree(connection_, root_);
  // Handle compares event sequence numbers with this one to tell what the tree already contains.
  tree_sequence_ = tree_cookie.sequence;
  const ReplyPtr<xcb_query_tree_reply_t> tree(
      xcb_query_tree_reply(connection_, tree_cookie, nullptr));
  if (tree == nullptr)
    return false;

  // All questions at once, then the answers: one round trip for the whole desktop.
  const xcb_window_t* children = xcb_query_tree_children(tree.get());
  const int count = xcb_query_tree_children_length(tree.get());
  // The pending requests for one child. The two shape cookies are filled, and later read, only
  // when the server has shapes.
  struct Asked {
    xcb_get_window_attributes_cookie_t attributes;
    xcb_get_geometry_cookie_t geometry;
    xcb_shape_get_rectangles_cookie_t bounding;
    xcb_shape_get_rectangles_cookie_t input;
  };
  std::vector<Asked> asked(count);
  for (int i = 0; i < count; ++i) {
    asked[i].attributes = xcb_get_window_attributes(connection_, children[i]);
    asked[i].geometry = xcb_get_geometry(connection_, children[i]);
    if (has_shape_) {
      // Selected before the rectangles are requested: a change after the read then arrives as an
      // event instead of being missed.
      xcb_shape_select_input(connection_, children[i], 1);
      asked[i].bounding = xcb_shape_get_rectangles(connection_, children[i], XCB_SHAPE_SK_BOUNDING);
      asked[i].input = xcb_shape_get_rectangles(connection_, children[i], XCB_SHAPE_SK_INPUT);
    }
  }
  windows_.clear();
  for (int i = 0; i < count; ++i) {
    const ReplyPtr<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(connection_, asked[i].attributes, nullptr));
    const ReplyPtr<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection_, asked[i].geometry, nullptr));
    // Replies are collected even for a child that turns out to be gone, so none stays queued in
    // the connection.
    StackedWindow window;
    window.id = children[i];
    if (attributes != nullptr && geometry != nullptr) {
      window.x = geometry->x;
      window.y = geometry->y;
      window.width = geometry->width;
      window.height = geometry->height;
      window.border = geometry->border_width;
      window.mapped = attributes->map_state == XCB_MAP_STATE_VIEWABLE;
      window.input_only = attributes->_class == XCB_WINDOW_CLASS_INPUT_ONLY;
    }
    if (has_shape_) {
      const ReplyPtr<xcb_shape_get_rectangles_reply_t> bounding(
          xcb_shape_get_rectangles_reply(connection_, asked[i].bounding, nullptr));
      const ReplyPtr<xcb_shape_get_rectangles_reply_t> input(
          xcb_shape_get_rectangles_reply(connection_, asked[i].input, nullptr));
      // The bounding shape has to be settled first, since the input shape is compared with it.
      window.bounding = ExplicitShape(bounding.get(), window, nullptr);
      window.input = ExplicitShape(input.get(), window, &window.bounding);
    }
    // A window gone meanwhile is left out; its DestroyNotify then finds nothing to remove.
    if (attributes != nullptr && geometry != nullptr)
      windows_.push_back(std::move(window));
  }
  ready_ = true;
  return true;
}

// The pointer goes into windows_ and is good only until the next event changes the list.
const StackedWindow* StackingView::Find(xcb_window_t id) const {
  const std::size_t index = IndexOf(id);
  return index < windows_.size() ? &windows_[index] : nullptr;
}

StackedWindow* StackingView::FindMutable(xcb_window_t id) {
  const std::size_t index = IndexOf(id);
  return index < windows_.size() ? &windows_[index] : nullptr;
}

// Returns windows_.size() for an unknown id; callers use that as the test for absent. The scan is
// linear.
std::size_t StackingView::IndexOf(xcb_window_t id) const {
  const auto it = std::find_if(windows_.begin(), windows_.end(),
                               [id](const StackedWindow& w) { return w.id == id; });
  return static_cast<std::size_t>(it - windows_.begin());
}

// The list runs bottom to top, so the reverse walk meets the uppermost window first.
xcb_window_t StackingView::WindowAt(int x, int y) const {
  for (auto it = windows_.rbegin(); it != windows_.rend(); ++it) {
    if (it->mapped && !it->input_only && HoldsPoint(*it, x, y))
      return it->id;
  }
  return XCB_WINDOW_NONE;
}

void StackingView::Add(xcb_window_t id, int x, int y, int width, int height, int border) {
  Remove(id);  // a stale entry of a reused id
  const xcb_get_window_attributes_cookie_t asked = xcb_get_window_attributes(connection_, id);
  // Selecting comes before ReadShapes asks for the rectangles, so a shape set between the two
  // still produces an event.
  if (has_shape_)
    xcb_shape_select_input(connection_, id, 1);
  StackedWindow window;
  window.id = id;
  window.x = x;
  window.y = y;
  window.width = width;
  window.height = height;
  window.border = border;
  const ReplyPtr<xcb_get_window_attributes_reply_t> attributes(
      xcb_get_window_attributes_reply(connection_, asked, nullptr));
  // No reply means the window is already gone; its entry stays until the DestroyNotify, still in
  // the queue, removes it.
  window.input_only = attributes != nullptr && attributes->_class == XCB_WINDOW_CLASS_INPUT_ONLY;
  ReadShapes(window);
  // The end of the list is the top of the stack, where the server puts a new child. The entry
  // stays unmapped until a MapNotify arrives.
  windows_.push_back(std::move(window));
}

void StackingView::Remove(xcb_window_t id) {
  const std::size_t index = IndexOf(id);
  if (index < windows_.size())
    windows_.erase(windows_.begin() + static_cast<std::ptrdiff_t>(index));
}

// An unknown id is ignored. The entry is moved out and erased before the insert position is taken,
// because erasing invalidates iterators from that point on.
void StackingView::PlaceAt(xcb_window_t id, bool top) {
  const std::size_t index = IndexOf(id);
  if (index >= windows_.size())
    return;
  StackedWindow window = std::move(windows_[index]);
  windows_.erase(windows_.begin() + static_cast<std::ptrdiff_t>(index));
  windows_.insert(top ? windows_.end() : windows_.begin(), std::move(window));
}

// The sibling is the window directly beneath in the new order, and none means the bottom. If
// either window is unknown, the order stays as it was.
void StackingView::PlaceAbove(xcb_window_t id, xcb_window_t sibling) {
  if (sibling == XCB_WINDOW_NONE) {
    PlaceAt(id, false);
    return;
  }
  const std::size_t index = IndexOf(id);
  if (index >= windows_.size() || IndexOf(sibling) >= windows_.size())
    return;
  StackedWindow window = std::move(windows_[index]);
  windows_.erase(windows_.begin() + static_cast<std::ptrdiff_t>(index));
  // Looked up again after the erase, which may have shifted it. Placing A above C in A B C D
  // leaves B C D with C at index 1, so A goes in at 2 and the result is B C A D.
  const std::size_t below = IndexOf(sibling);
  windows_.insert(windows_.begin() + static_cast<std::ptrdiff_t>(below) + 1, std::move(window));
}

// Blocks for its replies, after sending the three requests together so that they cost one round
// trip.
void StackingView::ReadShapes(StackedWindow& window) {
  if (!has_shape_)
    return;
  // ShapeNotify says which kind changed and its extents, not the rectangles. The size comes
  // along, asked for at the same moment, to tell a default shape from a set one.
  const xcb_get_geometry_cookie_t geometry_cookie = xcb_get_geometry(connection_, window.id);
  const xcb_shape_get_rectangles_cookie_t bounding_cookie =
      xcb_shape_get_rectangles(connection_, window.id, XCB_SHAPE_SK_BOUNDING);
  const xcb_shape_get_rectangles_cookie_t input_cookie =
      xcb_shape_get_rectangles(connection_, window.id, XCB_SHAPE_SK_INPUT);
  const ReplyPtr<xcb_get_geometry_reply_t> geometry(
      xcb_get_geometry_reply(connection_, geometry_cookie, nullptr));
  const ReplyPtr<xcb_shape_get_rectangles_reply_t> bounding(
      xcb_shape_get_rectangles_reply(connection_, bounding_cookie, nullptr));
  const ReplyPtr<xcb_shape_get_rectangles_reply_t> input(
      xcb_shape_get_rectangles_reply(connection_, input_cookie, nullptr));
  // The fresh size goes into a copy used for the comparison alone. The entry keeps the size of the
  // events handled so far, and ConfigureNotify events still queued bring it up to date in order.
  StackedWindow as_asked = window;
  if (geometry != nullptr) {
    as_asked.width = geometry->width;
    as_asked.height = geometry->height;
    as_asked.border = geometry->border_width;
  }
  window.bounding = ExplicitShape(bounding.get(), as_asked, nullptr);
  window.input = ExplicitShape(input.get(), as_asked, &window.bounding);
}

void StackingView::Handle(const xcb_generic_event_t* event) {
  if (!ready_)
    return;
  if (!caught_up_) {
    // The signed difference keeps the order right across a wrap: with the tree at 0xFFFFFFFE, an
    // event at 1 differs by 3 and counts as later. An event with an equal number was sent after
    // the tree was read, so it is applied.
    if (static_cast<std::int32_t>(event->full_sequence - tree_sequence_) < 0)
      return;
    caught_up_ = true;
  }
  // Drops the bit that marks events sent by another client.
  const std::uint8_t type = event->response_type & 0x7f;
  switch (type) {
    case XCB_CREATE_NOTIFY: {
      const auto* e = reinterpret_cast<const xcb_create_notify_event_t*>(event);
      if (e->parent == root_)
        Add(e->window, e->x, e->y, e->width, e->height, e->border_width);
      return;
    }
    case XCB_DESTROY_NOTIFY: {
      const auto* e = reinterpret_cast<const xcb_destroy_notify_event_t*>(event);
      // A window with its own structure events selected on this connection reports its destruction
      // twice; the copy addressed to the root is the one used.
      if (e->event == root_)
        Remove(e->window);
      return;
    }
    case XCB_MAP_NOTIFY:
    case XCB_UNMAP_NOTIFY: {
      // Both events lay out event and window alike.
      const auto* e = reinterpret_cast<const xcb_map_notify_event_t*>(event);
      if (e->event != root_)
        return;
      // The lookup may find nothing, for instance for a window that was gone when Start read its
      // details.
      if (StackedWindow* window = FindMutable(e->window))
        window->mapped = type == XCB_MAP_NOTIFY;
      return;
    }
    case XCB_CONFIGURE_NOTIFY: {
      const auto* e = reinterpret_cast<const xcb_configure_notify_event_t*>(event);
      if (e->event != root_ || (event->response_type & 0x80) != 0)
        return;  // another window's, or a window manager's synthetic copy
      StackedWindow* window = FindMutable(e->window);
      if (window == nullptr)
        return;
      // The fields are written before PlaceAbove, which moves the entry and leaves this pointer
      // stale.
      window->x = e->x;
      window->y = e->y;
      window->width = e->width;
      window->height = e->height;
      window->border = e->border_width;
      PlaceAbove(e->window, e->above_sibling);
      return;
    }
    case XCB_REPARENT_NOTIFY: {
      const auto* e = reinterpret_cast<const xcb_reparent_notify_event_t*>(event);
      if (e->event != root_)
        return;
      // A window taken into a frame is no longer a child of the root; the frame has its own entry
      // and stands for it.
      if (e->parent != root_) {
        Remove(e->window);
        return;
      }
      // Back on the root: its size is not in the event.
      const ReplyPtr<xcb_get_geometry_reply_t> geometry(
          xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, e->window), nullptr));
      // If the window is gone, its size and border become 0, and such an entry holds no point: any
      // rx is either below 0 or at least 0.
      Add(e->window, e->x, e->y, geometry ? geometry->width : 0, geometry ? geometry->height : 0,
          geometry ? geometry->border_width : 0);
      return;
    }
    case XCB_CIRCULATE_NOTIFY: {
      const auto* e = reinterpret_cast<const xcb_circulate_notify_event_t*>(event);
      // Any other place value means the window went to the bottom.
      if (e->event == root_)
        PlaceAt(e->window, e->place == XCB_PLACE_ON_TOP);
      return;
    }
    default:
      break;
  }
  // The code is known only at run time, so it cannot be a case label above.
  if (has_shape_ && type == shape_event_ + XCB_SHAPE_NOTIFY) {
    const auto* e = reinterpret_cast<const xcb_shape_notify_event_t*>(event);
    StackedWindow* window = FindMutable(e->affected_window);
    // The clip shape limits drawing inside the window, and HoldsPoint does not use it.
    if (window == nullptr || e->shape_kind == XCB_SHAPE_SK_CLIP)
      return;
    // Both kinds: an input shape that matched the old bounding shape may not match the new one.
    ReadShapes(*window);
  }
}

}  // namespace frostlume
