// The ornament on the Windows desktop: the form and its message loop.
#pragma once

namespace frostlume {

// Runs the ornament until its form closes; returns the process exit code (2 for an argument
// the program does not take).
int RunDesktop(int argc, char** argv);

}  // namespace frostlume
