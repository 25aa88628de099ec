// The least a client can do and still do the ornament's job on an X desktop: a 430x297
// translucent window, managed as the ornament's is and where its first start puts it, whose
// every pixel changes each tick and travels through MIT-SHM. What the ornament costs above this
// program is what its own work costs; the desktop benchmark measures both on one desktop.
//
//   floor_client [--interval MS] [--scale N] [--at X,Y]
//     --interval MS   one put every MS milliseconds (default 30, Normal speed)
//     --scale N       a window N times as wide and high (1 to 4), as the ornament's on a screen
//                     scaled by N
//     --at X,Y        the window's top-left corner on the screen (default: where the ornament's
//                     first start puts it)
//   Ends on SIGTERM or SIGINT with exit code 0.
//
// The display comes from DISPLAY.
#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <initializer_list>
#include <string_view>

namespace {

constexpr int kBaseWidth = 430;
constexpr int kBaseHeight = 297;
constexpr std::uint8_t kDepth = 32;
// Where the ornament's first start puts it on a screen of any size: its right edge 5 pixels off
// the screen's, its bottom on the screen's.
constexpr int kRightMargin = 5;
// The window's size: the ornament's times the scale.
std::uint16_t window_width = kBaseWidth;
std::uint16_t window_height = kBaseHeight;

volatile std::sig_atomic_t stop_requested = 0;

void RequestStop(int) {
  stop_requested = 1;
}

xcb_atom_t Intern(xcb_connection_t* connection, std::string_view name) {
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
      connection,
      xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data()),
      nullptr);
  const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  std::free(reply);
  return atom;
}

// A visual that stores a pixel as the 32-bit number 0xAARRGGBB: premultiplied B, G, R, A bytes
// go in unchanged, as the ornament's do.
xcb_visualid_t ArgbVisual(const xcb_screen_t* screen) {
  for (auto depth = xcb_screen_allowed_depths_iterator(screen); depth.rem; xcb_depth_next(&depth)) {
    if (depth.data->depth != kDepth)
      continue;
    for (auto v = xcb_depth_visuals_iterator(depth.data); v.rem; xcb_visualtype_next(&v)) {
      if (v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR && v.data->red_mask == 0xff0000 &&
          v.data->green_mask == 0x00ff00 && v.data->blue_mask == 0x0000ff) {
        return v.data->visual_id;
      }
    }
  }
  return XCB_NONE;
}

void SetAtoms(xcb_connection_t* connection, xcb_window_t window, std::string_view property,
              std::initializer_list<std::string_view> names) {
  xcb_atom_t atoms[8];
  std::uint32_t count = 0;
  for (std::string_view name : names)
    atoms[count++] = Intern(connection, name);
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, Intern(connection, property),
                      XCB_ATOM_ATOM, 32, count, atoms);
}

// What the window manager reads of the ornament's window: a utility window without decoration,
// kept above, off the task bar and pager, at a place and size of the user's that it keeps.
void DescribeWindow(xcb_connection_t* connection, xcb_window_t window, int x, int y) {
  constexpr std::string_view kName = "Frostlume floor";
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING,
                      8, static_cast<std::uint32_t>(kName.size()), kName.data());
  constexpr char kClass[] = "floor_client\0FloorClient";
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING,
                      8, sizeof kClass, kClass);
  // ICCCM WM_SIZE_HINTS: flags, then x, y, width, height, the minimum and the maximum size.
  constexpr std::uint32_t kUserPosition = 1, kUserSize = 2, kMinSize = 16, kMaxSize = 32;
  std::uint32_t size_hints[18] = {};
  size_hints[0] = kUserPosition | kUserSize | kMinSize | kMaxSize;
  size_hints[1] = static_cast<std::uint32_t>(x);
  size_hints[2] = static_cast<std::uint32_t>(y);
  size_hints[3] = size_hints[5] = size_hints[7] = window_width;
  size_hints[4] = size_hints[6] = size_hints[8] = window_height;
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NORMAL_HINTS,
                      XCB_ATOM_WM_SIZE_HINTS, 32, 18, size_hints);
  // Motif hints: the decorations field is given, and it is empty.
  const std::uint32_t motif_hints[5] = {2, 0, 0, 0, 0};
  const xcb_atom_t motif = Intern(connection, "_MOTIF_WM_HINTS");
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, motif, motif, 32, 5, motif_hints);
  SetAtoms(connection, window, "_NET_WM_WINDOW_TYPE", {"_NET_WM_WINDOW_TYPE_UTILITY"});
  SetAtoms(connection, window, "_NET_WM_STATE",
           {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER", "_NET_WM_STATE_ABOVE"});
  // Whoever looks for the window by its process finds it, as they find the ornament's.
  const auto pid = static_cast<std::uint32_t>(getpid());
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, Intern(connection, "_NET_WM_PID"),
                      XCB_ATOM_CARDINAL, 32, 1, &pid);
}

