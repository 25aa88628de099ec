// Which top-level window the X server shows at a point of the screen, answered from a copy of the
// root's children that the server's own events keep current, so that a probe costs no round
// trip. The copy is read once with one tree query; from then on whoever owns the event loop hands
// every event to Handle.
//
// Plain xcb, no toolkit. The view wants a connection of its own, whose events nobody else reads:
// Qt's event loop merges queued ConfigureNotify events that share their event window, and all
// substructure events of the root share the root, so a restack read through Qt can be lost.
// Its owner drains that connection's queue before each question (no round trip: the events are
// already there).
#pragma once

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace frostlume {

// A shape as a list of rectangles relative to the window's inside (border excluded).
using ShapeRects = std::vector<xcb_rectangle_t>;

struct StackedWindow {
  xcb_window_t id = XCB_WINDOW_NONE;
  // The outer corner in root coordinates; width and height without the border.
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  int border = 0;
  bool mapped = false;
  bool input_only = false;
  // Absent while the window has the default shape: then the shape follows the window's size.
  std::optional<ShapeRects> bounding;
  std::optional<ShapeRects> input;
};

// Whether window holds the root point (x, y) in its extent and in its bounding and input shapes.
bool HoldsPoint(const StackedWindow& window, int x, int y);

// The window's shape of kind (XCB_SHAPE_SK_BOUNDING or XCB_SHAPE_SK_INPUT) as the server reports
// it, absent when it is the default (the whole window with its border) or, for the input shape,
// the same as bounding. Null reply: the window is gone; the shape stays absent.
std::optional<ShapeRects> ExplicitShape(const xcb_shape_get_rectangles_reply_t* reply,
                                        const StackedWindow& window,
                                        const std::optional<ShapeRects>* bounding);

class StackingView {
 public:
  // has_shape: the server has the SHAPE extension, whose events the view then follows too.
  StackingView(xcb_connection_t* connection, xcb_window_t root, bool has_shape);

  // Asks for the root's substructure events (keeping the events this client already selected on
  // the root) and reads the children once. False when the server did not answer; the view is
  // then empty and Ready() false.
  bool Start();
  bool Ready() const { return ready_; }

  // One event of the connection, any kind; what does not concern the root's children is ignored.
  void Handle(const xcb_generic_event_t* event);

  // The top-level window seen at root point (x, y): the uppermost child of the root that is
  // mapped, takes input and holds the point; XCB_WINDOW_NONE where only the root is.
  xcb_window_t WindowAt(int x, int y) const;

  // The root's children, bottom to top.
  const std::vector<StackedWindow>& windows() const { return windows_; }
  const StackedWindow* Find(xcb_window_t id) const;

 private:
  StackedWindow* FindMutable(xcb_window_t id);
  std::size_t IndexOf(xcb_window_t id) const;
  // A window that became a child of the root (created there or reparented to it), at the top of
  // the stacking order, unmapped. Its class and shapes are asked for now: a rare event, and the
  // answers fold into the later events' changes in order.
  void Add(xcb_window_t id, int x, int y, int width, int height, int border);
  void Remove(xcb_window_t id);
  void PlaceAbove(xcb_window_t id, xcb_window_t sibling);
  void PlaceAt(xcb_window_t id, bool top);
  void ReadShapes(StackedWindow& window);

  xcb_connection_t* connection_;
  xcb_window_t root_;
  bool has_shape_;
  std::uint8_t shape_event_ = 0;  // the SHAPE extension's first event code
  bool ready_ = false;
  // Events that the server sent before it read the tree are already in the copy. Checked only
  // until the first later event, as full sequence numbers wrap in the end.
  std::uint32_t tree_sequence_ = 0;
  bool caught_up_ = false;
  std::vector<StackedWindow> windows_;  // bottom to top
};

}  // namespace frostlume
