/*
 * Asks a bus address whether anything answers there, over raw sockets and without a D-Bus client.
 * ProbeBus has BusEndpoints split the address, opens the places in turn through Connect, and
 * exchanges the first authentication words with the one that takes the connection. A single
 * deadline, set at the start, bounds the socket waits through WaitFor, so the endpoints share one
 * budget instead of getting one each. SessionBusAddress and SystemBusAddress find the address to
 * ask, from the environment first.
 */
#include "app/posix/bus_probe.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace frostlume {
namespace {

using Clock = std::chrono::steady_clock;

int HexDigit(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

// A value of an address, its %XX escapes decoded; nothing when an escape is broken.
std::optional<std::string> Unescape(std::string_view value) {
  std::string text;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] != '%') {
      text += value[i];
      continue;
    }
    // A digit past the end counts as -1 like a wrong one, so "%2" at the end is broken. "%2f"
    // gives 2 * 16 + 15 = 47, a slash.
    const int high = i + 1 < value.size() ? HexDigit(value[i + 1]) : -1;
    const int low = i + 2 < value.size() ? HexDigit(value[i + 2]) : -1;
    if (high < 0 || low < 0)
      return std::nullopt;
    text += static_cast<char>(high * 16 + low);
    // Passes over the two digits; the loop's own step passes over the percent sign.
    i += 2;
  }
  return text;
}

int MillisecondsLeft(Clock::time_point deadline) {
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  // Never negative, because poll takes a negative timeout as a wait without end. At 0 it only
  // looks.
  return left > 0 ? static_cast<int>(left) : 0;
}

// Waits for events on fd until the deadline; false when it passed first.
bool WaitFor(int fd, short events, Clock::time_point deadline) {
  // After a signal the time left is worked out anew from the deadline, so repeated signals cannot
  // stretch the wait.
  for (;;) {
    pollfd watched{fd, events, 0};
    const int ready = ::poll(&watched, 1, MillisecondsLeft(deadline));
    // An error or a hang-up also makes poll return above 0, so true means only that the next call
    // on fd will not block.
    if (ready > 0)
      return true;
    if (ready == 0)
      return false;
    if (errno != EINTR)
      return true;  // the read or write that follows tells what went wrong
  }
}

// A non-blocking connection to the endpoint, the connect itself awaited until the deadline: -1
// when nothing takes it, with *mute set when something was there and did not take it in time.
int Connect(const BusEndpoint& endpoint, Clock::time_point deadline, bool* mute) {
  std::vector<std::pair<sockaddr_storage, socklen_t>> addresses;
  int family = AF_UNIX;
  if (!endpoint.unix_path.empty()) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // A path that fills sun_path exactly is refused too, as it leaves no room for the terminating
    // NUL.
    if (endpoint.unix_path.size() >= sizeof address.sun_path)
      return -1;
    std::memcpy(address.sun_path, endpoint.unix_path.data(), endpoint.unix_path.size());
    const bool abstract = endpoint.unix_path[0] == '\0';
    // A file's path counts its terminating NUL, so "/run/bus" adds 9 bytes. In an abstract name
    // every counted byte belongs to the name, and one more would make it another name.
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) +
                                               endpoint.unix_path.size() + (abstract ? 0 : 1));
    sockaddr_storage storage{};
    std::memcpy(&storage, &address, sizeof address);
    addresses.emplace_back(storage, length);
  } else {
    addrinfo hints{};
    // Without a socket type, getaddrinfo may list the same address once for each type.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(endpoint.host.c_str(), endpoint.port.c_str(), &hints, &found) != 0)
      return -1;
    for (const addrinfo* entry = found; entry != nullptr; entry = entry->ai_next) {
      // Each address is copied, so the list can be freed before the connects begin.
      sockaddr_storage storage{};
      std::memcpy(&storage, entry->ai_addr, entry->ai_addrlen);
      addresses.emplace_back(storage, entry->ai_addrlen);
    }
    ::freeaddrinfo(found);
  }
  for (const auto& [storage, length] : addresses) {
    if (endpoint.unix_path.empty())
      family = storage.ss_family;
    // Non-blocking, so that connect returns at once and the deadline, not the kernel, decides how
    // long to wait.
    const int fd = ::socket(family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
      continue;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&storage), length) == 0)
      return fd;
    if (errno == EAGAIN) {
      *mute = true;  // a listener whose queue is full: it takes no one
    } else if (errno == EINPROGRESS) {
      // A host that is slow to answer: mute unless it takes the connection in time.
      int error = 0;
      socklen_t size = sizeof error;
      // Writable means only that the connect is over; SO_ERROR then tells whether it succeeded.
      if (!WaitFor(fd, POLLOUT, deadline))
        *mute = true;
      else if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0)
        return fd;
    }
    ::close(fd);
  }
  return -1;
}

}  // namespace

