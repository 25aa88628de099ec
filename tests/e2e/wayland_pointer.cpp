// A pointer for a headless wlroots compositor, which has no input devices of its own: a virtual
// pointer (the wlr virtual-pointer protocol) that moves and clicks on command, so that clients
// get their pointer events through the compositor as from a real mouse.
//
//   wayland_pointer WIDTH HEIGHT    (the output layout's size)
//
// Commands on stdin, one a line, each answered "ok" on stdout once the compositor has it:
//   move X Y        the pointer to layout coordinates X, Y
//   press BUTTON    1 left, 2 middle, 3 right
//   release BUTTON
#include <wayland-client.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>
#include <sstream>
#include <string>

namespace {

// The protocol's two interfaces, by hand: their requests in protocol order (the opcodes are the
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

struct Globals {
  wl_seat* seat = nullptr;
  wl_proxy* manager = nullptr;
};

void OnGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
              std::uint32_t) {
  auto* globals = static_cast<Globals*>(data);
  if (std::strcmp(interface, wl_seat_interface.name) == 0 && globals->seat == nullptr) {
    globals->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
  } else if (std::strcmp(interface, kManager.name) == 0) {
    globals->manager = static_cast<wl_proxy*>(wl_registry_bind(registry, name, &kManager, 1));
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
  if (globals.manager == nullptr) {
    std::fprintf(stderr, "wayland_pointer: the compositor offers no virtual pointers\n");
    return 1;
  }
  auto* pointer =
      wl_proxy_marshal_flags(globals.manager, 0, &kVirtualPointer, 1, 0, globals.seat, nullptr);
  wl_display_roundtrip(display);

  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream words(line);
    std::string command;
    long a = 0;
    long b = 0;
    words >> command >> a >> b;
    if (command == "move" && words) {
      wl_proxy_marshal_flags(pointer, kMotionAbsolute, nullptr, 1, 0, NowMs(),
                             static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(b), width,
                             height);
    } else if ((command == "press" || command == "release") && ButtonCode(a) != 0) {
      wl_proxy_marshal_flags(pointer, kButton, nullptr, 1, 0, NowMs(), ButtonCode(a),
                             command == "press" ? 1u : 0u);
    } else {
      std::cout << "error: " << line << std::endl;
      continue;
    }
    wl_proxy_marshal_flags(pointer, kFrame, nullptr, 1, 0);
    if (wl_display_roundtrip(display) < 0) {
      std::fprintf(stderr, "wayland_pointer: the compositor went away\n");
      return 1;
    }
    std::cout << "ok" << std::endl;
  }
  wl_display_disconnect(display);
  return 0;
}
