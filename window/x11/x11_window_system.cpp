/*
 * Carries out window operations over two X connections: Qt's own, for states, moves, shapes, grabs
 * and selection watching, and a private one that keeps a StackingView current. The constructor
 * finds the window's root and screen number and looks up the atoms the later methods send or
 * compare. UppermostAt opens the private connection on first need, drains its events and compares
 * the top window at a point with the cached top-level ancestor; if the view cannot start, it turns
 * to round-trip queries for good. Presenter shares the private connection when there is one, so
 * the destructor lets go of presenter and view before closing it.
 */
#include "window/x11/x11_window_system.h"

#include "window/x11/xcb_reply.h"

#include <xcb/shape.h>
#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QGuiApplication>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "window/x11/stacking_query.h"

namespace frostlume {
namespace {

// _NET_WM_MOVERESIZE directions and the source indication of a normal application.
constexpr std::uint32_t kMoveResizeMove = 8;
constexpr std::uint32_t kMoveResizeCancel = 11;
constexpr std::uint32_t kSourceApplication = 1;

// A client message about window to the window manager, as EWMH asks clients to send them: to
// the root, for the clients that redirect its children's structure.
void SendToWindowManager(xcb_connection_t* connection, xcb_window_t root, xcb_window_t window,
                         xcb_atom_t type, const std::array<std::uint32_t, 5>& data) {
  // The braces zero the fields not set below. xcb_send_event reads exactly 32 bytes from the
  // pointer, which is the size of this struct.
  xcb_client_message_event_t event{};
  event.response_type = XCB_CLIENT_MESSAGE;
  event.format = 32;
  event.window = window;
  event.type = type;
  std::copy(data.begin(), data.end(), event.data.data32);
  // Only queued here: the callers flush, so an ungrab or property change they sent first reaches
  // the server ahead of this message.
  xcb_send_event(connection, 0, root,
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&event));
}

// The protocol carries positions as signed and sizes as unsigned 16-bit values, so a rectangle
// must fit them: an x of 40000 would arrive as -25536.
std::vector<xcb_rectangle_t> ToXcb(const std::vector<PixelRect>& region) {
  std::vector<xcb_rectangle_t> rectangles;
  rectangles.reserve(region.size());
  for (const PixelRect& rect : region) {
    rectangles.push_back({static_cast<std::int16_t>(rect.x), static_cast<std::int16_t>(rect.y),
                          static_cast<std::uint16_t>(rect.width),
                          static_cast<std::uint16_t>(rect.height)});
  }
  return rectangles;
}

}  // namespace

// Sees the X events Qt receives before Qt handles them, and passes them on.
class X11WindowSystem::EventFilter final : public QAbstractNativeEventFilter {
 public:
  // The server assigns extension event numbers at run time, so the XFixes event is known by its
  // offset from the extension's first event.
  EventFilter(xcb_window_t window, std::uint8_t xfixes_first_event)
      : window_(window), selection_notify_(xfixes_first_event + XCB_XFIXES_SELECTION_NOTIFY) {}

  std::function<void()> reparented;
  std::function<void()> compositor_changed;
  // Set by WatchCompositor before its callback, so that changes of other selections on the same
  // connection are ignored.
  xcb_atom_t compositor_selection = XCB_ATOM_NONE;

  // Returns false on every path, so Qt still handles each event after the callbacks have run.
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    // The type string tells what message points to; the cast below holds for xcb events alone.
    if (type != "xcb_generic_event_t")
      return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks an event sent by another client with SendEvent. With it cleared, sent and
    // genuine events compare alike.
    const std::uint8_t kind = event->response_type & ~0x80;
    // A reparent event can also tell of a child window, so the window field is compared and not
    // just the kind.
    if (kind == XCB_REPARENT_NOTIFY && reparented &&
        reinterpret_cast<const xcb_reparent_notify_event_t*>(event)->window == window_) {
      reparented();
    } else if (kind == selection_notify_ && compositor_changed &&
               reinterpret_cast<const xcb_xfixes_selection_notify_event_t*>(event)->selection ==
                   compositor_selection) {
      compositor_changed();
    }
    return false;
  }

 private:
  xcb_window_t window_;
  std::uint8_t selection_notify_;
};

