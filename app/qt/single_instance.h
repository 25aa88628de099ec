// One ornament per plain start: a start without "add" while an ornament runs on the same display
// brings that one forward with the keyboard focus and ends (app/posix/instance_claim.h). The
// running ornament hears later starts on a local socket in a folder that only its user can reach,
// and answers only its own user's.
#pragma once

#include <xcb/xcb.h>

#include <QLocalServer>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace frostlume {

// The instance socket for the X server that connection reached, at the screen that display_name
// names. Nothing where the user has no private folder for it (the reason goes to stderr) or the
// connection says nothing of its server: every start then opens an ornament.
std::optional<std::filesystem::path> InstanceSocketFor(xcb_connection_t* connection,
                                                       const std::string& display_name);

// Hears later starts on the listening socket that the start's claim made, and calls
// come_forward for each of this user's; does nothing with -1.
class InstanceListener {
 public:
  InstanceListener(int listener_fd, std::function<void()> come_forward);

 private:
  QLocalServer server_;
};

}  // namespace frostlume
