// The display's instance name: the private folder it lives in, its name, the claim and the hand
// over, between real processes and users.
#include "app/posix/instance_claim.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/settings/file_test_support.h"

namespace frostlume {
namespace {
namespace fs = std::filesystem;
using std::chrono::milliseconds;
using testing::ScopedEnvironment;
using testing::TempDir;

// Serves as user and group id alike; setuid and setgid take the bare number, so no account of that
// name is needed.
constexpr uid_t kNobody = 65534;

// Runs body in a child process as another user; its exit code.
int AsNobody(const std::function<int()>& body) {
  // Needs root. The body's result travels as an exit code, so it must fit in 0 to 255 and stay
  // clear of 100, which marks a failed change of user.
  const pid_t child = ::fork();
  if (child == 0) {
    // The group goes first: once the user has changed, the process may no longer change its group.
    if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
      ::_exit(100);
    ::_exit(body());
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  // A child ended by a signal has no exit code and gives -1, which no body can return.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(InstanceFolder, OnlyAFolderOfTheUsersOwnThatNobodyElseMayEnter) {
  TempDir dir;
  struct Case {
    const char* what;
    void (*arrange)(const fs::path& at);
    // Giving a folder to another user takes root, so the case is skipped for anyone else.
    bool root_only;
    bool private_folder;
  };
  // The umask narrows the modes given to mkdir: under 022 the 0770 folder becomes 0750, which
  // still lets the group in and so is still refused.
  const Case cases[] = {
      {"0700 and the user's", [](const fs::path& at) { ::mkdir(at.c_str(), 0700); }, false, true},
      {"0755", [](const fs::path& at) { ::mkdir(at.c_str(), 0755); }, false, false},
      {"0770", [](const fs::path& at) { ::mkdir(at.c_str(), 0770); }, false, false},
      {"a link to a private folder",
       [](const fs::path& at) {
         ::mkdir((at.string() + ".real").c_str(), 0700);
         // The target alone would pass, so a refusal here is due to the link itself.
         fs::create_directory_symlink(at.string() + ".real", at);
       },
       false, false},
      {"a file", [](const fs::path& at) { testing::WriteTextFile(at, ""); }, false, false},
      {"another user's, 0700",
       [](const fs::path& at) {
         ::mkdir(at.c_str(), 0700);
         // Root could enter this folder in spite of its mode, so only a check of the owner can
         // refuse it.
         ASSERT_EQ(::chown(at.c_str(), kNobody, kNobody), 0);
       },
       true, false},
  };
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.root_only && ::geteuid() != 0)
      continue;
    // Each case gets a path of its own, so nothing an earlier one made is in its way.
    const fs::path at = dir.path() / std::to_string(index++);
    c.arrange(at);
    EXPECT_EQ(IsPrivateFolder(at), c.private_folder);
  }
}

TEST(InstanceFolder, TheRuntimeFolderOrAPrivateOneOfTheProgramsOwnOrNone) {
  TempDir runtime, temporary;
  ::chmod(runtime.path().c_str(), 0700);
  ::chmod(temporary.path().c_str(), 01777);
  const ScopedEnvironment tmpdir("TMPDIR", temporary.path().string());
  // The fallback folder's name carries the user id, so users who share one temporary folder do not
  // meet in it.
  const fs::path own = temporary.path() / ("frostlume-" + std::to_string(::geteuid()));
  {
    const ScopedEnvironment runtime_dir("XDG_RUNTIME_DIR", runtime.path().string());
    EXPECT_EQ(InstanceFolder(), runtime.path());
    ::chmod(runtime.path().c_str(), 0755);  // as su or a bad login leaves it
    // The runtime folder is still there but open to others, so the choice moves on to the
    // program's own folder, which this call creates.
    EXPECT_EQ(InstanceFolder(), own);
    struct stat info {};
    // lstat does not follow links, so a link to a folder would show its own mode and fail the next
    // check; the mask 07777 also takes in the set-id and sticky bits.
    ASSERT_EQ(::lstat(own.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0700u);
  }
  const ScopedEnvironment no_runtime("XDG_RUNTIME_DIR", std::nullopt);
  // The folder exists by now, so this checks that a private one from an earlier start is used
  // again.
  EXPECT_EQ(InstanceFolder(), own);
  if (::geteuid() != 0)
    return;
  // Another user made the folder first, open to all: it is not used, and there is none.
  fs::remove_all(own);
  // The chmod repeats the mode because the umask may have narrowed what mkdir made.
  ASSERT_EQ(AsNobody([&] {
              return ::mkdir(own.c_str(), 0777) == 0 && ::chmod(own.c_str(), 0777) == 0 ? 0 : 1;
            }),
            0);
  std::string cause;
  EXPECT_EQ(InstanceFolder(&cause), std::nullopt);
  // The cause must name the folder, so that the user can find what stands in the way.
  EXPECT_NE(cause.find(own.string()), std::string::npos) << cause;
}

// A listener bound at path in this process, with a thread that answers each connection as
// `answer` says.
class Listener {
 public:
  // Closing the connection is itself the answer, so a listener that must not answer has to keep
  // its connections open.
  enum class Answer { kCloseAfterRequest, kNever };
  Listener(const fs::path& path, Answer answer) : fd_(::socket(AF_UNIX, SOCK_STREAM, 0)) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.string().copy(address.sun_path, sizeof address.sun_path - 1);
    EXPECT_EQ(::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(::listen(fd_, 8), 0);
    // The thread starts in the constructor's body, when heard_ and held_ already exist although
    // they are declared after it.
    thread_ = std::thread([this, answer] {
      for (;;) {
        const int client = ::accept(fd_, nullptr, nullptr);
        if (client < 0)
          return;
        char got[64];
        const ssize_t n = ::recv(client, got, sizeof got, 0);
        if (n > 0)
          heard_ += std::string(got, static_cast<std::size_t>(n));
        if (answer == Answer::kCloseAfterRequest)
          ::close(client);
        else
          held_.push_back(client);
      }
    });
  }
  // The shutdown makes accept fail, which ends the loop. held_ is read only after the join, so it
  // needs no lock.
  ~Listener() {
    ::shutdown(fd_, SHUT_RDWR);
    thread_.join();
    ::close(fd_);
    for (int client : held_)
      ::close(client);
  }
  std::string heard() {
    thread_.join();
    return heard_;
  }

 private:
  int fd_;
  std::thread thread_;
  std::string heard_;
  std::vector<int> held_;
};

TEST(AskToComeForward, OnlyAListenerOfThisUserIsAskedAndOnlyItsAnswerCounts) {
  TempDir dir;
  const fs::path socket = dir.path() / "frostlume-x.socket";
  // No socket file exists yet, so the connection itself fails.
  EXPECT_FALSE(AskToComeForward(socket, milliseconds(200))) << "nobody listens";
  {
    Listener ours(socket, Listener::Answer::kCloseAfterRequest);
    EXPECT_TRUE(AskToComeForward(socket, milliseconds(2000)));
  }
  fs::remove(socket);
  {
    Listener stuck(socket, Listener::Answer::kNever);
    // The connection succeeds and the request is taken, yet without the close the asker must give
    // up after its 300 ms.
    EXPECT_FALSE(AskToComeForward(socket, milliseconds(300))) << "a listener that never answers";
  }
  if (::geteuid() != 0)
    return;
  // Another user's listener hears nothing.
  fs::remove(socket);
  ::chmod(dir.path().c_str(), 0777);
  // The child writes one byte once it listens, so the parent cannot ask too early.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t other = ::fork();
  if (other == 0) {
    if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
      ::_exit(100);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    socket.string().copy(address.sun_path, sizeof address.sun_path - 1);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, 8) != 0)
      ::_exit(101);
    ::write(ready[1], "r", 1);
    const int client = ::accept(fd, nullptr, nullptr);
    char got[64];
    // The child gets here only after a connection. An asker that checks who listens hangs up
    // without sending, so recv gives 0 and the exit code is 0; any byte received gives 1.
    const ssize_t n = ::recv(client, got, sizeof got, 0);
    ::close(client);  // it would answer, if it were asked
    ::_exit(n > 0 ? 1 : 0);
  }
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  // The child closes its connection just as an answering listener does, so a true here would mean
  // that the close was taken for an answer without regard to the user.
  EXPECT_FALSE(AskToComeForward(socket, milliseconds(1000)));
  int status = 0;
  ::waitpid(other, &status, 0);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the other user's listener heard the request";
}

