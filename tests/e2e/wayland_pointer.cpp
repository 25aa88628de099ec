// A pointer for a headless Wayland compositor, which has no input devices of its own: a virtual
// device that moves and clicks on command, so that clients get their pointer events through the
// compositor as from a real mouse. It speaks whichever of two protocols the compositor offers:
// wlroots' virtual pointer (sway), or KDE's fake input (KWin, which offers it to every client
// when started with KWIN_WAYLAND_NO_PERMISSION_CHECKS=1).
//
//   wayland_pointer WIDTH HEIGHT    (the output layout's size)
//
// Commands on stdin, one a line, each answered "ok" on stdout once the compositor has it:
//   move X Y        the pointer to layout coordinates X, Y
//   press BUTTON    1 left, 2 middle, 3 right
//   release BUTTON
//   key CODE        a press and release of the key with that Linux input event code (fake
//                   input only: wlroots' virtual keyboard would need a keymap of our own)
#include <wayland-client.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

namespace {

// The protocols' interfaces, by hand: their requests in protocol order (the opcodes are the
// indexes), with the wire signatures libwayland marshals by.
extern const wl_interface kVirtualPointer;
const wl_interface* kCreateTypes[] = {&wl_seat_interface, &kVirtualPointer};
const wl_interface* kNoTypes[] = {nullptr, nullptr, nullptr, nullptr, nullptr};

const wl_message kManagerRequests[] = {
    {"create_virtual_pointer", "?on", kCreateTypes},
    {"destroy", "", nullptr},
};
const wl_interface kManager = {
    "zwlr_virtual_pointer_manager_v1", 1, 2, kManagerRequests, 0, nullptr};

enum PointerRequest : std::uint32_t {
  kMotion,
  kMotionAbsolute,
  kButton,
  kAxis,
  kFrame,
  kAxisSource,
  kAxisStop,
  kAxisDiscrete,
  kDestroy,
};
const wl_message kPointerRequests[] = {
    {"motion", "uff", kNoTypes},   {"motion_absolute", "uuuuu", kNoTypes},
    {"button", "uuu", kNoTypes},   {"axis", "uuf", kNoTypes},
    {"frame", "", nullptr},        {"axis_source", "u", kNoTypes},
    {"axis_stop", "uu", kNoTypes}, {"axis_discrete", "uufi", kNoTypes},
    {"destroy", "", nullptr},
};
const wl_interface kVirtualPointer = {"zwlr_virtual_pointer_v1", 1, 9,
                                      kPointerRequests,          0, nullptr};

// Absolute motion came with version 3 of fake input, keys with version 4.
constexpr std::uint32_t kFakeInputVersion = 4;
enum FakeInputRequest : std::uint32_t {
  kAuthenticate,
  kFakeMotion,
  kFakeButton,
  kFakeAxis,
  kTouchDown,
  kTouchMotion,
  kTouchUp,
  kTouchCancel,
  kTouchFrame,
  kFakeMotionAbsolute,
  kFakeKey,
};
const wl_message kFakeInputRequests[] = {
    {"authenticate", "ss", kNoTypes},  {"pointer_motion", "ff", kNoTypes},
    {"button", "uu", kNoTypes},        {"axis", "uf", kNoTypes},
    {"touch_down", "2uff", kNoTypes},  {"touch_motion", "2uff", kNoTypes},
    {"touch_up", "2u", kNoTypes},      {"touch_cancel", "2", kNoTypes},
    {"touch_frame", "2", kNoTypes},    {"pointer_motion_absolute", "3ff", kNoTypes},
    {"keyboard_key", "4uu", kNoTypes},
};
const wl_interface kFakeInput = {
    "org_kde_kwin_fake_input", kFakeInputVersion, 11, kFakeInputRequests, 0, nullptr};

struct Globals {
  wl_seat* seat = nullptr;
  wl_proxy* manager = nullptr;
  wl_proxy* fake_input = nullptr;
  std::uint32_t fake_input_version = 0;
};

void OnGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
              std::uint32_t version) {
  auto* globals = static_cast<Globals*>(data);
  if (std::strcmp(interface, wl_seat_interface.name) == 0 && globals->seat == nullptr) {
    globals->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
  } else if (std::strcmp(interface, kManager.name) == 0) {
    globals->manager = static_cast<wl_proxy*>(wl_registry_bind(registry, name, &kManager, 1));
  } else if (std::strcmp(interface, kFakeInput.name) == 0) {
    globals->fake_input_version = version < kFakeInputVersion ? version : kFakeInputVersion;
    globals->fake_input = static_cast<wl_proxy*>(
        wl_registry_bind(registry, name, &kFakeInput, globals->fake_input_version));
  }
}

void OnGlobalRemove(void*, wl_registry*, std::uint32_t) {}

std::uint32_t NowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::uint32_t>(now.tv_sec * 1000 + now.tv_nsec / 1000000);
}

