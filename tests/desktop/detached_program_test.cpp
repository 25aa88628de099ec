// Programs the ornament starts: never tied to it, their early failure told, their later one not.
#include "app/posix/detached_program.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>

#include "tests/settings/file_test_support.h"

namespace frostlume {
namespace {
namespace fs = std::filesystem;
using std::chrono::milliseconds;
using testing::TempDir;

// The watcher's exit code, waited for as the ornament does, without blocking.
int WatchedCode(pid_t watcher) {
  for (int i = 0; i < 500; ++i) {
    if (const std::optional<int> code = WatcherEnded(watcher))
      return *code;
    std::this_thread::sleep_for(milliseconds(20));
  }
  return -1;
}

TEST(StartDetached, TheWatcherTellsAnEarlyEndAndNothingOfALaterOne) {
  struct Case {
    const char* what;
    std::string program;
    std::vector<std::string> arguments;
    int code;
  };
  const Case cases[] = {
      {"ends at once with 3", "/bin/sh", {"-c", "exit 3"}, 3},
      {"ends at once with 0", "/bin/sh", {"-c", "exit 0"}, 0},
      {"cannot be started", "/nonexistent/xdg-open", {}, 127},
      {"fails after the watch", "/bin/sh", {"-c", "sleep 1; exit 4"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<pid_t> watcher =
        StartDetached(c.program, c.arguments, {"PATH=/usr/bin:/bin"}, milliseconds(300));
    ASSERT_TRUE(watcher);
    EXPECT_EQ(WatchedCode(*watcher), c.code);
  }
}

// What the program holds: its session, its standard streams, its descriptors and environment.
TEST(StartDetached, TheProgramRunsInASessionOfItsOwnWithNothingOfTheOrnaments) {
  TempDir dir;
  const fs::path report = dir.path() / "report";
  // A descriptor the ornament holds open without close-on-exec, as a library might.
  const int opened = ::open("/dev/null", O_RDONLY);
  ASSERT_GE(opened, 0);
  const int leaked = ::dup2(opened, 57);
  ::close(opened);
  ASSERT_EQ(leaked, 57);
  // What the shell holds, read before it writes the report (the subshells' pipes are their own).
  const std::string script =
      "fds=$(ls /proc/$$/fd | tr '\\n' ' '); "
      "streams=$(readlink /proc/$$/fd/0 /proc/$$/fd/1 /proc/$$/fd/2 | tr '\\n' ' '); "
      "sid=$(ps -o sid= -p $$); "
      "printf '%s %s\\n%s\\n%s\\n%s\\n' $$ $sid \"$fds\" \"$streams\" \"$CHOSEN\" > '" +
      report.string() + ".part'; mv '" + report.string() + ".part' '" + report.string() +
      "'; exec sleep 30";
  const std::optional<pid_t> watcher = StartDetached(
      "/bin/sh", {"-c", script}, {"PATH=/usr/bin:/bin", "CHOSEN=the user's"}, milliseconds(200));
  ASSERT_TRUE(watcher);
  EXPECT_EQ(WatchedCode(*watcher), 0) << "still running when the watch ended";
  for (int i = 0; i < 250 && !fs::exists(report); ++i)
    std::this_thread::sleep_for(milliseconds(20));
  std::ifstream in(report);
  pid_t pid = 0;
  pid_t session = 0;
  in >> pid >> session;
  ASSERT_GT(pid, 0);
  EXPECT_NE(session, ::getsid(0)) << "in the ornament's session";
  std::string line;
  std::getline(in >> std::ws, line);
  std::istringstream listed(line);
  std::vector<std::string> fds{std::istream_iterator<std::string>(listed), {}};
  // 0, 1, 2, and the pipe of the subshell that listed them.
  EXPECT_LE(fds.size(), 4u) << line;
  EXPECT_EQ(std::find(fds.begin(), fds.end(), "57"), fds.end()) << "the ornament's descriptor";
  std::getline(in, line);
  EXPECT_EQ(line, "/dev/null /dev/null /dev/null ");
  std::getline(in, line);
  EXPECT_EQ(line, "the user's");
  EXPECT_EQ(::kill(pid, 0), 0) << "the program goes on";
  ::kill(pid, SIGKILL);
  ::close(leaked);
}

}  // namespace
}  // namespace frostlume
