// One ornament per display and user: the first start claims the display's name with a lock in a
// folder that only the user can reach, and listens on a socket beside it; a later plain start
// finds the name taken and asks the ornament listening there to come forward. The name comes
// from the X server the connection reached, not from how the display was spelled (":4", ":4.0"
// and "unix:4" are one display). Plain C++ and POSIX.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace frostlume {

// The folder for the instance names: XDG_RUNTIME_DIR when it is a folder of the user's own that
// only the user may enter (0700, no link); otherwise a folder of the program's own in TMPDIR (or
// /tmp), made 0700 and checked likewise. Nothing when neither is the user's alone: another user
// could then listen in the ornament's place. cause says why when it is nothing.
std::optional<std::filesystem::path> InstanceFolder(std::string* cause = nullptr);

// Whether path is a folder (not a link to one) that this user owns and nobody else may enter.
bool IsPrivateFolder(const std::filesystem::path& path);

// What identifies the X server at the other end of a connection: the socket's name as the server
// bound it, or its TCP address, and the screen. Empty when the socket says nothing.
std::string DisplayIdentity(int x_connection_fd, int screen);

// The instance socket of a display in folder: "frostlume-<identity>.socket", or a short hash of
// the identity where that would not fit in a socket address. Nothing when even that does not fit.
std::optional<std::filesystem::path> InstanceSocketPath(const std::filesystem::path& folder,
                                                        std::string_view identity);

// The words a later start sends; the ornament closes the connection once it has come forward.
inline constexpr std::string_view kComeForward = "come forward\n";

// Takes the lock beside socket_path without waiting, and then listens there. The lock is held
// until this process ends (no program it starts inherits it), so a socket left by an ornament
// that ended without cleaning up is replaced, and two starts at one instant never both listen.
// Nothing when another holds the lock; the listening socket otherwise, or -1 when it could not
// be made or no lock can be had at all (something not a file in the lock's place): this start
// then goes on as if alone.
std::optional<int> TakeInstanceName(const std::filesystem::path& socket_path);

// Whether the process at the other end of a connected local socket runs as this user.
bool PeerIsThisUser(int socket_fd);

// Asks the ornament listening at socket_path to come forward, trusting only a listener of this
// user's; true once it has answered (closed the connection) within timeout.
bool AskToComeForward(const std::filesystem::path& socket_path, std::chrono::milliseconds timeout);

// What a start does about the display's name. A plain start that finds it taken asks the holder
// to come forward, again and again while the holder is still starting, for at most patience;
// "add" never asks.
struct InstanceDecision {
  bool came_forward = false;  // a running ornament came forward: this start ends
  int listener_fd = -1;       // this start holds the name and listens here (-1: it does not)
};
InstanceDecision ClaimOrHandOver(const std::optional<std::filesystem::path>& socket_path,
                                 bool plain_start, std::chrono::milliseconds patience);

}  // namespace frostlume
