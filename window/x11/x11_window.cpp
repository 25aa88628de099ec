/*
 * Talks to the X server over Qt's own connection for one native window: it sends shape, state,
 * stacking and focus requests and turns raw X events into callbacks. The constructor finds the
 * window's screen and interns the atoms that later calls use. The Watch methods store their
 * callbacks in one event filter, made on first use and shared by them all, and most also ask the
 * server for the events they need. Queries block for a reply and fall back to an empty or zero
 * result when none comes. A full-screen check also updates which client window the filter follows,
 * so its result depends on earlier checks.
 */
#include "window/x11/x11_window.h"

#include "window/x11/xcb_reply.h"

#include <xcb/screensaver.h>
#include <xcb/xfixes.h>

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QGuiApplication>
#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "window/x11/ewmh.h"

namespace frostlume {
namespace {

// Null both before the QGuiApplication exists and when Qt runs on another platform, since
// nativeInterface then has no X11 interface to give. The static callers test for null before
// sending anything.
xcb_connection_t* QtConnection() {
  const auto* x11 =
      qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 != nullptr ? x11->connection() : nullptr;
}

// The protocol carries 16-bit positions and sizes, so the casts keep the low 16 bits: coordinates
// must lie within -32768 to 32767 and sizes within 0 to 65535. An empty region gives an empty
// list.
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
class X11Window::EventFilter final : public QAbstractNativeEventFilter {
 public:
  // Without XFixes the caller passes 0 as the first event. The sum could then match an unrelated
  // event code, but compositor_changed stays empty in that case because WatchCompositor returns
  // before setting it.
  EventFilter(xcb_window_t window, std::uint8_t xfixes_first_event)
      : window_(window), selection_notify_(xfixes_first_event + XCB_XFIXES_SELECTION_NOTIFY) {}

  // An empty function means that nobody watches that change; the filter tests each one before it
  // calls it.
  std::function<void()> reparented;
  std::function<void()> compositor_changed;
  xcb_atom_t compositor_selection = XCB_ATOM_NONE;
  std::function<void()> active_changed;
  xcb_window_t root = XCB_WINDOW_NONE;
  xcb_atom_t active_window = XCB_ATOM_NONE;
  std::function<void(bool)> screen_saver_changed;
  std::uint8_t screen_saver_notify = 0;  // the extension's first event; 0 without it
  std::function<void()> active_state_changed;
  // Written by ActiveFullScreen, not by the Watch method: it moves as the active window changes,
  // and the filter compares unmap, destroy and state events with it.
  xcb_window_t active_client = XCB_WINDOW_NONE;  // whose _NET_WM_STATE is followed
  xcb_atom_t wm_state = XCB_ATOM_NONE;

  // Returns false on each path, so Qt still handles the event after the callbacks have run. They
  // run synchronously, inside Qt's event dispatch.
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    // The type string vouches for the cast below: a message of another type does not point to an
    // xcb event.
    if (type != "xcb_generic_event_t")
      return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks events sent by another client with SendEvent. Clearing it makes those
    // count the same as events from the server: 0x95 becomes 0x15, which is 21, ReparentNotify.
    const std::uint8_t kind = event->response_type & ~0x80;
    if (kind == XCB_REPARENT_NOTIFY && reparented &&
        reinterpret_cast<const xcb_reparent_notify_event_t*>(event)->window == window_) {
      reparented();
    } else if (kind == selection_notify_ && compositor_changed &&
               reinterpret_cast<const xcb_xfixes_selection_notify_event_t*>(event)->selection ==
                   compositor_selection) {
      compositor_changed();
    } else if (screen_saver_notify != 0 && kind == screen_saver_notify && screen_saver_changed) {
      const auto state = reinterpret_cast<const xcb_screensaver_notify_event_t*>(event)->state;
      screen_saver_changed(state == XCB_SCREENSAVER_STATE_ON ||
                           state == XCB_SCREENSAVER_STATE_CYCLE);
    } else if ((kind == XCB_UNMAP_NOTIFY || kind == XCB_DESTROY_NOTIFY) && active_state_changed &&
               reinterpret_cast<const xcb_unmap_notify_event_t*>(event)->window == active_client) {
      // Unmap and destroy events hold their window at the same offset, so the condition reads
      // either one through the unmap struct.
      active_state_changed();
    } else if (kind == XCB_PROPERTY_NOTIFY) {
      const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event);
      // A change of the active window can serve two watchers, so both are tested in turn rather
      // than as alternatives. A change of the followed client's state concerns the full-screen
      // watcher alone.
      const bool active = change->window == root && change->atom == active_window;
      if (active && active_changed)
        active_changed();
      if (active_state_changed &&
          (active || (change->window == active_client && change->atom == wm_state))) {
        active_state_changed();
      }
    }
    return false;
  }

