#include "app/posix/detached_program.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

namespace frostlume {

std::optional<pid_t> StartDetached(const std::string& program,
                                   const std::vector<std::string>& arguments,
                                   const std::vector<std::string>& environment,
                                   std::chrono::milliseconds early_end) {
  // Everything the children need is made before the fork: between a fork and an exec a process
  // of several threads may only make calls that are safe in a signal handler.
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& argument : arguments)
    argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (const std::string& entry : environment)
    envp.push_back(const_cast<char*>(entry.c_str()));
  envp.push_back(nullptr);
  constexpr long kStepNs = 20'000'000;  // the watcher looks every 20 ms
  const long steps = static_cast<long>(early_end.count()) * 1'000'000 / kStepNs;
  rlimit files{};
  const int last_fd = ::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < 65536
                          ? static_cast<int>(files.rlim_cur)
                          : 65536;

  const pid_t watcher = ::fork();
  if (watcher < 0)
    return std::nullopt;
  if (watcher > 0)
    return watcher;

  // The watcher. A session of its own leaves the ornament's terminal and its hang-up behind.
  ::setsid();
  const int null = ::open("/dev/null", O_RDWR);
  if (null >= 0) {
    ::dup2(null, STDIN_FILENO);
    ::dup2(null, STDOUT_FILENO);
    ::dup2(null, STDERR_FILENO);
  }
  // None of the ornament's descriptors (its display, its instance lock) may outlive it in the
  // browser, whatever a library opened them with.
  if (::close_range(STDERR_FILENO + 1, ~0U, 0) != 0) {
    for (int fd = STDERR_FILENO + 1; fd < last_fd; ++fd)
      ::close(fd);
  }
  const pid_t child = ::fork();
  if (child < 0)
    ::_exit(127);
  if (child == 0) {
    // The program starts as from a shell: no signal blocked or ignored that the ornament's
    // libraries blocked or ignored for themselves.
    sigset_t none;
    ::sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    struct sigaction plain {};
    plain.sa_handler = SIG_DFL;
    ::sigaction(SIGPIPE, &plain, nullptr);
    ::execve(program.c_str(), argv.data(), envp.data());
    ::_exit(127);
  }
  for (long step = 0; step < steps; ++step) {
    int status = 0;
    const pid_t ended = ::waitpid(child, &status, WNOHANG);
    if (ended == child)
      ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 1);
    const timespec pause{0, kStepNs};
    ::nanosleep(&pause, nullptr);
  }
  // Still running: the program goes on as init's child.
  ::_exit(0);
}

std::optional<int> WatcherEnded(pid_t watcher) {
  int status = 0;
  pid_t ended = 0;
  do {
    ended = ::waitpid(watcher, &status, WNOHANG);
  } while (ended < 0 && errno == EINTR);
  if (ended == 0)
    return std::nullopt;
  if (ended < 0)
    return 1;  // not ours to wait for any more
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

}  // namespace frostlume
