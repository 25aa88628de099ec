// The command line of the ornament on the desktop: the one argument of its own, "add", and the
// few options of Qt's that a desktop passes to programs (a session manager restarting one gives
// -session). Anything else is refused, so that a mistyped option does not start an ornament that
// ignores it.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace frostlume {

struct DesktopArguments {
  std::string first_argument;           // "add", or empty
  std::optional<std::string> display;   // -display NAME: the X display to open
  std::optional<std::string> platform;  // -platform NAME: Qt's platform plugin
  // The options for Qt, as given, with their values: -display, -platform, -session, -style and
  // -name, with one dash or two.
  std::vector<std::string> for_qt;
  std::string error;  // one line naming the argument that is refused
};

// Parses the arguments that follow the program's name. toolkit_options: whether Qt's options are
// taken (a desktop without Qt refuses them as any other unknown option).
DesktopArguments ParseDesktopArguments(const std::vector<std::string>& arguments,
                                       bool toolkit_options = true);

}  // namespace frostlume
