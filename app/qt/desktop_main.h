// The ornament on the desktop: the Qt application with its one form.
#pragma once

namespace frostlume {

// Runs the ornament until its window closes; returns the process exit code. Without a display
// it says so in one line on stderr and returns 1.
int RunDesktop(int argc, char** argv);

}  // namespace frostlume