 private:
  xcb_window_t window_;
  std::uint8_t selection_notify_;
};

namespace {
// A static inside a function is built on first use, so the name can be set or read at any point of
// start-up without depending on the order of static initialisation.
std::string& TheDisplayName() {
  static std::string name;
  return name;
}
}  // namespace

void X11Window::SetDisplayName(std::string name) {
  TheDisplayName() = std::move(name);
}

const std::string& X11Window::DisplayName() {
  return TheDisplayName();
}

std::unique_ptr<X11Window> X11Window::ForWindow(std::uint32_t window) {
  xcb_connection_t* connection = QtConnection();
  if (connection == nullptr)
    return nullptr;
  return std::make_unique<X11Window>(connection, window);
}

std::string X11Window::WindowManagerName() {
  xcb_connection_t* connection = QtConnection();
  if (connection == nullptr)
    return {};
  // Takes the first screen's root, as there is no window here from which to learn another.
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  const xcb_window_t check = WindowManagerCheck(connection, screen->root,
                                                InternAtom(connection, "_NET_SUPPORTING_WM_CHECK"));
  if (check == XCB_WINDOW_NONE)
    return {};
  // The length counts 32-bit units, so at most 256 * 4 = 1024 bytes of the name are fetched; a
  // longer name is cut there.
  const ReplyPtr<xcb_get_property_reply_t> name(xcb_get_property_reply(
      connection,
      xcb_get_property(connection, 0, check, InternAtom(connection, "_NET_WM_NAME"),
                       XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
      nullptr));
  // Format 8 means a string of bytes. A missing property has format 0 and so also ends here.
  if (name == nullptr || name->format != 8)
    return {};
  // The value has no terminating zero, so its length must be passed along.
  return std::string(static_cast<const char*>(xcb_get_property_value(name.get())),
                     static_cast<std::size_t>(xcb_get_property_value_length(name.get())));
}

bool X11Window::ServerHasXWaylandExtension() {
  xcb_connection_t* connection = QtConnection();
  if (connection == nullptr)
    return false;
  constexpr std::string_view kExtension = "XWAYLAND";
  const ReplyPtr<xcb_query_extension_reply_t> extension(xcb_query_extension_reply(
      connection,
      xcb_query_extension(connection, static_cast<std::uint16_t>(kExtension.size()),
                          kExtension.data()),
      nullptr));
  return extension != nullptr && extension->present;
}

X11Window::X11Window(xcb_connection_t* connection, std::uint32_t window)
    : connection_(connection), window_(window) {
  // Asked for its root field: the window id alone does not tell which screen the window is on.
  const ReplyPtr<xcb_get_geometry_reply_t> geometry(
      xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window_), nullptr));
  int index = 0;
  for (auto it = xcb_setup_roots_iterator(xcb_get_setup(connection_)); it.rem;
       xcb_screen_next(&it), ++index) {
    // Without a geometry reply the first screen is taken, so root_ and screen_number_ still name a
    // real screen when the window is already gone.
    if (geometry == nullptr || it.data->root == geometry->root) {
      root_ = it.data->root;
      screen_number_ = index;
      break;
    }
  }
  const xcb_query_extension_reply_t* shape = xcb_get_extension_data(connection_, &xcb_shape_id);
  has_shape_ = shape != nullptr && shape->present;

  // All names at once, then the answers.
  const std::string selection = "_NET_WM_CM_S" + std::to_string(screen_number_);
  // The manager selection is named per screen: on screen 0 the atom is _NET_WM_CM_S0. That is why
  // the screen must be found before this table is built.
  const std::pair<std::uint32_t*, std::string> atoms[] = {
      {&net_wm_state_, "_NET_WM_STATE"},          {&skip_taskbar_, "_NET_WM_STATE_SKIP_TASKBAR"},
      {&skip_pager_, "_NET_WM_STATE_SKIP_PAGER"}, {&compositor_selection_, selection},
      {&active_window_, "_NET_ACTIVE_WINDOW"},    {&full_screen_, "_NET_WM_STATE_FULLSCREEN"},
      {&restack_, "_NET_RESTACK_WINDOW"}};
  // Sending the seven requests before reading any reply costs about one round trip instead of
  // seven. Cookies and table entries share an index, so the replies must be read in the same
  // order.
  std::vector<xcb_intern_atom_cookie_t> cookies;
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

X11Window::~X11Window() = default;

