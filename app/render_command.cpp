/*
 * Turns a command line into a PNG of a single frame. RunRenderCommand parses the arguments,
 * RenderSurface plays an Ornament on an OfflineHost from tick 0 up to the requested one,
 * ToStraightRgba converts the last surface, and the encoded bytes go to WriteRenderedFile. Parsing
 * is driven by a table that pairs an option's name with the function that stores its value.
 * Failures travel as error texts, empty on success, and end as exit code 2 for arguments or 1 for
 * encoding and writing. The ornament runs on a virtual clock that the tick loop advances, so it
 * must be set before a tick reads it.
 */
#include "app/render_command.h"

#include <array>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <string_view>

#include "app/ornament.h"
#include "countdown/local_clock.h"
#include "pictures/picture_codec.h"
#include "scene/sky_clock.h"
#include "scene/zone_places.h"
#include "settings/settings.h"
#include "window/offline_host.h"
#ifdef _WIN32
#include "app/win32/zone_name.h"
#else
#include "settings/posix/zone_name.h"
#endif

namespace frostlume {
namespace {

// The number must fill the whole text: "12x" stops at the x and is refused, and so are "+5", a
// leading space and a number too large for 64 bits. A minus sign passes, so the caller checks the
// range. A false return may still have written value.
bool ParseWhole(const std::string& text, std::int64_t& value) {
  if (text.empty())
    return false;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end;
}

}  // namespace

std::optional<LocalDateTime> ParseLocalDateTime(const std::string& text) {
  // Exactly YYYY-MM-DDTHH:MM:SS: every field its digits, no sign and no space ("10:-1:00").
  constexpr std::string_view kForm = "dddd-dd-ddTdd:dd:dd";
  // With the length fixed at 19, the indexing below and the offsets given to field stay inside the
  // text.
  if (text.size() != kForm.size())
    return std::nullopt;
  for (std::size_t i = 0; i < kForm.size(); ++i) {
    const bool digit = text[i] >= '0' && text[i] <= '9';
    if (kForm[i] == 'd' ? !digit : text[i] != kForm[i])
      return std::nullopt;
  }
  // Needs no checks of its own, since the loop above has proved these positions to be digits: in
  // "2024-12-24T18:00:00", field(5, 2) gives 1 * 10 + 2 = 12.
  const auto field = [&text](std::size_t at, std::size_t length) {
    int value = 0;
    for (std::size_t i = at; i < at + length; ++i)
      value = value * 10 + (text[i] - '0');
    return value;
  };
  const int year = field(0, 4), month = field(5, 2), day = field(8, 2);
  const int hour = field(11, 2), minute = field(14, 2), second = field(17, 2);
  // The range tests stand before the round trip in the condition, so the conversion sees only
  // months 1 to 12 and times within the day. A second of 60 is refused, and so is the year 0000.
  LocalDateTime moment{year, month, day, hour, minute, second, 0};
  // A date that does not exist (31 April, 29 February of a common year) comes back different.
  if (month < 1 || month > 12 || day < 1 || hour > 23 || minute > 59 || second > 59 ||
      FromDateValue(ToDateValue(moment)).day != day || year < 1) {
    return std::nullopt;
  }
  return moment;
}

namespace {

// One option of the command: its name, whether a value follows it, and what it does with the
// value; an error text for a value it cannot take, empty otherwise.
struct RenderOption {
  std::string_view name;
  std::string_view missing;  // the error when its value is missing; empty: it takes none
  // A plain function pointer, so the lambdas in the table must capture nothing; what they change
  // is reached through options.
  std::string (*apply)(RenderOptions& options, const std::string& value);
  bool takes_value() const { return !missing.empty(); }
};

// A choice among named values: the value's index in names, or an error text naming them.
template <std::size_t N>
std::string Choose(std::string_view option, const std::string& value,
                   const std::array<std::string_view, N>& names, std::size_t& chosen) {
  // The match is exact, case included. Without one, chosen keeps the value the caller gave it.
  for (std::size_t i = 0; i < N; ++i) {
    if (value == names[i]) {
      chosen = i;
      return {};
    }
  }
  std::string list;
  // The separator depends on the position: none before the first name, " or " before the last, a
  // comma between, as in "christmas, newyear or julian".
  for (std::size_t i = 0; i < N; ++i)
    list += std::string(i == 0 ? "" : i + 1 == N ? " or " : ", ") + std::string(names[i]);
  return std::string(option) + ": '" + value + "' is not " + list;
}

// The order matters: --countdown turns the index into one of the three flags of CountdownChecks.
constexpr std::array<std::string_view, 3> kCountdownNames = {"christmas", "newyear", "julian"};
// The index picks the entry of kSpeedIntervalMs, so both lists must keep the same order and
// length.
constexpr std::array<std::string_view, 4> kSpeedNames = {"slow", "normal", "fast", "quickly"};

constexpr RenderOption kRenderOptions[] = {
    {"--render", "--render needs a tick number",
     [](RenderOptions& o, const std::string& text) -> std::string {
       if (!ParseWhole(text, o.tick) || o.tick < 0)
         return "--render: '" + text + "' is not a tick number (0 or more)";
       // The limit itself is allowed: 10000000 passes and 10000001 is refused.
       if (o.tick > kMaxRenderTick) {
         return "--render: tick " + text + " is past the last one a render goes to, " +
                std::to_string(kMaxRenderTick);
       }
       return {};
     }},
    {"--output", "--output needs a file name",
     [](RenderOptions& o, const std::string& text) -> std::string {
       // "--output=" does carry a value, an empty one, so the parser's test for a missing value
       // lets it through to here.
       if (text.empty())
         return "--output needs a file name";
       o.output = text;
       return {};
     }},
    {"--now", "--now needs a date and time, YYYY-MM-DDTHH:MM:SS",
     [](RenderOptions& o, const std::string& text) -> std::string {
       o.now = ParseLocalDateTime(text);
       return o.now ? std::string()
                    : "--now: '" + text + "' is not a date and time " + "YYYY-MM-DDTHH:MM:SS";
     }},
    {"--no-snow", "",
     [](RenderOptions& o, const std::string&) -> std::string {
       o.snow = false;
       return {};
     }},
    {"--no-countdown", "",
     [](RenderOptions& o, const std::string&) -> std::string {
       o.countdown_show = false;
       return {};
     }},
    {"--countdown", "--countdown needs christmas, newyear or julian",
     [](RenderOptions& o, const std::string& text) -> std::string {
       std::size_t target = 0;
       std::string error = Choose("--countdown", text, kCountdownNames, target);
       // Exactly one flag is set, replacing an earlier choice. After a bad name target is still 0,
       // but the error ends the parsing, so that choice is not rendered.
       o.countdown = CountdownChecks{target == 0, target == 1, target == 2};
       return error;
     }},
    {"--speed", "--speed needs slow, normal, fast or quickly",
     [](RenderOptions& o, const std::string& text) -> std::string {
       std::size_t speed = 0;
       std::string error = Choose("--speed", text, kSpeedNames, speed);
       o.tick_interval_ms = kSpeedIntervalMs[speed];
       return error;
     }},
    {"--sky-clock", "",
     [](RenderOptions& o, const std::string&) -> std::string {
       o.sky_clock = true;
       return {};
     }},
    {"--latitude", "--latitude needs degrees north, -90 to 90",
     [](RenderOptions& o, const std::string& text) -> std::string {
       o.latitude = ParseDegrees(text, 90.0);
       return o.latitude ? std::string()
                         : "--latitude: '" + text + "' is not degrees north, -90 to 90";
     }},
    {"--longitude", "--longitude needs degrees east, -180 to 180",
     [](RenderOptions& o, const std::string& text) -> std::string {
       o.longitude = ParseDegrees(text, 180.0);
       return o.longitude ? std::string()
                          : "--longitude: '" + text + "' is not degrees east, -180 to 180";
     }},
};

}  // namespace

bool IsRenderOption(std::string_view argument) {
  // Without an '=' find gives npos, and substr then keeps the whole argument.
  argument = argument.substr(0, argument.find('='));
  if (argument == "--render")
    return true;
  for (const RenderOption& option : kRenderOptions) {
    if (option.name == argument)
      return true;
  }
  return false;
}

// Stops at the first bad argument. Options may come in any order and a repeated one overwrites the
// earlier value, so the rules between options are checked only after the loop.
ParsedRenderOptions ParseRenderOptions(const std::vector<std::string>& arguments) {
  ParsedRenderOptions parsed;
  // Kept apart from options.tick, whose default of 0 is itself a valid tick and cannot show
  // whether --render was given.
  bool have_tick = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    // "--name=value" or "--name value".
    std::string name = arguments[i];
    std::optional<std::string> value;
    // Splits at the first '=' only, so "--output=a=b.png" names the file "a=b.png". An argument
    // that does not begin with "--" stays whole.
    if (const auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
    }
    const RenderOption* option = nullptr;
    for (const RenderOption& candidate : kRenderOptions) {
      // An option without a value does not match when one is attached, so "--no-snow=1" is
      // reported as an unknown argument.
      if (candidate.name == name && (candidate.takes_value() || !value))
        option = &candidate;
    }
    if (option == nullptr) {
      parsed.error = "unknown argument '" + arguments[i] + "'";
      return parsed;
    }
    if (option->takes_value() && !value) {
      if (i + 1 >= arguments.size()) {
        parsed.error = std::string(option->missing);
        return parsed;
      }
      // The next argument is taken whatever it begins with, which lets "--longitude -70.5" work;
      // the increment keeps the loop from reading it again as an option.
      value = arguments[++i];
    }
    parsed.error = option->apply(parsed.options, value.value_or(""));
    if (!parsed.error.empty())
      return parsed;
    have_tick = have_tick || option->name == "--render";
  }
  if (!have_tick)
    parsed.error = "--render needs a tick number";
  else if (parsed.options.output.empty())
    parsed.error = "--output FILE.png is missing";
  else if (parsed.options.latitude.has_value() != parsed.options.longitude.has_value())
    parsed.error = "--latitude and --longitude go together";
  else if (parsed.options.latitude && !parsed.options.sky_clock)
    parsed.error = "--latitude and --longitude place the sun of --sky-clock, which is missing";
  return parsed;
}