TEST(InstanceSocketPath, NamedByTheDisplayAndShortEnoughForASocket) {
  EXPECT_EQ(InstanceSocketPath("/run/user/1000", "_tmp__X11_unix_X4-0"),
            fs::path("/run/user/1000/frostlume-_tmp__X11_unix_X4-0.socket"));
  // A socket address on Linux has 108 bytes for the path, its final null included, so 107
  // characters is the most that fits.
  const std::string long_identity(200, 'a');
  const std::optional<fs::path> hashed = InstanceSocketPath("/run/user/1000", long_identity);
  ASSERT_TRUE(hashed);
  EXPECT_LT(hashed->native().size(), 108u);
  // The two identities differ only in their last character, so a name that was merely cut short
  // would fail here.
  EXPECT_NE(hashed, InstanceSocketPath("/run/user/1000", long_identity + "b"));
  EXPECT_EQ(hashed, InstanceSocketPath("/run/user/1000", long_identity)) << "the same each start";
  // The folder alone is 121 characters, too long whatever the file is called, so there is no path
  // to give.
  EXPECT_EQ(InstanceSocketPath("/" + std::string(120, 'f'), "x"), std::nullopt);
  // DisplayIdentity returns an empty string when it cannot tell the display, and that must not
  // become a name shared by unrelated displays.
  EXPECT_EQ(InstanceSocketPath("/run/user/1000", ""), std::nullopt);
}

