/*
 * Tests the command-line renderer and the argument parsing it shares a program with, from the
 * inside and from the outside. Some tests call the parsers, the alpha conversion, the file writer
 * and the renderer directly; others start the built program through RunProgram and judge it by its
 * exit code and by the files it leaves. Those runs expect 0 for success, 2 for arguments the
 * program does not accept and 1 when accepted arguments cannot be carried out. Tests that write
 * files work in a folder of their own under the system's temporary directory, emptied before use
 * and removed at the end.
 */
#include "app/render_command.h"

#include "app/desktop_arguments.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#include <sys/wait.h>
#endif

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "pictures/picture_codec.h"
#include "tools/embed_pictures/picture_reader.h"

namespace frostlume {
namespace {

namespace fs = std::filesystem;

TEST(RenderOptions, ParsesEveryOption) {
  // Both ways to give a value appear here: as the next argument, and after an equals sign as in
  // --speed=quickly.
  const ParsedRenderOptions parsed = ParseRenderOptions(
      {"--render", "4500", "--output", "x.png", "--now", "2026-12-24T18:30:05", "--no-snow",
       "--no-countdown", "--countdown", "julian", "--speed=quickly"});
  ASSERT_EQ(parsed.error, "");
  const RenderOptions& o = parsed.options;
  EXPECT_EQ(o.tick, 4500);
  EXPECT_EQ(o.output, "x.png");
  // Has to stop the test when empty, since the next checks dereference the optional.
  ASSERT_TRUE(o.now.has_value());
  EXPECT_EQ(o.now->day, 24);
  EXPECT_EQ(o.now->minute, 30);
  EXPECT_FALSE(o.snow);
  EXPECT_FALSE(o.countdown_show);
  // Naming one countdown selects it alone: julian goes on and christmas goes off.
  EXPECT_TRUE(o.countdown.julian);
  EXPECT_FALSE(o.countdown.christmas);
  EXPECT_EQ(o.tick_interval_ms, 10);
}

TEST(RenderOptions, BadArgumentsAreNamed) {
  struct Case {
    std::vector<std::string> arguments;
    const char* error;
  };
  // Each row breaks one rule. 30 February has the right form but is no day of the calendar. The
  // last three dates have the full 19 characters, but a sign or a blank stands where a digit
  // belongs, which a lenient number parser would let through.
  const Case cases[] = {
      {{"--render", "12x", "--output", "a.png"},
       "--render: '12x' is not a tick number (0 or more)"},
      {{"--render", "-1", "--output", "a.png"}, "--render: '-1' is not a tick number (0 or more)"},
      {{"--render"}, "--render needs a tick number"},
      {{"--render", "3"}, "--output FILE.png is missing"},
      {{"--render", "3", "--output", "a.png", "--speed", "warp"},
       "--speed: 'warp' is not slow, normal, fast or quickly"},
      {{"--render", "3", "--output", "a.png", "--countdown", "easter"},
       "--countdown: 'easter' is not christmas, newyear or julian"},
      {{"--render", "3", "--output", "a.png", "--now", "2026-02-30T10:00:00"},
       "--now: '2026-02-30T10:00:00' is not a date and time YYYY-MM-DDTHH:MM:SS"},
      {{"--render", "3", "--output", "a.png", "--now", "2024-12-24T10:-1:00"},
       "--now: '2024-12-24T10:-1:00' is not a date and time YYYY-MM-DDTHH:MM:SS"},
      {{"--render", "3", "--output", "a.png", "--now", "2024-12-24T10: 1:00"},
       "--now: '2024-12-24T10: 1:00' is not a date and time YYYY-MM-DDTHH:MM:SS"},
      {{"--render", "3", "--output", "a.png", "--now", "+024-12-24T10:01:00"},
       "--now: '+024-12-24T10:01:00' is not a date and time YYYY-MM-DDTHH:MM:SS"},
      {{"--render", "3", "--output", "a.png", "--frobnicate"}, "unknown argument '--frobnicate'"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseRenderOptions(c.arguments).error, c.error);
  }
}

TEST(RenderOutput, StraightAlphaUndoesThePremultiply) {
  Bitmap surface(3, 1);
  // Three pixels in B, G, R, A order: opaque, fully transparent and half transparent. The expected
  // values are in R, G, B, A order. At alpha 128, blue 64 becomes 64 * 255 / 128 = 127.5, rounded
  // to 128, and green 32 becomes 63.75, rounded to 64. The pixel of alpha 0 has to come out as
  // zeros, with no division by its alpha.
  const std::uint8_t pixels[] = {10, 20, 30, 255, 0, 0, 0, 0, 64, 32, 0, 128};
  std::memcpy(surface.data(), pixels, sizeof pixels);
  EXPECT_EQ(ToStraightRgba(surface.view()),
            (std::vector<std::uint8_t>{30, 20, 10, 255, 0, 0, 0, 0, 0, 64, 128, 128}));
}

TEST(RenderOutput, AFailedWriteLeavesNoFileBehind) {
  const fs::path dir = fs::temp_directory_path() / "frostlume-write-test";
  // Leftovers of an interrupted run would upset the count of entries below.
  fs::remove_all(dir);
  fs::create_directories(dir);
  EXPECT_EQ(WriteRenderedFile((dir / "ok.png").string(), {1, 2, 3}), "");
  EXPECT_EQ(fs::file_size(dir / "ok.png"), 3u);
  // The writer reports a missing parent folder and does not create it; a new folder would also
  // show in the count.
  EXPECT_NE(WriteRenderedFile((dir / "missing" / "x.png").string(), {1}), "");
  // A folder in the way of the rename: the temporary file must be cleaned up.
  fs::create_directories(dir / "taken.png" / "inside");
  // A file cannot be renamed over a folder that has something in it, so the write fails only at
  // its last step, when the temporary file already exists.
  EXPECT_NE(WriteRenderedFile((dir / "taken.png").string(), {1}), "");
  int entries = 0;
  // The iterator does not descend, so the folder "inside" is not counted: ok.png and taken.png
  // make two.
  for (const auto& entry : fs::directory_iterator(dir)) {
    (void)entry;
    ++entries;
  }
  EXPECT_EQ(entries, 2) << "only ok.png and the folder remain";
  fs::remove_all(dir);
}

#ifdef _WIN32
constexpr const char* kNullDevice = "NUL";
#else
constexpr const char* kNullDevice = "/dev/null";
#endif

// The program itself, as a user runs it.
int RunProgram(const std::string& arguments) {
  // The line goes through the command interpreter, so the arguments may carry redirections of
  // their own, as the callers' "> file" does.
  const std::string command = std::string(FROSTLUME_BINARY) + " " + arguments + " 2>" + kNullDevice;
  const int status = std::system(command.c_str());
#ifdef _WIN32
  return status;  // the command interpreter gives the program's exit code as it is
#else
  // std::system gives a wait status here, not the exit code: on Linux an exit with 2 arrives as
  // 512. A command that did not exit normally gives -1, which no exit code can equal.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
}

TEST(RenderCommand, ExitCodesAndOutput) {
  const fs::path dir = fs::temp_directory_path() / "frostlume-render-test";
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string out = (dir / "frame.png").string();
  EXPECT_EQ(RunProgram("--render 3 --output " + out + " --now 2026-12-15T12:00:00"), 0);
  // Read and closed at once: Windows removes no file that is still open.
  const std::vector<std::uint8_t> png = [&] {
    std::ifstream in(out, std::ios::binary);
    return std::vector<std::uint8_t>{std::istreambuf_iterator<char>(in), {}};
  }();
  const DecodedPicture decoded = DecodeAlphaPicture(png);
  ASSERT_TRUE(decoded.ok()) << decoded.error;
  EXPECT_EQ(decoded.pixels.width(), 430);
  EXPECT_EQ(decoded.pixels.height(), 297);
  // A point inside the ornament is opaque and the corner is clear, so transparency survives the
  // way into the file.
  EXPECT_EQ(decoded.pixels.pixel(200, 100)[kAlpha], 255);
  EXPECT_EQ(decoded.pixels.pixel(0, 0)[kAlpha], 0);

  // Exit code 2 covers both a missing --output and a malformed value; a well-formed path that
  // cannot be written gives 1.
  EXPECT_EQ(RunProgram("--render 3"), 2);
  EXPECT_EQ(RunProgram("--render three --output " + out), 2);
  EXPECT_EQ(RunProgram("--render 3 --output " + (dir / "no" / "such" / "x.png").string()), 1);
  EXPECT_FALSE(fs::exists(dir / "no"));
  EXPECT_EQ(RunProgram(std::string("--help >") + kNullDevice), 0);
  EXPECT_EQ(RunProgram(std::string("--version >") + kNullDevice), 0);
  fs::remove_all(dir);
}

#ifdef _WIN32
TEST(RenderCommand, WritesToStandardOutputAsBinary) {
  const fs::path dir = fs::temp_directory_path() / "frostlume-render-stdout";
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path captured = dir / "stdout.png";
  const fs::path written = dir / "file.png";
  const std::string render = "--render 2 --now 2026-12-15T12:00:00 --output ";
  ASSERT_EQ(RunProgram(render + "- > " + captured.string()), 0);
  // The same tick and the same --now give the same picture, so the two files can be compared byte
  // for byte.
  ASSERT_EQ(RunProgram(render + written.string()), 0);
  const auto read = [](const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>{std::istreambuf_iterator<char>(in), {}};
  };
  // A text-mode stream would have turned each byte 10 into 13, 10 and broken the file.
  EXPECT_EQ(read(captured), read(written));
  // Two empty files would also be equal, so the bytes must decode as well.
  EXPECT_TRUE(DecodeAlphaPicture(read(captured)).ok());
  fs::remove_all(dir);
}
#else
TEST(RenderCommand, WritesIntoWhatIsNotARegularFileAndKeepsLinks) {
  const fs::path dir = fs::temp_directory_path() / "frostlume-render-targets";
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string render = "--render 2 --now 2026-12-15T12:00:00 --output ";
  const auto is_png = [](const std::vector<std::uint8_t>& bytes) {
    return DecodeAlphaPicture(bytes).ok();
  };
  const auto read = [](const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>{std::istreambuf_iterator<char>(in), {}};
  };

  // Standard output, as "-" and as /dev/stdout.
  for (const std::string target : {"-", "/dev/stdout"}) {
    SCOPED_TRACE(target);
    const fs::path captured = dir / "stdout.png";
    // The shell empties the captured file before each run, so the second target cannot pass on the
    // first one's output.
    EXPECT_EQ(RunProgram(render + target + " > " + captured.string()), 0);
    EXPECT_TRUE(is_png(read(captured)));
  }

  // A device: written into, and still a device.
  EXPECT_EQ(RunProgram(render + "/dev/null"), 0);
  // Writing a temporary file and renaming it over the target would have replaced the device with a
  // regular file.
  EXPECT_TRUE(fs::is_character_file("/dev/null"));

  // A named pipe, read at its other end.
  const fs::path fifo = dir / "pipe.png";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::vector<std::uint8_t> through_pipe;
  // Opening a pipe blocks until its other end is opened too, and RunProgram returns only when the
  // program has ended, so the reading needs a thread that is already under way.
  std::thread reader([&] { through_pipe = read(fifo); });
  EXPECT_EQ(RunProgram(render + fifo.string()), 0);
  // The reader finishes when the program closes its end; only after the join may through_pipe be
  // looked at.
  reader.join();
  EXPECT_TRUE(is_png(through_pipe));
  EXPECT_TRUE(fs::is_fifo(fifo));

  // A link to a file: the file is written and the link kept.
  fs::create_directories(dir / "real");
  const fs::path link = dir / "link.png";
  // The relative target is resolved from the link's own folder, not from the working directory. It
  // does not exist yet, so the program has to create the file through the link.
  fs::create_symlink("real/frame.png", link);
  EXPECT_EQ(RunProgram(render + link.string()), 0);
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_TRUE(is_png(read(dir / "real" / "frame.png")));

  // Past the last tick a render goes to.
  EXPECT_EQ(RunProgram("--render 10000001 --output " + (dir / "far.png").string()), 2);
  // The tick is refused as an argument, so no file is begun.
  EXPECT_FALSE(fs::exists(dir / "far.png"));
  fs::remove_all(dir);
}
#endif

TEST(RenderOptions, AreKnownByName) {
  for (const char* option : {"--render", "--output", "--now", "--now=2026-12-15T12:00:00",
                             "--no-snow", "--no-countdown", "--countdown", "--speed=fast"}) {
    EXPECT_TRUE(IsRenderOption(option)) << option;
  }
  for (const char* option : {"add", "-display", "--display", "--help", "--snow", "-speed", ""})
    EXPECT_FALSE(IsRenderOption(option)) << option;
}

TEST(DesktopArguments, OnlyAddAndQtsDesktopOptionsAreTaken) {
  struct Case {
    std::vector<std::string> arguments;
    std::string first_argument;
    std::vector<std::string> for_qt;
    bool refused;
  };
  // Qt's options are passed on together with their values, and "add" is found after them as well.
  // Refused are another spelling of "add", a second "add", a render option without --render, and
  // an option whose value is missing.
  const Case cases[] = {
      {{}, "", {}, false},
      {{"add"}, "add", {}, false},
      {{"-display", ":1", "add"}, "add", {"-display", ":1"}, false},
      {{"--platform", "xcb", "-session", "1a2b"},
       "",
       {"--platform", "xcb", "-session", "1a2b"},
       false},
      {{"Add"}, "", {}, true},
      {{"add", "add"}, "", {}, true},
      {{"--bogus"}, "", {}, true},
      {{"--now", "2026-12-15T12:00:00"}, "", {}, true},
      {{"-display"}, "", {}, true},
  };
  for (const Case& c : cases) {
    const DesktopArguments parsed = ParseDesktopArguments(c.arguments);
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    EXPECT_EQ(!parsed.error.empty(), c.refused) << parsed.error;
    // After a refusal only the error counts; the other fields are not compared.
    if (!c.refused) {
      EXPECT_EQ(parsed.first_argument, c.first_argument);
      EXPECT_EQ(parsed.for_qt, c.for_qt);
    }
  }
  // The two values are also handed out by themselves, whether the option has one dash or two.
  const DesktopArguments both = ParseDesktopArguments({"-display", ":5", "--platform", "xcb"});
  EXPECT_EQ(both.display, ":5");
  EXPECT_EQ(both.platform, "xcb");
}

#ifndef _WIN32
// The Windows program says so in a message box instead: see the end-to-end tests.
TEST(DesktopArguments, TheProgramRefusesWhatItCannotUseWithItsOwnLine) {
#ifndef FROSTLUME_BINARY_HAS_DESKTOP
  GTEST_SKIP() << "the program is built without the desktop window, which reads these";
#endif
  // No display is needed to tell: these end before Qt would start.
  EXPECT_EQ(RunProgram("--bogus"), 2);
  EXPECT_EQ(RunProgram("--now 2026-12-15T12:00:00"), 2);
  EXPECT_EQ(RunProgram("--speed fast"), 2);
  // These two are well formed, so they pass the parser and fail later, when the platform or
  // display cannot be used: 1 instead of 2.
  EXPECT_EQ(RunProgram("-platform nosuch"), 1);
  EXPECT_EQ(RunProgram("-display :9876"), 1);
}
#endif

TEST(RenderCommand, FramesRepeatAndFollowTheSpeed) {
  RenderOptions options;
  options.tick = 40;
  // A fixed time keeps the badge from following the real clock between the renders.
  options.now = LocalDateTime{2026, 12, 15, 12, 0, 0, 0};
  EXPECT_EQ(RenderSurface(options), RenderSurface(options)) << "virtual time: the same every run";
  RenderOptions quick = options;
  // Forty ticks of 10 ms span 400 ms, two of the snow's 200 ms periods; another interval makes the
  // same forty ticks span a different time.
  quick.tick_interval_ms = 10;
  EXPECT_NE(RenderSurface(options), RenderSurface(quick))
      << "the snow count drifts per 200 ms, so speed changes the snow";
  // The counterpart: with snow and badge off the interval must have no effect, which shows that it
  // reaches the picture through those two alone.
  RenderOptions bare = options;
  bare.snow = false;
  bare.countdown_show = false;
  RenderOptions bare_quick = bare;
  bare_quick.tick_interval_ms = 10;
  EXPECT_EQ(RenderSurface(bare), RenderSurface(bare_quick))
      << "without snow and badge a tick is the same at any speed";
}

}  // namespace
}  // namespace frostlume
