// Program entry: the offline renderer, or the ornament on the desktop.
#include <cstdio>
#include <string>
#include <vector>

#include "app/render_command.h"

#if defined(FROSTLUME_HAVE_SHELL) && defined(_WIN32)
#include "app/win32/desktop_main.h"
#elif defined(FROSTLUME_HAVE_SHELL)
#include "app/qt/desktop_main.h"
#endif

namespace {

// The exit codes and the options named here are written out by hand, so a change to what main
// tests or returns has to be repeated in this text.
constexpr const char* kUsage =
    "Usage: frostlume [add]\n"
    "       frostlume --render TICK --output FILE.png [render options]\n"
    "\n"
    "A desktop ornament for the Christmas season: a day-and-night scene over a city, with\n"
    "snow and the days to Christmas, New Year or Julian Christmas. Drag it with the mouse;\n"
    "right-click it for the menu.\n"
    "\n"
    "  add                   place the window at random and seed the scene from the clock\n"
    "  -display NAME         the X display to open (also -platform, -session, -style, -name,\n"
    "                        as Qt programs take them)\n"
    "  --help                this text\n"
    "  --version             the version\n"
    "\n"
    "Rendering a frame without a display:\n"
    "  --render TICK         compose the frame of tick TICK (0 is the first, 10000000 the last)\n"
    "  --output FILE.png     where it goes, as a 430x297 RGBA PNG; - for standard output\n"
    "Render options (with --render only; the ornament on the desktop takes its settings from\n"
    "its menu):\n"
    "  --now YYYY-MM-DDTHH:MM:SS   the clock at start (default: now)\n"
    "  --no-snow             no snow\n"
    "  --no-countdown        no countdown badge\n"
    "  --countdown christmas|newyear|julian   the badge's target (default christmas)\n"
    "  --speed slow|normal|fast|quickly       tick length 40, 30, 20, 10 ms (default normal)\n"
    "  --sky-clock           day and night by the real sun at --now, at the time zone's\n"
    "                        place (TZ) or at:\n"
    "  --latitude DEG --longitude DEG         degrees north and east, e.g. 52.52 13.40\n"
    "\n"
    "Exit codes: 0 done, 1 no display or a file that cannot be written, 2 a bad argument.\n";

}  // namespace

// The arguments are gone through in passes, so that what wins depends on the kind of option and
// not on its place: help or version, then --render, then a stray render option, and the desktop
// last.
int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  // Between --help and --version the first one given wins. Either beats --render, so "--render 5
  // --help" prints the text and composes no frame.
  for (const std::string& argument : arguments) {
    if (argument == "--help" || argument == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (argument == "--version") {
      std::printf("frostlume %s\n", FROSTLUME_VERSION);
      return 0;
    }
  }
  for (const std::string& argument : arguments) {
    // rfind from position 0 can match only at the start, which makes it a prefix test:
    // "--render=5" passes, "--renderer" does not.
    if (argument == "--render" || argument.rfind("--render=", 0) == 0) {
      return frostlume::RunRenderCommand(arguments);
    }
  }
  // The render options set what the menu sets on the desktop.
  for (const std::string& argument : arguments) {
    // Without --render such an option would have no effect, so the start ends here before a window
    // opens.
    if (frostlume::IsRenderOption(argument)) {
      std::fprintf(stderr,
                   "frostlume: '%s' is an option of --render: frostlume --render TICK --output "
                   "FILE.png %s ... (see --help)\n",
                   argument.c_str(), argument.c_str());
      return 2;
    }
  }
#ifdef FROSTLUME_HAVE_SHELL
  // Takes argc and argv as they came, not the copied list, so the toolkit's own options are still
  // among them.
  return frostlume::RunDesktop(argc, argv);
#else
  // Help, version and rendering have returned by now, so only a start meant for the desktop ends
  // here.
  std::fputs("frostlume: built without the desktop window; only --render is available\n", stderr);
  return 1;
#endif
}
