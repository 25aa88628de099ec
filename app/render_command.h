// `frostlume --render TICK --output FILE.png`: composes a frame of the day cycle without a
// display, for previews, wallpapers and tests.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "countdown/countdown.h"
#include "scene/scene.h"

namespace frostlume {

struct RenderOptions {
  std::int64_t tick = 0;  // ticks since start; 0 is the first frame
  std::string output;
  std::optional<LocalDateTime> now;  // the clock at start; the real clock when absent
  bool snow = true;
  bool countdown_show = true;
  CountdownChecks countdown;
  int tick_interval_ms = 30;  // Normal
  // The day cycle follows the real sun at `now` (SkyClock), at the place the latitude and
  // longitude give, or else the time zone's (TZ).
  bool sky_clock = false;
  std::optional<double> latitude;
  std::optional<double> longitude;
};

struct ParsedRenderOptions {
  RenderOptions options;
  std::string error;  // one line naming the bad or missing argument
};

// Whether argument ("--speed", "--speed=fast") names one of the render command's options.
bool IsRenderOption(std::string_view argument);

// Parses the arguments that follow the program name. Expects "--render" among them.
ParsedRenderOptions ParseRenderOptions(const std::vector<std::string>& arguments);

// "YYYY-MM-DDTHH:MM:SS" as a valid calendar moment, or nothing.
std::optional<LocalDateTime> ParseLocalDateTime(const std::string& text);

// The last tick a render goes to: about three and a half days at Normal speed. The ticks before
// it take a few microseconds each.
inline constexpr std::int64_t kMaxRenderTick = 10'000'000;

// Told now and then how many of the ticks before the written one are done.
using RenderProgress = std::function<void(std::int64_t done, std::int64_t total)>;
inline constexpr std::int64_t kProgressEveryTicks = 4096;

// The window surface as it stands after tick options.tick: premultiplied B, G, R, A.
Bitmap RenderSurface(const RenderOptions& options, const RenderProgress& progress = {});

// Straight-alpha R, G, B, A bytes of a premultiplied surface.
std::vector<std::uint8_t> ToStraightRgba(ConstBitmapView surface);

// Writes a rendered frame: a regular file (or a symbolic link to one) whole or not at all, a
// target that is not a regular file (a device, a named pipe, /dev/stdout) as a stream, and
// standard output for "-". Returns an error text, empty on success.
// On Windows a file is written whole through a temporary file beside it and a rename, and "-"
// is standard output in binary mode.
std::string WriteRenderedFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

// Whether standard error is a terminal, where a long render shows its progress.
bool StandardErrorIsTerminal();

// Runs the whole command; returns the process exit code (0, 1 for an output that cannot be
// written, 2 for a bad argument).
int RunRenderCommand(const std::vector<std::string>& arguments);

}  // namespace frostlume