// Every pixel of the frame made one premultiplied colour, another each frame, in alpha too: the
// least writing that changes every pixel. Anything more (a pattern, a gradient) would be work of
// the floor's own that the ornament's figure would then be measured against.
void PaintFrame(std::uint32_t* pixels, unsigned frame) {
  const std::uint32_t alpha = 128 + (frame & 127);
  const std::uint32_t level = (frame * 7 & 0xff) * alpha >> 8;
  std::fill_n(pixels, static_cast<std::size_t>(window_width) * window_height,
              alpha << 24 | level << 16 | (255 - level) * alpha >> 8 << 8 | level);
}

void AddMilliseconds(timespec& time, long milliseconds) {
  time.tv_nsec += milliseconds * 1000000;
  time.tv_sec += time.tv_nsec / 1000000000;
  time.tv_nsec %= 1000000000;
}

bool Before(const timespec& a, const timespec& b) {
  return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

int Fail(const char* what) {
  std::fprintf(stderr, "floor_client: %s\n", what);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  long interval_ms = 30;
  long scale = 1;
  bool placed = false;
  long at_x = 0;
  long at_y = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    char* end = nullptr;
    if (argument == "--interval" && i + 1 < argc) {
      interval_ms = std::strtol(argv[++i], &end, 10);
      if (*end != '\0' || interval_ms < 1 || interval_ms > 10000)
        return Fail("--interval takes a number of milliseconds from 1 to 10000");
    } else if (argument == "--scale" && i + 1 < argc) {
      scale = std::strtol(argv[++i], &end, 10);
      if (*end != '\0' || scale < 1 || scale > 4)
        return Fail("--scale takes a whole factor from 1 to 4");
    } else if (argument == "--at" && i + 1 < argc) {
      const char* text = argv[++i];
      at_x = std::strtol(text, &end, 10);
      const bool comma = end != text && *end == ',';
      const char* second = comma ? end + 1 : end;
      at_y = comma ? std::strtol(second, &end, 10) : 0;
      if (!comma || end == second || *end != '\0' || at_x < 0 || at_y < 0 || at_x > 30000 ||
          at_y > 30000)
        return Fail("--at takes the window's place as X,Y, two numbers of pixels");
      placed = true;
    } else {
      std::fprintf(stderr, "usage: floor_client [--interval MS] [--scale N] [--at X,Y]\n");
      return 2;
    }
  }
  window_width = static_cast<std::uint16_t>(kBaseWidth * scale);
  window_height = static_cast<std::uint16_t>(kBaseHeight * scale);
  const std::size_t bytes = static_cast<std::size_t>(window_width) * window_height * 4;

  // No SA_RESTART: a signal ends the sleep at once.
  struct sigaction action {};
  action.sa_handler = RequestStop;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);

  int screen_number = 0;
  xcb_connection_t* connection = xcb_connect(nullptr, &screen_number);
  if (xcb_connection_has_error(connection))
    return Fail("cannot open the display");
  const xcb_setup_t* setup = xcb_get_setup(connection);
  auto screens = xcb_setup_roots_iterator(setup);
  for (int i = 0; i < screen_number; ++i)
    xcb_screen_next(&screens);
  const xcb_screen_t* screen = screens.data;
  const xcb_visualid_t visual = ArgbVisual(screen);
  if (visual == XCB_NONE)
    return Fail("the screen has no 32-bit true-colour visual (no Composite extension?)");
  const xcb_query_extension_reply_t* shm = xcb_get_extension_data(connection, &xcb_shm_id);
  if (shm == nullptr || !shm->present)
    return Fail("the server has no MIT-SHM");
  const std::uint8_t completion_event = shm->first_event + XCB_SHM_COMPLETION;

  const int x =
      placed ? static_cast<int>(at_x) : screen->width_in_pixels - window_width - kRightMargin;
  const int y = placed ? static_cast<int>(at_y) : screen->height_in_pixels - window_height;
  const xcb_colormap_t colormap = xcb_generate_id(connection);
  xcb_create_colormap(connection, XCB_COLORMAP_ALLOC_NONE, colormap, screen->root, visual);
  const xcb_window_t window = xcb_generate_id(connection);
  // A window of another depth than its parent's needs a border pixel and colormap of its own;
  // a background of None leaves the server nothing to paint before the first put.
  const std::uint32_t values[] = {0, colormap};
  xcb_create_window(connection, kDepth, window, screen->root, static_cast<std::int16_t>(x),
                    static_cast<std::int16_t>(y), window_width, window_height, 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, visual, XCB_CW_BORDER_PIXEL | XCB_CW_COLORMAP,
                    values);
  DescribeWindow(connection, window, x, y);
  const xcb_gcontext_t gc = xcb_generate_id(connection);
  const std::uint32_t no_exposures = 0;
  xcb_create_gc(connection, gc, window, XCB_GC_GRAPHICS_EXPOSURES, &no_exposures);

  const int shm_id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (shm_id < 0)
    return Fail("no shared memory segment to be had");
  void* address = shmat(shm_id, nullptr, 0);
  if (address == reinterpret_cast<void*>(-1)) {
    shmctl(shm_id, IPC_RMID, nullptr);
    return Fail("cannot map the shared memory segment");
  }
  const xcb_shm_seg_t segment = xcb_generate_id(connection);
  xcb_generic_error_t* error =
      xcb_request_check(connection, xcb_shm_attach_checked(connection, segment, shm_id, 1));
  // The segment goes once both sides have let it go, also if this program is killed.
  shmctl(shm_id, IPC_RMID, nullptr);
  if (error != nullptr) {
    std::free(error);
    return Fail("the server cannot attach the shared memory segment");
  }
  auto* pixels = static_cast<std::uint32_t*>(address);

  xcb_map_window(connection, window);
  xcb_flush(connection);

  timespec deadline{};
  clock_gettime(CLOCK_MONOTONIC, &deadline);
  unsigned frame = 0;
  int status = 0;
  while (stop_requested == 0) {
    PaintFrame(pixels, frame++);
    xcb_shm_put_image(connection, window, gc, window_width, window_height, 0, 0, window_width,
                      window_height, 0, 0, kDepth, XCB_IMAGE_FORMAT_Z_PIXMAP, 1, segment, 0);
    xcb_flush(connection);
    // The pixels may change again once the server has read them, which the completion tells.
    bool completed = false;
    while (!completed) {
      xcb_generic_event_t* event = xcb_wait_for_event(connection);
      if (event == nullptr)
        break;
      completed = (event->response_type & 0x7f) == completion_event;
      if (event->response_type == 0)
        status = Fail("the server refused a put");
      std::free(event);
    }
    if (!completed || status != 0) {
      status = status != 0 ? status : Fail("the connection to the display is lost");
      break;
    }
    // Absolute deadlines, as a precise timer keeps them: a late tick does not push the later
    // ones back, and ticks missed altogether are dropped.
    AddMilliseconds(deadline, interval_ms);
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    if (Before(deadline, now)) {
      deadline = now;
      AddMilliseconds(deadline, interval_ms);
    }
    while (stop_requested == 0 &&
           clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
    }
  }

  if (!xcb_connection_has_error(connection)) {
    xcb_shm_detach(connection, segment);
    xcb_free_gc(connection, gc);
    xcb_destroy_window(connection, window);
    xcb_free_colormap(connection, colormap);
    xcb_flush(connection);
  }
  xcb_disconnect(connection);
  shmdt(address);
  return status;
}
