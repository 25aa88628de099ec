#include "app/posix/instance_claim.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace frostlume {
namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// Room for a socket's path, with its terminating NUL.
constexpr std::size_t kSocketPathRoom = sizeof(sockaddr_un{}.sun_path);

std::string Hex64(std::uint64_t value) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

// FNV-1a: short, stable on every machine, and enough to keep two displays' names apart.
std::uint64_t Fnv1a(std::string_view text) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  return hash;
}

std::optional<sockaddr_un> SocketAddress(const fs::path& path) {
  const std::string& text = path.native();
  if (text.empty() || text.size() >= kSocketPathRoom)
    return std::nullopt;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, text.data(), text.size());
  return address;
}

// The program's own folder in TMPDIR, or /tmp: made private when it is new, and used only when
// it is this user's and private, whoever made it.
std::optional<fs::path> OwnTemporaryFolder() {
  const char* temporary = std::getenv("TMPDIR");
  const fs::path base = temporary != nullptr && temporary[0] == '/' ? temporary : "/tmp";
  const fs::path folder = base / ("frostlume-" + std::to_string(::geteuid()));
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
    return std::nullopt;
  if (!IsPrivateFolder(folder))
    return std::nullopt;
  return folder;
}

}  // namespace

bool IsPrivateFolder(const fs::path& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() &&
         (info.st_mode & 0077) == 0 && (info.st_mode & 0700) == 0700;
}

std::optional<fs::path> InstanceFolder(std::string* cause) {
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR");
      runtime != nullptr && runtime[0] == '/' && IsPrivateFolder(runtime)) {
    return fs::path(runtime);
  }
  if (std::optional<fs::path> own = OwnTemporaryFolder())
    return own;
  if (cause != nullptr) {
    const char* temporary = std::getenv("TMPDIR");
    const fs::path base = temporary != nullptr && temporary[0] == '/' ? temporary : "/tmp";
    *cause = (base / ("frostlume-" + std::to_string(::geteuid()))).string() +
             " is not a private folder of this user's, and XDG_RUNTIME_DIR names none";
  }
  return std::nullopt;
}

std::string DisplayIdentity(int x_connection_fd, int screen) {
  sockaddr_storage peer{};
  socklen_t length = sizeof peer;
  if (::getpeername(x_connection_fd, reinterpret_cast<sockaddr*>(&peer), &length) != 0)
    return {};
  std::string identity;
  if (peer.ss_family == AF_UNIX) {
    const auto* address = reinterpret_cast<const sockaddr_un*>(&peer);
    const std::size_t size =
        length > offsetof(sockaddr_un, sun_path) ? length - offsetof(sockaddr_un, sun_path) : 0;
    std::string path(address->sun_path, size);
    // An abstract name and the file of the same name are the one server's two doors.
    if (!path.empty() && path.front() == '\0')
      path.erase(0, 1);
    if (const std::size_t end = path.find('\0'); end != std::string::npos)
      path.resize(end);
    identity = path;
  } else if (peer.ss_family == AF_INET || peer.ss_family == AF_INET6) {
    char host[INET6_ADDRSTRLEN] = {};
    int port = 0;
    if (peer.ss_family == AF_INET) {
      const auto* address = reinterpret_cast<const sockaddr_in*>(&peer);
      ::inet_ntop(AF_INET, &address->sin_addr, host, sizeof host);
      port = ntohs(address->sin_port);
    } else {
      const auto* address = reinterpret_cast<const sockaddr_in6*>(&peer);
      ::inet_ntop(AF_INET6, &address->sin6_addr, host, sizeof host);
      port = ntohs(address->sin6_port);
    }
    identity = std::string(host) + "-" + std::to_string(port);
  }
  if (identity.empty())
    return {};
  // A name of letters, digits and '_' alone: safe in a file name whatever the server's path.
  for (char& c : identity) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!plain)
      c = '_';
  }
  return identity + "-" + std::to_string(screen);
}

std::optional<fs::path> InstanceSocketPath(const fs::path& folder, std::string_view identity) {
  if (identity.empty())
    return std::nullopt;
  fs::path path = folder / ("frostlume-" + std::string(identity) + ".socket");
  if (path.native().size() < kSocketPathRoom)
    return path;
  path = folder / ("frostlume-" + Hex64(Fnv1a(identity)) + ".socket");
  if (path.native().size() < kSocketPathRoom)
    return path;
  return std::nullopt;
}

std::optional<int> TakeInstanceName(const fs::path& socket_path) {
  const fs::path lock_path = fs::path(socket_path).replace_extension(".lock");
  const int lock =
      ::open(lock_path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600);
  if (lock < 0)
    return -1;  // no lock can be had there (a link, a folder): this start goes on by itself
  if (::flock(lock, LOCK_EX | LOCK_NB) != 0) {
    ::close(lock);
    return std::nullopt;
  }
  // The lock's descriptor stays open, unnamed, until the process ends: that is the claim.
  const std::optional<sockaddr_un> address = SocketAddress(socket_path);
  if (!address)
    return -1;
  const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener < 0)
    return -1;
  // Only the lock's holder binds here, so whatever is at the name is a leftover.
  ::unlink(socket_path.c_str());
  if (::bind(listener, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0 ||
      ::listen(listener, 16) != 0) {
    ::close(listener);
    return -1;
  }
  return listener;
}

bool PeerIsThisUser(int socket_fd) {
  ucred peer{};
  socklen_t size = sizeof peer;
  return ::getsockopt(socket_fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
         size == sizeof peer && peer.uid == ::geteuid();
}

bool AskToComeForward(const fs::path& socket_path, std::chrono::milliseconds timeout) {
  const std::optional<sockaddr_un> address = SocketAddress(socket_path);
  if (!address)
    return false;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0)
    return false;
  const Clock::time_point deadline = Clock::now() + timeout;
  bool answered = false;
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) == 0 &&
      PeerIsThisUser(fd) &&
      ::send(fd, kComeForward.data(), kComeForward.size(), MSG_NOSIGNAL) ==
          static_cast<ssize_t>(kComeForward.size())) {
    // The answer is the end of the connection; anything sent before it is passed over.
    for (;;) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      pollfd watched{fd, POLLIN, 0};
      const int ready = ::poll(&watched, 1, left > 0 ? static_cast<int>(left) : 0);
      if (ready < 0 && errno == EINTR)
        continue;
      if (ready <= 0)
        break;
      char chunk[64];
      const ssize_t got = ::recv(fd, chunk, sizeof chunk, 0);
      if (got == 0 || (got < 0 && errno == ECONNRESET)) {
        answered = true;
        break;
      }
      if (got < 0 && errno != EAGAIN && errno != EINTR)
        break;
    }
  }
  ::close(fd);
  return answered;
}

InstanceDecision ClaimOrHandOver(const std::optional<fs::path>& socket_path, bool plain_start,
                                 std::chrono::milliseconds patience) {
  if (!socket_path)
    return {};
  const Clock::time_point deadline = Clock::now() + patience;
  for (;;) {
    if (const std::optional<int> listener = TakeInstanceName(*socket_path))
      return {false, *listener};
    if (!plain_start)
      return {};
    // The holder may still be making its window, or ending: it answers once its event loop runs,
    // and once it has ended the name is free.
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0)
      return {};  // a holder that never answers: this start opens an ornament of its own
    if (AskToComeForward(*socket_path, left))
      return {true, -1};
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

}  // namespace frostlume
