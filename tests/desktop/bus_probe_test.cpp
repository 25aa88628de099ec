// Asking a D-Bus bus whether it answers, against sockets of the tests' own and a real dbus-daemon.
#include "app/posix/bus_probe.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "tests/settings/file_test_support.h"

namespace frostlume {
namespace {
namespace fs = std::filesystem;
using std::chrono::milliseconds;
using testing::ScopedEnvironment;
using testing::TempDir;

// Parses each address and compares the places found, in order, with two lists, one per kind of
// socket. The order between a Unix and a TCP place is not compared.
TEST(BusEndpoints, AnAddressListsItsPlacesAndNeverOneThatStartsABus) {
  struct Case {
    const char* address;
    std::vector<std::string> unix_paths;  // "@name" for an abstract one
    std::vector<std::string> tcp;         // "host port"
  };
  // The escapes %3b, %2c and %25 stand for ";", "," and "%", so an escaped separator must end up
  // in the path and not split the address. A bad escape (%zz) or a key without a value drops its
  // place, and a missing TCP host becomes localhost.
  const Case cases[] = {
      {"unix:path=/run/user/1000/bus", {"/run/user/1000/bus"}, {}},
      {"unix:path=/tmp/a%3bb%2c%25,guid=0123", {"/tmp/a;b,%"}, {}},
      {"unix:abstract=/tmp/dbus-x", {"@/tmp/dbus-x"}, {}},
      {"tcp:host=bus.example,port=4000;unix:path=/b", {"/b"}, {"bus.example 4000"}},
      {"tcp:port=4000", {}, {"localhost 4000"}},
      {"autolaunch:", {}, {}},
      {"launchd:env=DBUS_LAUNCHD_SESSION_BUS_SOCKET", {}, {}},
      {"disabled:", {}, {}},
      {"unix:path=%zz;unix:path", {}, {}},
      {"", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    std::vector<std::string> unix_paths, tcp;
    for (const BusEndpoint& endpoint : BusEndpoints(c.address)) {
      if (!endpoint.unix_path.empty()) {
        // An abstract name starts with a null byte, which would end a string literal at once, so
        // the table writes it as "@".
        unix_paths.push_back(endpoint.unix_path[0] == '\0' ? "@" + endpoint.unix_path.substr(1)
                                                           : endpoint.unix_path);
      } else {
        tcp.push_back(endpoint.host + " " + endpoint.port);
      }
    }
    EXPECT_EQ(unix_paths, c.unix_paths);
    EXPECT_EQ(tcp, c.tcp);
  }
}

// A listening socket at path that accepts connections and, when told to, answers each first line
// with a line of its own; otherwise it never says a word.
class FakeBus {
 public:
  // Binds and listens before returning, so a probe can connect at once. Without the thread nobody
  // accepts, yet the kernel completes the connection from the backlog; the probe then gets
  // silence, not a refusal.
  FakeBus(const fs::path& path, bool answers) : fd_(::socket(AF_UNIX, SOCK_STREAM, 0)) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.string().copy(address.sun_path, sizeof address.sun_path - 1);
    EXPECT_EQ(::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(::listen(fd_, 8), 0);
    if (answers) {
      // Serves one connection and ends, so an answering bus is good for a single probe.
      answering_ = std::thread([fd = fd_] {
        const int client = ::accept(fd, nullptr, nullptr);
        if (client < 0)
          return;
        char request[256];
        std::string got;
        // A stream may deliver the line in pieces, so it reads on until the line end or until the
        // probe hangs up.
        while (got.find("\r\n") == std::string::npos) {
          const ssize_t n = ::recv(client, request, sizeof request, 0);
          if (n <= 0)
            break;
          got.append(request, static_cast<std::size_t>(n));
        }
        // A D-Bus client sends a null byte before its first command; it is built as a string of
        // its own because a literal starting with it would be empty. The reply is 3 + 32 + 2 = 37
        // bytes with its line end.
        if (got.rfind(std::string(1, '\0') + "AUTH EXTERNAL ", 0) == 0)
          ::send(client, "OK 0123456789abcdef0123456789abcdef\r\n", 37, MSG_NOSIGNAL);
        ::close(client);
      });
    }
  }
  // The shutdown wakes a thread still waiting in accept, so the join can return; the descriptor is
  // closed only after that, while no thread uses it.
  ~FakeBus() {
    ::shutdown(fd_, SHUT_RDWR);
    if (answering_.joinable())
      answering_.join();
    ::close(fd_);
  }

 private:
  int fd_;
  std::thread answering_;
};

TEST(ProbeBus, OnlyABusThatAnswersCountsAndNoneHoldsTheProbeLongerThanItsBudget) {
  TempDir dir;
  const fs::path socket = dir.path() / "bus";
  struct Case {
    const char* what;
    int listener;  // 0 none, 1 mute, 2 answering
    BusAnswer answer;
  };
  const Case cases[] = {
      {"nothing at the path", 0, BusAnswer::kAbsent},
      {"a socket that accepts and says nothing", 1, BusAnswer::kMute},
      {"a bus that answers the greeting", 2, BusAnswer::kAnswered},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A closed listener leaves its socket file behind, and bind fails on a path that exists.
    fs::remove(socket);
    std::optional<FakeBus> bus;
    // Built in place, as the thread member makes the class impossible to copy, and destroyed at
    // the end of each round.
    if (c.listener != 0)
      bus.emplace(socket, c.listener == 2);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(ProbeBus("unix:path=" + socket.string(), milliseconds(300)), c.answer);
    // The budget is a bound the start relies on, not a speed: an unbounded wait would take
    // libdbus's 25 s.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  }
  // Of several places, the first that answers.
  fs::remove(socket);
  // The first place has no socket, so the one connection this bus serves is left for the second.
  FakeBus bus(socket, true);
  EXPECT_EQ(
      ProbeBus("unix:path=" + (dir.path() / "none").string() + ";unix:path=" + socket.string(),
               milliseconds(300)),
      BusAnswer::kAnswered);
  // No place to try counts as absent, not mute.
  EXPECT_EQ(ProbeBus("autolaunch:", milliseconds(300)), BusAnswer::kAbsent);
}

// A real bus daemon answers; stopped, as a debugger or a frozen session stops it, it is mute.
TEST(ProbeBus, ARealDaemonAnswersAndIsMuteWhenStopped) {
  const char* daemon = "/usr/bin/dbus-daemon";
  if (::access(daemon, X_OK) != 0)
    GTEST_SKIP() << "dbus-daemon is missing";
  TempDir dir;
  const fs::path socket = dir.path() / "bus";
  const std::string address = "unix:path=" + socket.string();
  const fs::path config = dir.path() / "session.conf";
  // The temporary stream is destroyed at the end of the statement, so the file is complete before
  // the daemon reads it.
  std::ofstream(config) << "<busconfig><type>session</type><listen>" << address
                        << "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                           "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop="
                           "\"true\"/><allow own=\"*\"/></policy></busconfig>\n";
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::execl(daemon, daemon, "--nofork", "--nopidfile", ("--config-file=" + config.string()).c_str(),
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  // Waits up to 200 x 20 ms = 4 s for the daemon to create its socket.
  for (int i = 0; i < 200 && !fs::exists(socket); ++i)
    std::this_thread::sleep_for(milliseconds(20));
  EXPECT_EQ(ProbeBus(address, milliseconds(2000)), BusAnswer::kAnswered);
  ::kill(pid, SIGSTOP);
  // The kernel still accepts connections for a stopped process, so the probe connects and then
  // waits in vain: mute, not absent.
  EXPECT_EQ(ProbeBus(address, milliseconds(300)), BusAnswer::kMute);
  ::kill(pid, SIGKILL);
  ::kill(pid, SIGCONT);
  ::waitpid(pid, nullptr, 0);
}

TEST(SessionBusAddress, TheSessionsOwnBusOrNoneNeverOneToLaunch) {
  TempDir runtime;
  const ScopedEnvironment no_address("DBUS_SESSION_BUS_ADDRESS", std::nullopt);
  const ScopedEnvironment runtime_dir("XDG_RUNTIME_DIR", runtime.path().string());
  EXPECT_EQ(SessionBusAddress(), std::nullopt) << "no bus in the runtime folder";
  {
    // A mute listener is enough here, since the address is found without a greeting.
    FakeBus bus(runtime.path() / "bus", false);
    EXPECT_EQ(SessionBusAddress(), "unix:path=" + (runtime.path() / "bus").string());
  }
  // The socket file from the block above is still in the runtime folder, so this also shows that
  // the variable wins over it.
  const ScopedEnvironment address("DBUS_SESSION_BUS_ADDRESS", "unix:path=/elsewhere");
  EXPECT_EQ(SessionBusAddress(), "unix:path=/elsewhere");
}

}  // namespace
}  // namespace frostlume