// Null before the application object exists as well as on another platform, because
// nativeInterface gives null when Qt does not run on X11.
std::unique_ptr<X11WindowSystem> X11WindowSystem::ForWindow(std::uint32_t window) {
  const auto* x11 =
      qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (x11 == nullptr || x11->connection() == nullptr)
    return nullptr;
  return std::make_unique<X11WindowSystem>(x11->connection(), window);
}

// Blocks for replies from the server, so creating an object costs round trips. It does not take
// ownership of the connection.
X11WindowSystem::X11WindowSystem(xcb_connection_t* connection, std::uint32_t window)
    : connection_(connection), window_(window) {
  const ReplyPtr<xcb_get_geometry_reply_t> geometry(
      xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window_), nullptr));
  int index = 0;
  for (auto it = xcb_setup_roots_iterator(xcb_get_setup(connection_)); it.rem;
       xcb_screen_next(&it), ++index) {
    // Without a geometry reply the first screen is taken, so root_ and screen_number_ still hold
    // usable values.
    if (geometry == nullptr || it.data->root == geometry->root) {
      root_ = it.data->root;
      // The index becomes part of the selection name below: a window on the first screen watches
      // _NET_WM_CM_S0.
      screen_number_ = index;
      break;
    }
  }
  // xcb caches this reply and keeps ownership of it, so unlike the other replies it must not be
  // freed.
  const xcb_query_extension_reply_t* shape = xcb_get_extension_data(connection_, &xcb_shape_id);
  has_shape_ = shape != nullptr && shape->present;
  if (const char* probe = std::getenv("FROSTLUME_PROBE");
      probe && std::string_view(probe) == "query")
    probe_ = Probe::kQuery;

  // All names at once, then the answers.
  const std::string selection = "_NET_WM_CM_S" + std::to_string(screen_number_);
  // Each entry pairs the member to fill with its name. The answers are stored by position, so
  // cookies must keep the order of this table.
  const std::pair<std::uint32_t*, std::string> atoms[] = {
      {&net_wm_state_, "_NET_WM_STATE"},
      {&skip_taskbar_, "_NET_WM_STATE_SKIP_TASKBAR"},
      {&skip_pager_, "_NET_WM_STATE_SKIP_PAGER"},
      {&move_resize_, "_NET_WM_MOVERESIZE"},
      {&supported_, "_NET_SUPPORTED"},
      {&supporting_wm_check_, "_NET_SUPPORTING_WM_CHECK"},
      {&compositor_selection_, selection}};
  std::vector<xcb_intern_atom_cookie_t> cookies;
  // Sending the seven requests before reading any reply costs about one round trip instead of
  // seven. The 0 asks the server to create a name it lacks, so the compositor's atom is valid even
  // before a compositor has started.
  for (const auto& [atom, name] : atoms) {
    cookies.push_back(
        xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(name.size()), name.data()));
  }
  for (std::size_t i = 0; i < cookies.size(); ++i) {
    const ReplyPtr<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(connection_, cookies[i], nullptr));
    *atoms[i].first = reply ? reply->atom : std::uint32_t{XCB_ATOM_NONE};
  }
}

int X11WindowSystem::WindowDepth() {
  const ReplyPtr<xcb_get_geometry_reply_t> geometry(
      xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window_), nullptr));
  return geometry ? geometry->depth : 0;
}

void X11WindowSystem::SkipTaskbarAndPager() {
  const xcb_atom_t states[] = {skip_taskbar_, skip_pager_};
  // Appending keeps states already in the property, where replacing would drop them.
  xcb_change_property(connection_, XCB_PROP_MODE_APPEND, window_, net_wm_state_, XCB_ATOM_ATOM, 32,
                      2, states);
  constexpr std::uint32_t kStateAdd = 1;
  // One message can change two states at once, which is why both atoms follow the action.
  SendToWindowManager(connection_, root_, window_, net_wm_state_,
                      {kStateAdd, skip_taskbar_, skip_pager_, kSourceApplication, 0});
  xcb_flush(connection_);
}