int X11Window::WindowDepth() {
  const ReplyPtr<xcb_get_geometry_reply_t> geometry(
      xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window_), nullptr));
  return geometry ? geometry->depth : 0;
}

std::optional<std::pair<int, int>> X11Window::RootPosition() {
  // Translates the window's own point (0, 0) into root coordinates, which stays right inside a
  // window manager's frame, where the geometry's x and y would be relative to that frame.
  const ReplyPtr<xcb_translate_coordinates_reply_t> at(xcb_translate_coordinates_reply(
      connection_, xcb_translate_coordinates(connection_, window_, root_, 0, 0), nullptr));
  if (!at)
    return std::nullopt;
  return std::make_pair(static_cast<int>(at->dst_x), static_cast<int>(at->dst_y));
}

void X11Window::SkipTaskbarAndPager() {
  const xcb_atom_t states[] = {skip_taskbar_, skip_pager_};
  // Appending keeps the states already in the property, where replacing would drop them. The 2 is
  // the number of 32-bit atoms in the array.
  xcb_change_property(connection_, XCB_PROP_MODE_APPEND, window_, net_wm_state_, XCB_ATOM_ATOM, 32,
                      2, states);
  constexpr std::uint32_t kStateAdd = 1;
  // A single state message can carry two atoms, so both states are added together.
  SendToWindowManager(connection_, root_, window_, net_wm_state_,
                      {kStateAdd, skip_taskbar_, skip_pager_, kSourceApplication, 0});
  xcb_flush(connection_);
}

void X11Window::SetShape(xcb_shape_kind_t kind, const std::vector<PixelRect>& region) {
  if (!has_shape_)
    return;
  const std::vector<xcb_rectangle_t> rectangles = ToXcb(region);
  // Set replaces the former shape instead of adding to it. With no rectangles the shape becomes
  // empty: no input reaches the window, or nothing of it is drawn, which differs from having no
  // shape. Unsorted promises the server nothing about the order of the rectangles.
  xcb_shape_rectangles(connection_, XCB_SHAPE_SO_SET, kind, XCB_CLIP_ORDERING_UNSORTED, window_, 0,
                       0, static_cast<std::uint32_t>(rectangles.size()), rectangles.data());
  xcb_flush(connection_);
}

void X11Window::SetInputShape(const std::vector<PixelRect>& region) {
  SetShape(XCB_SHAPE_SK_INPUT, region);
}

void X11Window::SetBoundingShape(const std::vector<PixelRect>& region) {
  SetShape(XCB_SHAPE_SK_BOUNDING, region);
}

void X11Window::ResetBoundingShape() {
  if (!has_shape_)
    return;
  // A mask of None removes the client's shape, so the bounding shape is the full rectangle again
  // and follows later resizes. A rectangle list could not do that, as it is fixed when sent.
  xcb_shape_mask(connection_, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, window_, 0, 0,
                 XCB_PIXMAP_NONE);
  xcb_flush(connection_);
}

// Makes the filter on first use, so a window that watches nothing adds no work to Qt's event path.
// It is installed once, and later calls return the same object, which lets the watchers add their
// parts independently.
X11Window::EventFilter& X11Window::Events() {
  if (event_filter_ == nullptr) {
    const xcb_query_extension_reply_t* xfixes = xcb_get_extension_data(connection_, &xcb_xfixes_id);
    event_filter_ = std::make_unique<EventFilter>(
        window_, xfixes != nullptr && xfixes->present ? xfixes->first_event : 0);
    // Qt does not take ownership: event_filter_ keeps the filter alive, and its base class removes
    // it from the application when it is destroyed.
    qGuiApp->installNativeEventFilter(event_filter_.get());
  }
  return *event_filter_;
}

void X11Window::WatchReparenting(std::function<void()> reparented) {
  // Selects no events here: it relies on the connection already receiving structure events for the
  // window. A second call replaces the first callback.
  Events().reparented = std::move(reparented);
}

