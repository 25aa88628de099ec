#include "app/render_command.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "app/ornament.h"
#include "countdown/local_clock.h"
#include "pictures/picture_codec.h"
#include "settings/posix/whole_file.h"
#include "window/offline_host.h"

namespace frostlume {
namespace {

bool ParseWhole(const std::string& text, std::int64_t& value) {
  if (text.empty())
    return false;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end;
}

}  // namespace

std::optional<LocalDateTime> ParseLocalDateTime(const std::string& text) {
  int year, month, day, hour, minute, second;
  char tail;
  if (text.size() != 19 || std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &year, &month,
                                       &day, &hour, &minute, &second, &tail) != 6) {
    return std::nullopt;
  }
  LocalDateTime moment{year, month, day, hour, minute, second, 0};
  // A date that does not exist (31 April, 29 February of a common year) comes back different.
  if (month < 1 || month > 12 || day < 1 || hour > 23 || minute > 59 || second > 59 ||
      FromDateValue(ToDateValue(moment)).day != day || year < 1) {
    return std::nullopt;
  }
  return moment;
}

ParsedRenderOptions ParseRenderOptions(const std::vector<std::string>& arguments) {
  ParsedRenderOptions parsed;
  RenderOptions& options = parsed.options;
  bool have_tick = false;
  const auto fail = [&parsed](std::string message) {
    parsed.error = std::move(message);
    return parsed;
  };
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    std::string name = arguments[i];
    std::optional<std::string> inline_value;
    if (const auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
      inline_value = name.substr(eq + 1);
      name = name.substr(0, eq);
    }
    const auto value = [&]() -> std::optional<std::string> {
      if (inline_value)
        return inline_value;
      if (i + 1 < arguments.size())
        return arguments[++i];
      return std::nullopt;
    };
    if (name == "--render") {
      const auto text = value();
      if (!text)
        return fail("--render needs a tick number");
      if (!ParseWhole(*text, options.tick) || options.tick < 0) {
        return fail("--render: '" + *text + "' is not a tick number (0 or more)");
      }
      if (options.tick > kMaxRenderTick) {
        return fail("--render: tick " + *text + " is past the last one a render goes to, " +
                    std::to_string(kMaxRenderTick));
      }
      have_tick = true;
    } else if (name == "--output") {
      const auto text = value();
      if (!text || text->empty())
        return fail("--output needs a file name");
      options.output = *text;
    } else if (name == "--now") {
      const auto text = value();
      if (!text)
        return fail("--now needs a date and time, YYYY-MM-DDTHH:MM:SS");
      options.now = ParseLocalDateTime(*text);
      if (!options.now)
        return fail("--now: '" + *text + "' is not a date and time YYYY-MM-DDTHH:MM:SS");
    } else if (name == "--no-snow" && !inline_value) {
      options.snow = false;
    } else if (name == "--no-countdown" && !inline_value) {
      options.countdown_show = false;
    } else if (name == "--countdown") {
      const auto text = value();
      if (!text)
        return fail("--countdown needs christmas, newyear or julian");
      options.countdown =
          CountdownChecks{*text == "christmas", *text == "newyear", *text == "julian"};
      if (!options.countdown.christmas && !options.countdown.new_year &&
          !options.countdown.julian) {
        return fail("--countdown: '" + *text + "' is not christmas, newyear or julian");
      }
    } else if (name == "--speed") {
      const auto text = value();
      if (!text)
        return fail("--speed needs slow, normal, fast or quickly");
      if (*text == "slow") {
        options.tick_interval_ms = 40;
      } else if (*text == "normal") {
        options.tick_interval_ms = 30;
      } else if (*text == "fast") {
        options.tick_interval_ms = 20;
      } else if (*text == "quickly") {
        options.tick_interval_ms = 10;
      } else {
        return fail("--speed: '" + *text + "' is not slow, normal, fast or quickly");
      }
    } else {
      return fail("unknown argument '" + arguments[i] + "'");
    }
  }
  if (!have_tick)
    return fail("--render needs a tick number");
  if (options.output.empty())
    return fail("--output FILE.png is missing");
  return parsed;
}