// One X server, two doors: the abstract name and the file of the same name are one identity.
TEST(DisplayIdentity, TheServersNameNotTheWayToIt) {
  TempDir dir;
  const std::string path = (dir.path() / "X4").string();
  // Returns the descriptor with the exact address and length it was bound to, so that connect_to
  // can use the same ones.
  const auto listen_at = [](const std::string& name, bool abstract) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // An abstract name starts after a leading null byte, so it is copied to the second byte of the
    // path.
    name.copy(address.sun_path + (abstract ? 1 : 0), sizeof address.sun_path - 2);
    // Each byte within the length belongs to an abstract name, trailing zeros too, so the length
    // must be exact; a file's path ends at its null and can take the whole structure.
    const socklen_t length = static_cast<socklen_t>(
        abstract ? offsetof(sockaddr_un, sun_path) + 1 + name.size() : sizeof address);
    EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), length), 0);
    EXPECT_EQ(::listen(fd, 4), 0);
    return std::make_pair(fd, std::make_pair(address, length));
  };
  const auto connect_to = [](const std::pair<sockaddr_un, socklen_t>& at) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    EXPECT_EQ(::connect(fd, reinterpret_cast<const sockaddr*>(&at.first), at.second), 0);
    return fd;
  };
  const auto file = listen_at(path, false);
  // Abstract names and files are separate namespaces, so the same name can be bound in both.
  const auto abstract = listen_at(path, true);
  // Nobody accepts; the backlog completes both connections, and that is enough to ask for the
  // peer's name.
  const int by_file = connect_to(file.second);
  const int by_abstract = connect_to(abstract.second);
  const std::string identity = DisplayIdentity(by_file, 0);
  EXPECT_FALSE(identity.empty());
  // The identity becomes part of a file name, where a slash would start a new folder.
  EXPECT_EQ(identity.find('/'), std::string::npos);
  EXPECT_EQ(DisplayIdentity(by_abstract, 0), identity);
  EXPECT_NE(DisplayIdentity(by_file, 1), identity) << "another screen is another name";
  EXPECT_EQ(DisplayIdentity(-1, 0), "");
  for (int fd : {by_file, by_abstract, file.first, abstract.first})
    ::close(fd);
}