namespace {

// The window named by `window`'s property `property` of type WINDOW; 0 when there is none.
xcb_window_t WindowProperty(xcb_connection_t* connection, xcb_window_t window,
                            xcb_atom_t property) {
  const ReplyPtr<xcb_get_property_reply_t> reply(xcb_get_property_reply(
      connection, xcb_get_property(connection, 0, window, property, XCB_ATOM_WINDOW, 0, 1),
      nullptr));
  // A missing property answers with format 0; one of another type answers with its real format but
  // no value. Both tests are needed before the value is read.
  if (reply == nullptr || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4)
    return XCB_WINDOW_NONE;
  return *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
}

// One blocking round trip for each name, for the static WindowManagerName, which has no object
// whose atoms it could use.
xcb_atom_t InternAtom(xcb_connection_t* connection, std::string_view name) {
  const ReplyPtr<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
      connection,
      xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data()),
      nullptr));
  return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

}  // namespace

std::string X11WindowSystem::WindowManagerName() {
  const auto* x11 =
      qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
  if (connection == nullptr)
    return {};
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  const xcb_atom_t check_atom = InternAtom(connection, "_NET_SUPPORTING_WM_CHECK");
  const xcb_window_t check = WindowProperty(connection, screen->root, check_atom);
  // The check window must name itself. A root property left by a window manager that has ended
  // points to a window that is gone or, if the id was used again, to one without this property.
  if (check == XCB_WINDOW_NONE || WindowProperty(connection, check, check_atom) != check)
    return {};
  // The length counts 4-byte units, so at most 1024 bytes of the name are read. Any type is
  // accepted, and the format test below sorts out what is not text bytes.
  const ReplyPtr<xcb_get_property_reply_t> name(xcb_get_property_reply(
      connection,
      xcb_get_property(connection, 0, check, InternAtom(connection, "_NET_WM_NAME"),
                       XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
      nullptr));
  if (name == nullptr || name->format != 8)
    return {};
  // The property value has no terminating zero, so the string is built from its length.
  return std::string(static_cast<const char*>(xcb_get_property_value(name.get())),
                     static_cast<std::size_t>(xcb_get_property_value_length(name.get())));
}

// Asks the server afresh on each call, so the answer follows a window manager that starts, ends or
// is replaced while the window lives.
bool X11WindowSystem::WindowManagerMoves() {
  // A window the window manager leaves alone (override-redirect) is not its to move.
  const ReplyPtr<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
      connection_, xcb_get_window_attributes(connection_, window_), nullptr));
  if (attributes == nullptr || attributes->override_redirect)
    return false;
  // A window manager that has gone may leave its properties on the root; its check window goes
  // with it.
  const xcb_window_t check = WindowProperty(connection_, root_, supporting_wm_check_);
  if (check == XCB_WINDOW_NONE ||
      WindowProperty(connection_, check, supporting_wm_check_) != check) {
    return false;
  }
  const ReplyPtr<xcb_get_property_reply_t> supported(xcb_get_property_reply(
      connection_, xcb_get_property(connection_, 0, root_, supported_, XCB_ATOM_ATOM, 0, 4096),
      nullptr));
  if (supported == nullptr || supported->format != 32)
    return false;
  const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(supported.get()));
  // The length is in bytes and an atom takes four: a reply of 320 bytes holds 80 atoms.
  const int count = xcb_get_property_value_length(supported.get()) / 4;
  return std::find(atoms, atoms + count, move_resize_) != atoms + count;
}

namespace {

void SendMoveResize(xcb_connection_t* connection, xcb_window_t root, xcb_window_t window,
                    xcb_atom_t message, std::uint32_t x, std::uint32_t y, std::uint32_t direction,
                    std::uint32_t button) {
  SendToWindowManager(connection, root, window, message,
                      {x, y, direction, button, kSourceApplication});
}

}  // namespace

void X11WindowSystem::StartMove(int root_x, int root_y, int button) {
  // The press gave this client the pointer; the window manager can only take it once it is let
  // go.
  xcb_ungrab_pointer(connection_, XCB_CURRENT_TIME);
  // Must follow the ungrab on the same connection: the server handles a connection's requests in
  // order, so the pointer is free before the window manager hears of the move.
  SendMoveResize(connection_, root_, window_, move_resize_, static_cast<std::uint32_t>(root_x),
                 static_cast<std::uint32_t>(root_y), kMoveResizeMove,
                 static_cast<std::uint32_t>(button));
  // Without the flush both requests could wait in xcb's output buffer while the user is already
  // dragging.
  xcb_flush(connection_);
}