Bitmap RenderSurface(const RenderOptions& options, const RenderProgress& progress) {
  const LocalDateTime start = options.now ? *options.now : LocalClockNow();
  // Virtual time: the clock runs on with the ticks, so a render is the same on every run.
  std::int64_t elapsed_ms = 0;
  const Clock clock = [&] { return FromDateValue(ToDateValue(start) + elapsed_ms); };
  const TickChecks checks{options.snow, options.countdown_show, options.countdown};

  OfflineHost host;
  Ornament ornament;
  ornament.CreateAndStart(host, start);
  // The ticks before the one written change the state alone: nothing sees their pixels.
  for (std::int64_t k = 0; k <= options.tick; ++k) {
    elapsed_ms = k * options.tick_interval_ms;
    ornament.VirtualTick(host, checks, clock, k, options.tick_interval_ms, k == options.tick);
    if (progress && k < options.tick && k % kProgressEveryTicks == 0)
      progress(k, options.tick);
  }
  return *ornament.surface().window_buffer();
}

std::vector<std::uint8_t> ToStraightRgba(ConstBitmapView surface) {
  std::vector<std::uint8_t> rgba;
  rgba.reserve(static_cast<std::size_t>(surface.width()) * surface.height() * 4);
  for (int y = 0; y < surface.height(); ++y) {
    const std::uint8_t* pixel = surface.row(y).data();
    for (int x = 0; x < surface.width(); ++x, pixel += 4) {
      const unsigned a = pixel[kAlpha];
      const auto straight = [a](unsigned c) -> std::uint8_t {
        if (a == 0)
          return 0;
        const unsigned value = (c * 255 + a / 2) / a;
        return static_cast<std::uint8_t>(value > 255 ? 255 : value);
      };
      rgba.push_back(straight(pixel[kRed]));
      rgba.push_back(straight(pixel[kGreen]));
      rgba.push_back(straight(pixel[kBlue]));
      rgba.push_back(static_cast<std::uint8_t>(a));
    }
  }
  return rgba;
}

std::string WriteRenderedFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  std::string cause;
  if (path == "-")
    return WriteToStream(STDOUT_FILENO, text, &cause) ? std::string() : cause;
  const FileWrite written = WriteWholeFile(path, text, 0666);
  if (written.status != FileWrite::Status::kNotRegular)
    return written.kept() ? std::string() : written.cause;
  // A device, a named pipe or /dev/stdout takes the bytes as a stream: a rename would replace
  // it with a file.
  const int fd = open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0)
    return std::strerror(errno);
  const bool ok = WriteToStream(fd, text, &cause);
  if (close(fd) != 0 && ok)
    return std::strerror(errno);
  return ok ? std::string() : cause;
}

int RunRenderCommand(const std::vector<std::string>& arguments) {
  const ParsedRenderOptions parsed = ParseRenderOptions(arguments);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "frostlume: %s\n", parsed.error.c_str());
    return 2;
  }
  // A long render says how far it is, on a terminal only, a few times a second.
  RenderProgress progress;
  bool progress_shown = false;
  if (isatty(STDERR_FILENO)) {
    auto last = std::chrono::steady_clock::now();
    progress = [&last, &progress_shown](std::int64_t done, std::int64_t total) {
      const auto now = std::chrono::steady_clock::now();
      if (now - last < std::chrono::milliseconds(250))
        return;
      last = now;
      progress_shown = true;
      std::fprintf(stderr, "\rfrostlume: tick %lld of %lld (%d %%)", static_cast<long long>(done),
                   static_cast<long long>(total), static_cast<int>(done * 100 / total));
    };
  }
  const Bitmap surface = RenderSurface(parsed.options, progress);
  if (progress_shown)
    std::fputs("\n", stderr);
  const std::vector<std::uint8_t> png =
      EncodeRgbaPng(surface.width(), surface.height(), ToStraightRgba(surface.view()));
  if (png.empty()) {
    std::fprintf(stderr, "frostlume: cannot encode the PNG for %s\n",
                 parsed.options.output.c_str());
    return 1;
  }
  if (std::string error = WriteRenderedFile(parsed.options.output, png); !error.empty()) {
    std::fprintf(stderr, "frostlume: cannot write %s: %s\n", parsed.options.output.c_str(),
                 error.c_str());
    return 1;
  }
  return 0;
}

}  // namespace frostlume