std::vector<BusEndpoint> BusEndpoints(std::string_view address) {
  std::vector<BusEndpoint> endpoints;
  while (!address.empty()) {
    const std::size_t end = address.find(';');
    const std::string_view entry = address.substr(0, end);
    address = end == std::string_view::npos ? std::string_view() : address.substr(end + 1);
    const std::size_t colon = entry.find(':');
    // Also passes over the empty entry between two semicolons.
    if (colon == std::string_view::npos)
      continue;
    const std::string_view transport = entry.substr(0, colon);
    std::string_view keys = entry.substr(colon + 1);
    BusEndpoint endpoint;
    bool broken = false;
    std::string path, abstract;
    while (!keys.empty()) {
      const std::size_t comma = keys.find(',');
      const std::string_view pair = keys.substr(0, comma);
      keys = comma == std::string_view::npos ? std::string_view() : keys.substr(comma + 1);
      const std::size_t equals = pair.find('=');
      if (equals == std::string_view::npos) {
        // One bad pair drops the whole entry, not just that pair; the entries after it are still
        // read.
        broken = true;
        break;
      }
      const std::optional<std::string> value = Unescape(pair.substr(equals + 1));
      if (!value) {
        broken = true;
        break;
      }
      const std::string_view key = pair.substr(0, equals);
      // Other keys, such as guid, are read and ignored, but a broken escape in them still drops
      // the entry.
      if (key == "path")
        path = *value;
      else if (key == "abstract")
        abstract = *value;
      else if (key == "host")
        endpoint.host = *value;
      else if (key == "port")
        endpoint.port = *value;
    }
    if (broken)
      continue;
    // When an entry gives both, path wins over abstract. One with neither falls through to the
    // last branch and gives no endpoint.
    if (transport == "unix" && !path.empty()) {
      endpoint.unix_path = path;
    } else if (transport == "unix" && !abstract.empty()) {
      // The NUL is built by count, since a string made from a literal would end at it.
      endpoint.unix_path = std::string(1, '\0') + abstract;
    } else if (transport == "tcp" && !endpoint.port.empty()) {
      if (endpoint.host.empty())
        endpoint.host = "localhost";
    } else {
      continue;
    }
    endpoints.push_back(std::move(endpoint));
  }
  return endpoints;
}

BusAnswer ProbeBus(std::string_view address, std::chrono::milliseconds budget) {
  const Clock::time_point deadline = Clock::now() + budget;
  bool mute = false;
  for (const BusEndpoint& endpoint : BusEndpoints(address)) {
    const int fd = Connect(endpoint, deadline, &mute);
    if (fd < 0)
      continue;
    // A client's first words: a NUL byte, then an authentication request as the user. Every bus
    // answers it with a line: OK, REJECTED or ERROR; any line is an answer.
    char uid[16];
    std::snprintf(uid, sizeof uid, "%u", static_cast<unsigned>(::geteuid()));
    std::string request(1, '\0');
    request += "AUTH EXTERNAL ";
    // The user id is sent as its decimal digits, each character in hex: 1000 goes out as 31303030.
    for (const char* c = uid; *c != '\0'; ++c) {
      char hex[3];
      std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(*c));
      request += hex;
    }
    request += "\r\n";
    BusAnswer answer = BusAnswer::kMute;
    std::string_view rest = request;
    // A send may take only part of the request; rest holds what is still to go. If time runs out
    // first, rest is not empty, the reading below is skipped and the answer stays kMute.
    while (!rest.empty() && WaitFor(fd, POLLOUT, deadline)) {
      // MSG_NOSIGNAL turns a write to a closed peer into an error instead of a SIGPIPE that would
      // end the process.
      const ssize_t sent = ::send(fd, rest.data(), rest.size(), MSG_NOSIGNAL);
      if (sent < 0 && errno != EAGAIN && errno != EINTR) {
        answer = BusAnswer::kAbsent;
        break;
      }
      if (sent > 0)
        rest.remove_prefix(static_cast<std::size_t>(sent));
    }
    std::string line;
    while (rest.empty() && answer == BusAnswer::kMute && line.find('\n') == std::string::npos &&
           line.size() < 512 && WaitFor(fd, POLLIN, deadline)) {
      char chunk[128];
      const ssize_t got = ::recv(fd, chunk, sizeof chunk, 0);
      if (got > 0)
        line.append(chunk, static_cast<std::size_t>(got));
      else if (got == 0 || (errno != EAGAIN && errno != EINTR))
        answer = BusAnswer::kAbsent;  // it hung up: no bus there
    }
    // Some bytes without a line's end are enough, even when the peer hung up after them.
    if (!line.empty())
      answer = BusAnswer::kAnswered;
    ::close(fd);
    // Only an absent bus leads on to the next endpoint. A mute one has used up the shared budget,
    // so nothing is left for the others.
    if (answer == BusAnswer::kAnswered || answer == BusAnswer::kMute)
      return answer;
  }
  // An endpoint that was mute while connecting still counts when the ones after it are absent.
  return mute ? BusAnswer::kMute : BusAnswer::kAbsent;
}

std::optional<std::string> SessionBusAddress() {
  if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
      address != nullptr && address[0] != '\0') {
    return std::string(address);
  }
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime == nullptr || runtime[0] != '/')
    return std::nullopt;
  const std::string bus = std::string(runtime) + "/bus";
  struct stat info {};
  // stat follows links, so a link to a socket passes; a plain file or a missing one means no
  // session bus.
  if (::stat(bus.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode))
    return std::nullopt;
  // The path as an address: ',', ';', '=' and '%' would end or escape a value.
  std::string address = "unix:path=";
  // Undoes what Unescape does: a comma in the folder's name becomes %2c and is read back as a
  // comma.
  for (const char c : bus) {
    if (c == ',' || c == ';' || c == '=' || c == '%') {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02x", static_cast<unsigned char>(c));
      address += escaped;
    } else {
      address += c;
    }
  }
  return address;
}

std::string SystemBusAddress() {
  if (const char* address = std::getenv("DBUS_SYSTEM_BUS_ADDRESS");
      address != nullptr && address[0] != '\0') {
    return address;
  }
  return "unix:path=/var/run/dbus/system_bus_socket";
}

}  // namespace frostlume