void X11WindowSystem::CancelMove() {
  SendMoveResize(connection_, root_, window_, move_resize_, 0, 0, kMoveResizeCancel, 0);
  xcb_flush(connection_);
}

// Asks the server rather than Qt's record of the buttons, so a release that went to the window
// manager during a move is seen too.
bool X11WindowSystem::ButtonHeld(int button) {
  if (button < 1 || button > 5)
    return false;  // the core protocol tracks buttons 1 to 5 only
  const ReplyPtr<xcb_query_pointer_reply_t> pointer(
      xcb_query_pointer_reply(connection_, xcb_query_pointer(connection_, root_), nullptr));
  // The button bits are adjacent, starting with button 1 at 256: button 3 shifts that by two and
  // tests 1024.
  return pointer && (pointer->mask & (XCB_BUTTON_MASK_1 << (button - 1))) != 0;
}

// The presenter and the view may both use the private connection, so they go before it is closed.
// Qt's connection stays open, as Qt owns it. The event filter takes itself off the application
// when it is destroyed.
X11WindowSystem::~X11WindowSystem() {
  presenter_.reset();
  stacking_view_.reset();
  if (stacking_connection_ != nullptr)
    xcb_disconnect(stacking_connection_);
}

X11WindowSystem::EventFilter& X11WindowSystem::Events() {
  if (event_filter_ == nullptr) {
    const xcb_query_extension_reply_t* xfixes = xcb_get_extension_data(connection_, &xcb_xfixes_id);
    // Without XFixes the first event is 0 and the filter still serves reparenting. WatchCompositor
    // returns early in that case, so no compositor callback is set that a wrong number could
    // trigger.
    event_filter_ = std::make_unique<EventFilter>(
        window_, xfixes != nullptr && xfixes->present ? xfixes->first_event : 0);
    // The application does not take ownership; event_filter_ keeps the filter alive.
    qGuiApp->installNativeEventFilter(event_filter_.get());
  }
  return *event_filter_;
}

// There is one slot: a second call replaces the earlier callback, and an empty function ends the
// watching.
void X11WindowSystem::WatchReparenting(std::function<void()> reparented) {
  Events().reparented = std::move(reparented);
}

void X11WindowSystem::WatchCompositor(std::function<void()> changed) {
  const xcb_query_extension_reply_t* xfixes = xcb_get_extension_data(connection_, &xcb_xfixes_id);
  // The callback is then never called, and the caller is not told.
  if (xfixes == nullptr || !xfixes->present)
    return;
  // The version must be agreed on before the extension is used; Qt has done so on its
  // connection, and asking again changes nothing.
  std::free(xcb_xfixes_query_version_reply(
      connection_, xcb_xfixes_query_version(connection_, XCB_XFIXES_MAJOR_VERSION, 0), nullptr));
  EventFilter& events = Events();
  events.compositor_selection = compositor_selection_;
  events.compositor_changed = std::move(changed);
  // The three masks cover the ways ownership changes: another owner takes the selection, the
  // owner's window is destroyed, or its client disconnects. A compositor that crashes makes no
  // request of its own, so the first mask alone would miss it.
  xcb_xfixes_select_selection_input(connection_, root_, compositor_selection_,
                                    XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                        XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                        XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
  xcb_flush(connection_);
}

// Finds out by taking the pointer and letting it go at once. Other failures, such as a window that
// is not viewable, also count as not free. A grab this client already holds would be ended by the
// test.
bool X11WindowSystem::PointerFree() {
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

// Climbs one parent for each round trip. With root, frame and client nested, the client's parent
// is the frame and the frame's parent is the root, so the frame is returned.
std::uint32_t X11WindowSystem::TopLevelAncestor(xcb_connection_t* connection) {
  xcb_window_t window = window_;
  for (;;) {
    const ReplyPtr<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr));
    if (tree == nullptr)
      return XCB_WINDOW_NONE;
    // A window without a parent is the root itself, which also ends the climb.
    if (tree->parent == tree->root || tree->parent == XCB_WINDOW_NONE)
      return window;
    window = tree->parent;
  }
}

