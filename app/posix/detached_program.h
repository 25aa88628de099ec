// Starting a program that outlives the ornament and is never tied to it: the user's browser,
// which an opener may run in the foreground for as long as the browser runs. Plain C++ and POSIX.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace frostlume {

// Starts program (a path) with arguments and environment ("NAME=value" entries) in a session of
// its own, its standard streams on /dev/null, holding none of the ornament's descriptors. A
// watcher between the two, the ornament's child, ends within early_end: with the program's exit
// code when the program ended by then (127 when it could not be started), with 0 when it still
// runs, which it then does on its own. The watcher's process id; nothing when none could be made.
std::optional<pid_t> StartDetached(const std::string& program,
                                   const std::vector<std::string>& arguments,
                                   const std::vector<std::string>& environment,
                                   std::chrono::milliseconds early_end);

// Whether a started watcher has ended, and its exit code when it has (1 for a watcher killed by a
// signal). Never waits.
std::optional<int> WatcherEnded(pid_t watcher);

}  // namespace frostlume