void X11Window::WatchCompositor(std::function<void()> changed) {
  const xcb_query_extension_reply_t* xfixes = xcb_get_extension_data(connection_, &xcb_xfixes_id);
  if (xfixes == nullptr || !xfixes->present)
    return;
  // The version must be agreed on before the extension is used; Qt has done so on its
  // connection, and asking again changes nothing.
  std::free(xcb_xfixes_query_version_reply(
      connection_, xcb_xfixes_query_version(connection_, XCB_XFIXES_MAJOR_VERSION, 0), nullptr));
  // The callback and its selection are in place before the server is asked for events. The current
  // state is not reported, so a caller that needs it asks CompositorRunning.
  EventFilter& events = Events();
  events.compositor_selection = compositor_selection_;
  events.compositor_changed = std::move(changed);
  xcb_xfixes_select_selection_input(connection_, root_, compositor_selection_,
                                    XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                        XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                        XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
  xcb_flush(connection_);
}

bool X11Window::CompositorRunning() {
  const ReplyPtr<xcb_get_selection_owner_reply_t> owner(xcb_get_selection_owner_reply(
      connection_, xcb_get_selection_owner(connection_, compositor_selection_), nullptr));
  return owner != nullptr && owner->owner != XCB_WINDOW_NONE;
}

void X11Window::SelectEvents(std::uint32_t window, std::uint32_t events) {
  // Each client has its own event mask on a window; Qt's bits on its own windows stay.
  const ReplyPtr<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
      connection_, xcb_get_window_attributes(connection_, window), nullptr));
  if (attributes == nullptr)
    return;
  // Skips the request when all wanted bits are set already, as on repeated calls for the same
  // window.
  if ((attributes->your_event_mask & events) == events)
    return;
  // Setting the attribute replaces this client's whole mask, so the old bits are merged in.
  // Sending the new bits alone would stop events that Qt had asked for on the root or on its own
  // windows.
  const std::uint32_t mask = attributes->your_event_mask | events;
  xcb_change_window_attributes(connection_, window, XCB_CW_EVENT_MASK, &mask);
  xcb_flush(connection_);
}

void X11Window::WatchActiveWindow(std::function<void(std::uint32_t)> changed) {
  SelectEvents(root_, XCB_EVENT_MASK_PROPERTY_CHANGE);
  EventFilter& events = Events();
  events.root = root_;
  events.active_window = active_window_;
  // Reads the property afresh at each event, because the event says only that it changed.
  // Capturing this is sound while the filter lives, since the object owns the filter that holds
  // the callback.
  events.active_changed = [this, changed = std::move(changed)] {
    changed(WindowProperty(connection_, root_, active_window_));
  };
}

void X11Window::WatchActiveFullScreen(
    std::function<void(std::optional<FullScreenWindow>)> changed) {
  SelectEvents(root_, XCB_EVENT_MASK_PROPERTY_CHANGE);
  EventFilter& events = Events();
  events.root = root_;
  events.active_window = active_window_;
  // The filter needs this atom to pick the followed client's state changes out of its other
  // property changes.
  events.wm_state = net_wm_state_;
  events.active_state_changed = [this, changed = std::move(changed)] {
    changed(ActiveFullScreen());
  };
  // Beyond reporting the state now, this first run sets active_client. Until then the filter has
  // no client to match, and a state change or unmap of the active window would go unnoticed.
  events.active_state_changed();
}

// Picks the window to follow, then requires it to be another window than this one, viewable,
// marked full-screen and still measurable. If any of these fails, the answer is nothing.
std::optional<X11Window::FullScreenWindow> X11Window::ActiveFullScreen() {
  xcb_window_t active = WindowProperty(connection_, root_, active_window_);
  EventFilter& events = Events();
  // A popup, tooltip or menu given the focus (XWayland's window manager names even those
  // active) leaves the program it pops up over in front: the window followed stays.
  if (active != XCB_WINDOW_NONE && active != events.active_client &&
      events.active_client != XCB_WINDOW_NONE) {
    // Example: client A is followed and an override-redirect menu M becomes active. M is replaced
    // by A here, so A's state is what gets reported. With no client followed yet, M itself would
    // be taken.
    const ReplyPtr<xcb_get_window_attributes_reply_t> kind(xcb_get_window_attributes_reply(
        connection_, xcb_get_window_attributes(connection_, active), nullptr));
    if (kind != nullptr && kind->override_redirect)
      active = events.active_client;
  }
  // The client is recorded before the tests below, so a window that is not full-screen now is
  // still followed and can be reported when it becomes so.
  if (active != events.active_client) {
    events.active_client = active;
    if (active != XCB_WINDOW_NONE)
      // Before its state is read, so that no change is missed; an unmap may leave the state.
      SelectEvents(active, XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY);
  }
  if (active == XCB_WINDOW_NONE || active == window_)
    return std::nullopt;
  // A mapped window inside an unmapped parent is not viewable, so this also rejects a client whose
  // frame is hidden.
  const ReplyPtr<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
      connection_, xcb_get_window_attributes(connection_, active), nullptr));
  if (attributes == nullptr || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
    return std::nullopt;
  const ReplyPtr<xcb_get_property_reply_t> state(xcb_get_property_reply(
      connection_, xcb_get_property(connection_, 0, active, net_wm_state_, XCB_ATOM_ATOM, 0, 64),
      nullptr));
  if (state == nullptr || state->type != XCB_ATOM_ATOM || state->format != 32)
    return std::nullopt;
  const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(state.get()));
  // The length is in bytes and each atom takes 4: a value of 12 bytes holds 3 atoms. The request
  // above reads at most 64 atoms.
  const int count = xcb_get_property_value_length(state.get()) / 4;
  if (std::find(atoms, atoms + count, full_screen_) == atoms + count)
    return std::nullopt;
  const ReplyPtr<xcb_get_geometry_reply_t> geometry(
      xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, active), nullptr));
  // The size comes from the geometry but the position from this translation, since a framed
  // client's geometry is relative to its frame.
  const ReplyPtr<xcb_translate_coordinates_reply_t> at(xcb_translate_coordinates_reply(
      connection_, xcb_translate_coordinates(connection_, active, root_, 0, 0), nullptr));
  if (geometry == nullptr || at == nullptr)
    return std::nullopt;
  return FullScreenWindow{active, {at->dst_x, at->dst_y, geometry->width, geometry->height}};
}