bool X11WindowSystem::UppermostAt(int x, int y) {
  // Switching the mode makes a failed start final here, so later calls do not try to connect again
  // at each hit test.
  if (probe_ == Probe::kView && stacking_view_ == nullptr && !StartStackingView())
    probe_ = Probe::kQuery;
  return probe_ == Probe::kView ? UppermostInView(x, y) : UppermostByQuery(x, y);
}

bool X11WindowSystem::UppermostByQuery(int x, int y) {
  const ReplyPtr<xcb_translate_coordinates_reply_t> point(xcb_translate_coordinates_reply(
      connection_,
      xcb_translate_coordinates(connection_, window_, root_, static_cast<std::int16_t>(x),
                                static_cast<std::int16_t>(y)),
      nullptr));
  // The walk below sees children of the root, so the window must be compared by its ancestor: a
  // framed window would never match by its own id.
  const xcb_window_t ours = TopLevelAncestor(connection_);
  if (point == nullptr || ours == XCB_WINDOW_NONE)
    return true;
  return QueryWindowAt(connection_, root_, has_shape_, point->dst_x, point->dst_y) == ours;
}

bool X11WindowSystem::StartStackingView() {
  // The display Qt opened, as the environment names it; the window must be there, on the same
  // root, or this is another server.
  int screen = 0;
  // xcb_connect returns an object even on failure, so the error has to be asked for, and the
  // object must be disconnected in either case.
  xcb_connection_t* connection = xcb_connect(nullptr, &screen);
  const ReplyPtr<xcb_get_geometry_reply_t> geometry(
      xcb_connection_has_error(connection)
          ? nullptr
          : xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window_), nullptr));
  if (geometry == nullptr || geometry->root != root_) {
    xcb_disconnect(connection);
    return false;
  }
  // The window's own new parents and moves inside them come on this connection too.
  const std::uint32_t structure = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
  // Event masks are kept for each client, so this selection leaves the one Qt made on its own
  // connection untouched.
  xcb_change_window_attributes(connection, window_, XCB_CW_EVENT_MASK, &structure);
  auto view = std::make_unique<StackingView>(connection, root_, true);
  if (!view->Start()) {
    xcb_disconnect(connection);
    return false;
  }
  // The members are set only after the view has started, so a null stacking_view_ reliably means
  // there is none to ask.
  stacking_connection_ = connection;
  stacking_view_ = std::move(view);
  location_stale_ = true;
  return true;
}

void X11WindowSystem::DrainStackingEvents() {
  // Polling returns null instead of waiting when nothing has come in, so the loop ends once the
  // queue is empty.
  while (xcb_generic_event_t* event = xcb_poll_for_event(stacking_connection_)) {
    const std::uint8_t type = event->response_type & 0x7f;
    if (type == XCB_REPARENT_NOTIFY &&
        reinterpret_cast<const xcb_reparent_notify_event_t*>(event)->window == window_) {
      location_stale_ = true;
    } else if (type == XCB_CONFIGURE_NOTIFY && (event->response_type & 0x80) == 0 &&
               reinterpret_cast<const xcb_configure_notify_event_t*>(event)->event == window_) {
      location_stale_ = true;
    }
    // Errors (type 0) are about windows that went away before a question about them arrived.
    if (type != 0)
      stacking_view_->Handle(event);
    // xcb hands over ownership of each event, errors included, so it is freed here after the view
    // has used it.
    std::free(event);
  }
}

