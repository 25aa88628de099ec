// Whether a D-Bus bus answers at all, asked within a bound before the toolkit's own D-Bus client
// may wait on it. libdbus waits for a bus's first answer for as long as 25 s, on whatever thread
// asks, and Qt asks on the window's thread (its accessibility bridge, at the first show): a bus
// that accepts connections and says nothing (a stopped daemon, a stale socket that something
// else holds) would freeze the start and every signal with it. Plain C++ and POSIX.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace frostlume {

enum class BusAnswer {
  kAnswered,  // the bus spoke the protocol's first words back
  kAbsent,    // nothing listens there, or the address names nothing this probe can reach
  kMute,      // something accepted the connection and said nothing within the bound
};

// One place a bus address names: a socket's path (or an abstract name, marked by a leading NUL),
// or a TCP host and port.
struct BusEndpoint {
  std::string unix_path;
  std::string host;
  std::string port;
};

// The places an address lists, in order ("unix:path=/run/user/1000/bus;tcp:host=h,port=1"), with
// its %-escapes decoded. Transports other than unix and tcp, and those that would start a bus of
// their own (autolaunch:, launchd:), give no endpoint: the ornament never starts a bus.
std::vector<BusEndpoint> BusEndpoints(std::string_view address);

// Connects to the first endpoint of address that takes a connection and waits, until budget has
// passed, for the bus's answer to an authentication request. Returns at the latest when budget
// has passed (a host name is looked up first, which may take longer on a broken resolver).
BusAnswer ProbeBus(std::string_view address, std::chrono::milliseconds budget);

// The address a client of the session bus would use: DBUS_SESSION_BUS_ADDRESS, or else the
// user's bus in the runtime folder where libdbus looks by itself; nothing when the session has
// no bus (libdbus would then launch one, which the ornament never does).
std::optional<std::string> SessionBusAddress();

// DBUS_SYSTEM_BUS_ADDRESS, or the system bus's usual socket.
std::string SystemBusAddress();

// The address the ornament gives its own D-Bus client for a bus that is not to be used: an
// address of no transport, which libdbus refuses at once.
inline constexpr std::string_view kNoBusAddress = "disabled:";

}  // namespace frostlume