Bitmap RenderSurface(const RenderOptions& options, const RenderProgress& progress) {
  // The real clock is read once at most; later times are counted from this moment.
  const LocalDateTime start = options.now ? *options.now : LocalClockNow();
  // Virtual time: the clock runs on with the ticks, so a render is the same on every run.
  std::int64_t elapsed_ms = 0;
  // Captures elapsed_ms by reference, so each call gives the time of the current tick: at tick 100
  // and 30 ms a tick, the start plus 3 seconds.
  const Clock clock = [&] { return FromDateValue(ToDateValue(start) + elapsed_ms); };
  const TickChecks checks{options.snow, options.countdown_show, options.countdown};

  std::optional<SkyClock> sky;
  if (options.sky_clock) {
    std::optional<GeoPoint> given;
    // Stays empty unless both coordinates are there, and ChoosePlace then has the zone's name to
    // go by.
    if (options.latitude && options.longitude)
      given = GeoPoint{*options.latitude, *options.longitude};
    sky.emplace(SkyPlace{ChoosePlace(given, LocalZoneName()).point});
  }

  OfflineHost host;
  Ornament ornament;
  ornament.CreateAndStart(host, start);
  // The ticks before the one written change the state alone: nothing sees their pixels.
  for (std::int64_t k = 0; k <= options.tick; ++k) {
    // Set before the sky clock and VirtualTick read the time. The loop includes the last tick, so
    // --render 0 still runs one.
    elapsed_ms = k * options.tick_interval_ms;
    std::optional<std::int32_t> clock_tick;
    if (sky) {
      const LocalDateTime now = clock();
      // The offset is asked for at each tick's own time, because a long render can cross a change
      // of daylight saving time.
      clock_tick = sky->CycleTickAt(now, UtcOffsetMinutesAt(now));
    }
    // The comparison with options.tick is true on the last pass only, the one whose pixels are
    // kept.
    ornament.VirtualTick(host, checks, clock, k, options.tick_interval_ms, k == options.tick,
                         clock_tick);
    if (progress && k < options.tick && k % kProgressEveryTicks == 0)
      progress(k, options.tick);
  }
  // Returned by value, since the ornament that holds the surface ends with this function.
  return *ornament.surface().window_buffer();
}