bool X11WindowSystem::UppermostInView(int x, int y) {
  DrainStackingEvents();
  if (location_stale_) {
    top_level_ = TopLevelAncestor(stacking_connection_);
    // Translating the window's origin into its ancestor gives the offset inside the border. An
    // unmanaged window is its own ancestor, so the offset is 0, 0.
    const ReplyPtr<xcb_translate_coordinates_reply_t> offset(xcb_translate_coordinates_reply(
        stacking_connection_,
        xcb_translate_coordinates(stacking_connection_, window_, top_level_, 0, 0), nullptr));
    // The flag stays set on failure, so the next call asks again instead of using an old offset.
    if (top_level_ == XCB_WINDOW_NONE || offset == nullptr)
      return true;
    offset_x_ = offset->dst_x;
    offset_y_ = offset->dst_y;
    // Cleared before the second drain, not after it: a move or new parent found there sets the
    // flag again for the next call.
    location_stale_ = false;
    // What happened while the questions were on their way.
    DrainStackingEvents();
  }
  const StackedWindow* top = stacking_view_->Find(top_level_);
  if (top == nullptr)
    return true;
  // The view's position is that of the outer corner, so the border is added: a frame at 100 with
  // border 1, offset 5 and x 10 gives 116.
  const int root_x = top->x + top->border + offset_x_ + x;
  const int root_y = top->y + top->border + offset_y_ + y;
  return stacking_view_->WindowAt(root_x, root_y) == top_level_;
}

X11Present* X11WindowSystem::Presenter() {
  // The flag remembers the attempt, not its success, so a null result is returned from then on
  // without trying again.
  if (!presenter_tried_) {
    presenter_tried_ = true;
    // FROSTLUME_PRESENT=qt leaves the window to Qt's painting, =put sends the bytes over the
    // connection even where memory could be shared: for comparing the ways.
    const char* chosen = std::getenv("FROSTLUME_PRESENT");
    // A string_view must not be built from a null pointer, so an unset variable becomes empty
    // text, which matches neither choice.
    const std::string_view present = chosen != nullptr ? chosen : "";
    if (present != "qt") {
      // On the view's own connection where there is one: the reply that paces the puts then
      // waits there for the next tick's drain, instead of waking Qt's event reader every tick.
      if (probe_ == Probe::kView && stacking_view_ == nullptr)
        StartStackingView();
      // If the view could not be started, the presenter works on Qt's connection instead. That
      // failure leaves probe_ alone, so UppermostAt still makes its own attempt.
      presenter_ = X11Present::ForWindow(
          stacking_connection_ != nullptr ? stacking_connection_ : connection_, window_,
          present != "put");
    }
  }
  return presenter_.get();
}

void X11WindowSystem::SetShape(xcb_shape_kind_t kind, const std::vector<PixelRect>& region) {
  if (!has_shape_)
    return;
  const std::vector<xcb_rectangle_t> rectangles = ToXcb(region);
  // The offsets are zero, so the rectangles count from the window's origin; they may come in any
  // order. An empty region is a real shape with no points: as input shape it lets all pointer
  // input through, as bounding shape it hides the window.
  xcb_shape_rectangles(connection_, XCB_SHAPE_SO_SET, kind, XCB_CLIP_ORDERING_UNSORTED, window_, 0,
                       0, static_cast<std::uint32_t>(rectangles.size()), rectangles.data());
  xcb_flush(connection_);
}

void X11WindowSystem::SetInputShape(const std::vector<PixelRect>& region) {
  SetShape(XCB_SHAPE_SK_INPUT, region);
}

void X11WindowSystem::SetBoundingShape(const std::vector<PixelRect>& region) {
  SetShape(XCB_SHAPE_SK_BOUNDING, region);
}

void X11WindowSystem::ResetBoundingShape() {
  if (!has_shape_)
    return;
  // A mask of none removes the shape and brings back the default rectangle, which an empty list of
  // rectangles would not do.
  xcb_shape_mask(connection_, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, window_, 0, 0,
                 XCB_PIXMAP_NONE);
  xcb_flush(connection_);
}

void X11WindowSystem::Sync() {
  for (xcb_connection_t* connection : {connection_, stacking_connection_}) {
    if (connection != nullptr) {
      // The focus itself is of no interest. The server answers in order, so this reply shows that
      // the earlier requests on the same connection have been handled.
      std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    }
  }
}

bool X11WindowSystem::CompositorRunning() {
  const ReplyPtr<xcb_get_selection_owner_reply_t> owner(xcb_get_selection_owner_reply(
      connection_, xcb_get_selection_owner(connection_, compositor_selection_), nullptr));
  // No answer from the server counts as no compositor.
  return owner != nullptr && owner->owner != XCB_WINDOW_NONE;
}

}  // namespace frostlume