void X11Window::StackBeneath(std::uint32_t sibling) {
  constexpr std::uint32_t kSourcePager = 2;
  // The message names this window as the one to move and the sibling as the reference, with Below
  // as the stacking mode.
  SendToWindowManager(connection_, root_, window_, restack_,
                      {kSourcePager, sibling, XCB_STACK_MODE_BELOW, 0, 0});
}

void X11Window::SetMapped(bool mapped) {
  mapped ? xcb_map_window(connection_, window_) : xcb_unmap_window(connection_, window_);
  xcb_flush(connection_);
}

void X11Window::WatchScreenSaver(std::function<void(bool)> changed) {
  const xcb_query_extension_reply_t* extension =
      xcb_get_extension_data(connection_, &xcb_screensaver_id);
  if (extension == nullptr || !extension->present)
    return;
  // Asked before the handler is set, and delivered at the end once the subscription has been sent.
  const ReplyPtr<xcb_screensaver_query_info_reply_t> info(xcb_screensaver_query_info_reply(
      connection_, xcb_screensaver_query_info(connection_, root_), nullptr));
  EventFilter& events = Events();
  events.screen_saver_notify = extension->first_event + XCB_SCREENSAVER_NOTIFY;
  // Copied rather than moved, because the same function is called again below with the present
  // state.
  events.screen_saver_changed = changed;
  xcb_screensaver_select_input(connection_, root_, XCB_SCREENSAVER_EVENT_NOTIFY_MASK);
  xcb_flush(connection_);
  if (info != nullptr) {
    changed(info->state == XCB_SCREENSAVER_STATE_ON || info->state == XCB_SCREENSAVER_STATE_CYCLE);
  }
}

// A window of 0 takes the direct path even when managed is true, since there is no client to name
// to the window manager.
void X11Window::Activate(std::uint32_t window, bool managed) {
  if (managed && window != XCB_WINDOW_NONE) {
    constexpr std::uint32_t kSourcePager = 2;
    SendToWindowManager(connection_, root_, window, active_window_,
                        {kSourcePager, XCB_CURRENT_TIME, 0, 0, 0});
  } else {
    // The first pointer-root value says where the focus goes if the focused window later stops
    // being viewable; the second stands in for the window when none is given.
    xcb_set_input_focus(connection_, XCB_INPUT_FOCUS_POINTER_ROOT,
                        window != XCB_WINDOW_NONE
                            ? window
                            : static_cast<xcb_window_t>(XCB_INPUT_FOCUS_POINTER_ROOT),
                        XCB_CURRENT_TIME);
  }
  xcb_flush(connection_);
}

// Climbs one parent at a time, a round trip for each level. For a client in a frame that is a
// child of the root, the first pass moves from client to frame and the second returns the frame.
std::uint32_t X11Window::TopLevelAncestor(xcb_connection_t* connection) const {
  xcb_window_t window = window_;
  for (;;) {
    const ReplyPtr<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr));
    if (tree == nullptr)
      return XCB_WINDOW_NONE;
    // A parent of None means the window asked about is itself a root; returning it ends the climb.
    if (tree->parent == tree->root || tree->parent == XCB_WINDOW_NONE)
      return window;
    window = tree->parent;
  }
}

void X11Window::Sync() {
  SyncConnection(connection_);
}

void SyncConnection(xcb_connection_t* connection) {
  // The server handles one connection's requests in order, so a reply to this cheap query shows
  // that the earlier ones are done. The reply's content is not used, and a failed connection gives
  // null, which free accepts.
  std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

}  // namespace frostlume