// Two starts at one instant, again and again: one holds the name and listens, the other hands
// over to it; and once the holder has ended, its leftover socket is taken over.
TEST(ClaimOrHandOver, OfTwoStartsAtOnceOneListensAndTheOtherHandsOver) {
  TempDir dir;
  const fs::path socket = dir.path() / "frostlume-x.socket";
  // The socket file is kept between rounds, so each round after the first starts from a leftover
  // one.
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    int results[2];
    ASSERT_EQ(::pipe(results), 0);
    int go[2];
    ASSERT_EQ(::pipe(go), 0);
    pid_t starts[2];
    for (pid_t& start : starts) {
      start = ::fork();
      if (start == 0) {
        ::close(go[1]);
        // No byte is ever written: the read returns when the last write end is closed. Each child
        // closes its own copy, so the parent's close releases both.
        char byte;
        ::read(go[0], &byte, 1);  // both go at once
        const InstanceDecision decision = ClaimOrHandOver(socket, true, milliseconds(3000));
        if (decision.listener_fd >= 0) {
          ::write(results[1], "L", 1);
          // The holder's event loop: one request answered by closing it.
          const int client = ::accept(decision.listener_fd, nullptr, nullptr);
          // The request's content does not matter; the close after it is what the other start
          // waits for.
          char got[64];
          ::recv(client, got, sizeof got, 0);
          ::close(client);
        } else {
          ::write(results[1], decision.came_forward ? "F" : "?", 1);
        }
        ::_exit(0);
      }
    }
    ::close(go[0]);
    ::close(go[1]);
    std::string told;
    for (int i = 0; i < 2; ++i) {
      char byte;
      ASSERT_EQ(::read(results[0], &byte, 1), 1);
      told += byte;
    }
    // Both must have ended before the next round, or an old holder could still have the name.
    for (pid_t start : starts)
      ::waitpid(start, nullptr, 0);
    ::close(results[0]);
    ::close(results[1]);
    // The two report in either order; sorted, one of each gives "FL", while two holders would give
    // "LL".
    std::sort(told.begin(), told.end());
    EXPECT_EQ(told, "FL");
  }
  // The last holder ended and left its socket: a new start holds the name.
  ASSERT_TRUE(fs::exists(socket));
  // Claims in a child, so that the name is given up with the child's end.
  const pid_t start = ::fork();
  if (start == 0)
    ::_exit(ClaimOrHandOver(socket, true, milliseconds(1000)).listener_fd >= 0 ? 0 : 1);
  int status = 0;
  ::waitpid(start, &status, 0);
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// Whatever the user left at the names (a link, a folder, a stale socket) holds no start up.
TEST(TakeInstanceName, OddThingsAtTheNamesHoldNoStartUp) {
  struct Case {
    const char* what;
    void (*arrange)(const fs::path& socket);
    bool listens;
  };
  const Case cases[] = {
      {"a link in the lock's place",
       [](const fs::path& socket) {
         // replace_extension changes the path it is called on, so it works on a copy:
         // frostlume-x.socket gives frostlume-x.lock.
         fs::create_symlink("/dev/null", fs::path(socket).replace_extension(".lock"));
       },
       false},
      {"a folder in the lock's place",
       [](const fs::path& socket) {
         fs::create_directory(fs::path(socket).replace_extension(".lock"));
       },
       false},
      {"a folder in the socket's place",
       [](const fs::path& socket) { fs::create_directory(socket); }, false},
      {"a link in the socket's place",
       [](const fs::path& socket) { fs::create_symlink("/etc/passwd", socket); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const fs::path socket = dir.path() / "frostlume-x.socket";
    c.arrange(socket);
    const pid_t start = ::fork();
    if (start == 0) {
      const auto began = std::chrono::steady_clock::now();
      const InstanceDecision decision = ClaimOrHandOver(socket, true, milliseconds(3000));
      // The limit of 2 s lies below the 3 s budget, so a start that waits its budget out fails the
      // case.
      const bool prompt = std::chrono::steady_clock::now() - began < std::chrono::seconds(2);
      ::_exit(!decision.came_forward && prompt ? (decision.listener_fd >= 0 ? 10 : 11) : 1);
    }
    int status = 0;
    ::waitpid(start, &status, 0);
    EXPECT_EQ(WEXITSTATUS(status), c.listens ? 10 : 11);
    // Taking the socket's name must remove the link and leave its target alone.
    EXPECT_TRUE(fs::exists("/etc/passwd"));
  }
}

TEST(ClaimOrHandOver, AnAddedOrnamentNeverAsksAndWithoutAFolderEveryStartOpensOne) {
  TempDir dir;
  const fs::path socket = dir.path() / "frostlume-x.socket";
  // The descriptor is left open on purpose, so the name stays held while the child runs; an empty
  // result counts as a failure too.
  ASSERT_TRUE(TakeInstanceName(socket).value_or(-1) >= 0);  // this process holds it
  Listener holder_does_not_matter_here(dir.path() / "other.socket",
                                       Listener::Answer::kCloseAfterRequest);
  const pid_t added = ::fork();
  if (added == 0) {
    // With false the start neither hands over nor listens, even though the name is held.
    const InstanceDecision decision = ClaimOrHandOver(socket, false, milliseconds(3000));
    ::_exit(!decision.came_forward && decision.listener_fd < 0 ? 0 : 1);
  }
  int status = 0;
  ::waitpid(added, &status, 0);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // Without a path there is no name to claim and nobody to ask, so the result says neither, and
  // the caller goes on by itself.
  const InstanceDecision none = ClaimOrHandOver(std::nullopt, true, milliseconds(3000));
  EXPECT_FALSE(none.came_forward);
  EXPECT_LT(none.listener_fd, 0);
}

}  // namespace
}  // namespace frostlume