// Linux's input event codes of the left, middle and right buttons.
std::uint32_t ButtonCode(int button) {
  switch (button) {
    case 1:
      return 0x110;
    case 2:
      return 0x112;
    case 3:
      return 0x111;
    default:
      return 0;
  }
}

// One of the two devices; each call sends one request and what completes it.
class Device {
 public:
  virtual ~Device() = default;
  virtual void Move(long x, long y) = 0;
  virtual void Button(std::uint32_t code, bool pressed) = 0;
  // False when the device has no keys.
  virtual bool Key(std::uint32_t code, bool pressed) = 0;
};

class VirtualPointer final : public Device {
 public:
  VirtualPointer(wl_proxy* manager, wl_seat* seat, std::uint32_t width, std::uint32_t height)
      : pointer_(wl_proxy_marshal_flags(manager, 0, &kVirtualPointer, 1, 0, seat, nullptr)),
        width_(width),
        height_(height) {}

  void Move(long x, long y) override {
    // To the pixel's centre, in half pixels: the compositor scales the position by the extent
    // in floating point, and sway 1.10 put a pointer sent to a pixel's corner on the next one at
    // some places (a drag by 150 rows moved the window by 151).
    wl_proxy_marshal_flags(pointer_, kMotionAbsolute, nullptr, 1, 0, NowMs(),
                           static_cast<std::uint32_t>(2 * x + 1),
                           static_cast<std::uint32_t>(2 * y + 1), 2 * width_, 2 * height_);
    Frame();
  }
  void Button(std::uint32_t code, bool pressed) override {
    wl_proxy_marshal_flags(pointer_, kButton, nullptr, 1, 0, NowMs(), code, pressed ? 1u : 0u);
    Frame();
  }
  bool Key(std::uint32_t, bool) override { return false; }

 private:
  void Frame() { wl_proxy_marshal_flags(pointer_, kFrame, nullptr, 1, 0); }

  wl_proxy* pointer_;
  std::uint32_t width_;
  std::uint32_t height_;
};

class FakeInput final : public Device {
 public:
  FakeInput(wl_proxy* fake_input, std::uint32_t version)
      : fake_input_(fake_input), version_(version) {
    wl_proxy_marshal_flags(fake_input_, kAuthenticate, nullptr, version_, 0, "frostlume tests",
                           "the end-to-end tests' pointer");
  }

  void Move(long x, long y) override {
    wl_proxy_marshal_flags(fake_input_, kFakeMotionAbsolute, nullptr, version_, 0,
                           wl_fixed_from_int(static_cast<int>(x)),
                           wl_fixed_from_int(static_cast<int>(y)));
  }
  void Button(std::uint32_t code, bool pressed) override {
    wl_proxy_marshal_flags(fake_input_, kFakeButton, nullptr, version_, 0, code, pressed ? 1u : 0u);
  }
  bool Key(std::uint32_t code, bool pressed) override {
    wl_proxy_marshal_flags(fake_input_, kFakeKey, nullptr, version_, 0, code, pressed ? 1u : 0u);
    return true;
  }

 private:
  wl_proxy* fake_input_;
  std::uint32_t version_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: wayland_pointer WIDTH HEIGHT\n");
    return 2;
  }
  const std::uint32_t width = std::strtoul(argv[1], nullptr, 10);
  const std::uint32_t height = std::strtoul(argv[2], nullptr, 10);
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "wayland_pointer: cannot connect to the Wayland display\n");
    return 1;
  }
  Globals globals;
  const wl_registry_listener listener{OnGlobal, OnGlobalRemove};
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &listener, &globals);
  wl_display_roundtrip(display);
  std::unique_ptr<Device> device;
  if (globals.manager != nullptr) {
    device = std::make_unique<VirtualPointer>(globals.manager, globals.seat, width, height);
  } else if (globals.fake_input != nullptr && globals.fake_input_version >= 3) {
    device = std::make_unique<FakeInput>(globals.fake_input, globals.fake_input_version);
  } else {
    std::fprintf(stderr,
                 "wayland_pointer: the compositor offers neither virtual pointers nor fake input "
                 "with absolute motion\n");
    return 1;
  }
  wl_display_roundtrip(display);

  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream words(line);
    std::string command;
    long a = 0;
    long b = 0;
    words >> command >> a >> b;
    bool done = true;
    if (command == "move" && words) {
      device->Move(a, b);
    } else if ((command == "press" || command == "release") && ButtonCode(a) != 0) {
      device->Button(ButtonCode(a), command == "press");
    } else if (command == "key" && a > 0) {
      done = device->Key(static_cast<std::uint32_t>(a), true) &&
             device->Key(static_cast<std::uint32_t>(a), false);
    } else {
      done = false;
    }
    if (!done) {
      std::cout << "error: " << line << std::endl;
      continue;
    }
    if (wl_display_roundtrip(display) < 0) {
      std::fprintf(stderr, "wayland_pointer: the compositor went away\n");
      return 1;
    }
    std::cout << "ok" << std::endl;
  }
  device.reset();
  wl_display_disconnect(display);
  return 0;
}