std::vector<std::uint8_t> ToStraightRgba(ConstBitmapView surface) {
  std::vector<std::uint8_t> rgba;
  // The cast comes first so that the product is computed in size_t rather than int.
  rgba.reserve(static_cast<std::size_t>(surface.width()) * surface.height() * 4);
  for (int y = 0; y < surface.height(); ++y) {
    const std::uint8_t* pixel = surface.row(y).data();
    for (int x = 0; x < surface.width(); ++x, pixel += 4) {
      const unsigned a = pixel[kAlpha];
      const auto straight = [a](unsigned c) -> std::uint8_t {
        // A fully transparent pixel has no colour to recover, and the division below would be by
        // zero.
        if (a == 0)
          return 0;
        // Adding a / 2 rounds to the nearest: c = 64 with a = 128 gives (16320 + 64) / 128 = 128.
        // A colour above its alpha would pass 255, as c = 120 with a = 100 gives 306, and is
        // capped.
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

int RunRenderCommand(const std::vector<std::string>& arguments) {
  const ParsedRenderOptions parsed = ParseRenderOptions(arguments);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "frostlume: %s\n", parsed.error.c_str());
    return 2;
  }
  // A long render says how far it is, on a terminal only, a few times a second.
  RenderProgress progress;
  bool progress_shown = false;
  if (StandardErrorIsTerminal()) {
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
  // Ends the progress line, which has no newline of its own, so that a later error starts on a
  // fresh line.
  if (progress_shown)
    std::fputs("\n", stderr);
  // PNG stores colours not multiplied by alpha, hence the conversion before encoding.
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
