// The XDG autostart entry on disk, and that its Exec line starts the program it names.
#include "settings/desktop/autostart_entry.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/settings/file_test_support.h"

// POSIX leaves this declaration to the program. Spawn passes it on so that a child process gets
// the test's own environment.
extern char** environ;

namespace frostlume {
namespace {
namespace fs = std::filesystem;
using testing::kReadOnlyFolder;
using testing::ReadTextFile;
using testing::ReadTextLines;
using testing::RunWithoutPrivileges;
using testing::ScopedEnvironment;
using testing::TempDir;
using testing::WriteTextFile;

// The keys of the entry's [Desktop Entry] group; no value when the file is not a single such
// group of "Key=value" lines or repeats a key.
std::optional<std::map<std::string, std::string>> ReadEntry(const fs::path& file) {
  std::map<std::string, std::string> keys;
  bool first = true;
  for (const std::string& line : ReadTextLines(file)) {
    // The group header must be the very first line, so a comment or an empty line above it already
    // makes the entry unreadable here.
    if (first) {
      if (line != "[Desktop Entry]") {
        return std::nullopt;
      }
      first = false;
      continue;
    }
    const std::size_t equals = line.find('=');
    // The test for a missing '=' comes first and also catches an empty line, so front() is not
    // reached on an empty string. The second test refuses a further group header even when its
    // name holds an '='.
    if (equals == std::string::npos || line.front() == '[') {
      return std::nullopt;
    }
    // The line is split at its first '=', so a value may hold more of them, as the Exec line of
    // kAwkwardFolder does. emplace leaves the map alone and reports false when the key is already
    // there.
    if (!keys.emplace(line.substr(0, equals), line.substr(equals + 1)).second) {
      return std::nullopt;
    }
  }
  // An empty file, or one that cannot be read, gives no lines, so the header was never met.
  if (first) {
    return std::nullopt;
  }
  return keys;
}

// Reads an Exec value as the Desktop Entry Specification says: first the string value's escapes
// (\s \n \t \r \\) are undone, then the command line is split into arguments, where an argument
// in double quotes may hold any character and a backslash inside them escapes only the four
// characters ", `, $ and backslash, and then %% becomes %. No value for anything those rules
// call invalid: an open quote, another escape, a reserved character outside quotes, a field code.
std::optional<std::vector<std::string>> ParseExec(std::string_view value) {
  // The two layers of escaping are undone in separate passes, outermost first. For /opt/$HOME the
  // file holds \\$HOME: this pass turns the two backslashes into one, and the pass over quoted
  // arguments turns \$ into $. Undoing both at once would misread sequences such as four
  // backslashes.
  std::string line;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] != '\\') {
      line += value[i];
      continue;
    }
    // Steps onto the character the backslash escapes. A backslash that ends the value escapes
    // nothing and makes it invalid.
    if (++i == value.size()) {
      return std::nullopt;
    }
    switch (value[i]) {
      case 's':
        line += ' ';
        break;
      case 'n':
        line += '\n';
        break;
      case 't':
        line += '\t';
        break;
      case 'r':
        line += '\r';
        break;
      case '\\':
        line += '\\';
        break;
      default:
        return std::nullopt;
    }
  }

  // The characters an unquoted argument may not hold. The percent sign is not among them, because
  // it is legal outside quotes and is judged later, when field codes are expanded.
  const std::string_view reserved = " \t\n\"'\\><~|&;$*?#()`";
  std::vector<std::string> arguments;
  std::size_t i = 0;
  while (i < line.size()) {
    // Only a space separates arguments, and a run of them counts as one separator. A tab outside
    // quotes falls through to the reserved characters and is refused.
    if (line[i] == ' ') {
      ++i;
      continue;
    }
    std::string argument;
    if (line[i] == '"') {
      // The loop has no end condition of its own, so the two ways out stay apart: the closing
      // quote breaks, while reaching the end of the line means the quote was left open.
      for (++i;; ++i) {
        if (i == line.size()) {
          return std::nullopt;
        }
        if (line[i] == '"') {
          break;
        }
        // After the step, i stands on the escaped character, which is appended below without being
        // looked at again. That is how an escaped quote gets into the argument instead of closing
        // it.
        if (line[i] == '\\') {
          if (++i == line.size()) {
            return std::nullopt;
          }
          if (std::string_view("\"`$\\").find(line[i]) == std::string_view::npos) {
            return std::nullopt;
          }
        }
        argument += line[i];
      }
      // Moves past the closing quote. A space or the end of the line must follow, so "a"b is
      // refused rather than joined into one argument.
      ++i;
      if (i < line.size() && line[i] != ' ') {
        return std::nullopt;
      }
    } else {
      // A quote in the middle of a bare word, as in a"b", is reserved and so refused. Quoting has
      // to cover the whole argument.
      for (; i < line.size() && line[i] != ' '; ++i) {
        if (reserved.find(line[i]) != std::string_view::npos) {
          return std::nullopt;
        }
        argument += line[i];
      }
    }
    std::string expanded;
    // Percent signs are handled after unquoting, on each argument by itself: 100%% becomes 100%,
    // while %f or a single % at the end gives no value. Skipping the first of the pair leaves the
    // second to be appended.
    for (std::size_t k = 0; k < argument.size(); ++k) {
      if (argument[k] == '%') {
        if (k + 1 == argument.size() || argument[k + 1] != '%') {
          return std::nullopt;
        }
        ++k;
      }
      expanded += argument[k];
    }
    // Reached for an empty quoted argument too, so "" counts as an argument of its own.
    arguments.push_back(expanded);
  }
  return arguments;
}

// A folder name with every character that means something to a shell or to the quoting rules,
// and one that adds field codes.
const std::string kAwkwardFolder =
    "a \"quoted\" $HOME `tick` back\\slash 'single' ;&|<>~*?#()=[x] tab\there new\nline "
    "\xe2\x9d\x84";
// Here %f and 100%% are literal parts of the folder's name. Its Exec line therefore has to carry
// %%f and 100%%%%, or a reader would see a field code and lose a percent sign.
const std::string kAwkwardFolderWithPercent = kAwkwardFolder + " %f 100%%";

TEST(AutostartEntryPath, FollowsTheXdgBaseDirectoryRules) {
  struct Case {
    std::optional<std::string> xdg_config_home;
    std::optional<std::string> home;
    fs::path expected;
  };
  // An empty or relative XDG_CONFIG_HOME counts as unset and falls back to .config under HOME.
  // With no absolute folder from either variable the path is empty.
  const Case cases[] = {
      {"/x/cfg", "/home/u", "/x/cfg/autostart/frostlume.desktop"},
      {std::nullopt, "/home/u", "/home/u/.config/autostart/frostlume.desktop"},
      {"", "/home/u", "/home/u/.config/autostart/frostlume.desktop"},
      {"relative/cfg", "/home/u", "/home/u/.config/autostart/frostlume.desktop"},
      {"/x/cfg", std::nullopt, "/x/cfg/autostart/frostlume.desktop"},
      {std::nullopt, std::nullopt, ""},
      {std::nullopt, "relative/home", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xdg_config_home.value_or("(unset)") + ", HOME " + c.home.value_or("(unset)"));
    // Both variables are set or unset in each round, so the values of the machine running the test
    // cannot leak in. They are put back at the end of the round.
    ScopedEnvironment config("XDG_CONFIG_HOME", c.xdg_config_home);
    ScopedEnvironment home("HOME", c.home);
    EXPECT_EQ(AutostartEntryPath(), c.expected);
    // An entry built without a path must settle on the same file as the free function.
    EXPECT_EQ(XdgAutostartEntry().file(), c.expected);
  }
}

TEST(XdgAutostartEntry, IsWrittenReplacedAndRemoved) {
  TempDir config;
  const fs::path folder = config.path() / "autostart";
  XdgAutostartEntry entry(folder / "frostlume.desktop");

  EXPECT_TRUE(entry.CanRead()) << "a missing folder holds no entry";
  EXPECT_FALSE(entry.Exists());
  EXPECT_TRUE(entry.Remove()) << "removing a missing entry is no failure";

  ASSERT_TRUE(entry.Write("/usr/games/frostlume"));
  EXPECT_TRUE(entry.CanRead());
  EXPECT_TRUE(entry.Exists());
  const auto keys = ReadEntry(entry.file());
  // Stops the test here when the file is malformed, since the lines below dereference the result.
  // The message shows the file's whole text.
  ASSERT_TRUE(keys.has_value()) << ReadTextFile(entry.file());
  EXPECT_EQ(keys->at("Type"), "Application");
  EXPECT_EQ(keys->at("Name"), "Frostlume");
  EXPECT_EQ(keys->at("Exec"), "\"/usr/games/frostlume\"");
  EXPECT_EQ(keys->at("X-GNOME-Autostart-enabled"), "true");
  // The mode must be exactly 0644: the session reads the file, and nobody but the owner may change
  // what it starts. The mask leaves only the nine permission bits to compare.
  EXPECT_EQ(fs::status(entry.file()).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                fs::perms::others_read);

  ASSERT_TRUE(entry.Write("/opt/Frostlume/frostlume"));
  EXPECT_EQ(ReadEntry(entry.file())->at("Exec"), "\"/opt/Frostlume/frostlume\"");
  // Nothing is left beside the entry: no temporary file a session could trip over.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);

  EXPECT_TRUE(entry.Remove());
  EXPECT_FALSE(entry.Exists());
  EXPECT_FALSE(fs::exists(entry.file()));
  EXPECT_TRUE(entry.Remove());
}

// A removal clears what a write cut short left beside the entry, as a write would, and leaves the
// user's own files there.
TEST(XdgAutostartEntry, RemovalClearsLeftoversOfEndedWritesAndNothingElse) {
  TempDir config;
  const fs::path folder = config.path() / "autostart";
  XdgAutostartEntry entry(folder / "frostlume.desktop");
  ASSERT_TRUE(entry.Write("/usr/games/frostlume"));
  // Both names begin with .frostlume.desktop. and differ only in what follows, so a removal that
  // went by this common start alone would delete the user's backup as well.
  const fs::path leftover = folder / ".frostlume.desktop.frostlume-99999999-Ab12Cd";
  const fs::path backup = folder / ".frostlume.desktop.backup";
  WriteTextFile(leftover, "[Desktop Entry]\nExec=half");
  WriteTextFile(backup, "[Desktop Entry]\nExec=mine\n");

  EXPECT_TRUE(entry.Remove());
  EXPECT_FALSE(fs::exists(entry.file()));
  EXPECT_FALSE(fs::exists(leftover));
  // Comparing the text also proves that the file is still there, because ReadTextFile gives an
  // empty string for a missing one.
  EXPECT_EQ(ReadTextFile(backup), "[Desktop Entry]\nExec=mine\n");
}

TEST(DesktopEntryExec, QuotesAndEscapesTheProgramPath) {
  struct Case {
    std::string path;
    std::string exec;
  };
  // The expected values are raw strings, written just as they stand in the file. A quote, $ or
  // backtick shows two backslashes, since the one that quotes it is itself escaped as part of the
  // string value. A backslash in the path becomes four for the same reason. A newline or tab needs
  // only the string escape \n or \t.
  const Case cases[] = {
      {"/usr/bin/frostlume", R"("/usr/bin/frostlume")"},
      {"/opt/my apps/frostlume", R"("/opt/my apps/frostlume")"},
      {"/opt/it's/frostlume", R"("/opt/it's/frostlume")"},
      {"/opt/\"q\"/frostlume", R"("/opt/\\"q\\"/frostlume")"},
      {"/opt/$HOME/frostlume", R"("/opt/\\$HOME/frostlume")"},
      {"/opt/`id`/frostlume", R"("/opt/\\`id\\`/frostlume")"},
      {"/opt/back\\slash/frostlume", R"("/opt/back\\\\slash/frostlume")"},
      // GLib would look for a program named with the %% still in it: sh starts it instead.
      {"/opt/100%/frostlume", R"(/bin/sh -c "exec \\"\\$0\\"" "/opt/100%%/frostlume")"},
      {"/opt/%f/frostlume", R"(/bin/sh -c "exec \\"\\$0\\"" "/opt/%%f/frostlume")"},
      {"/opt/new\nline/frostlume", R"("/opt/new\nline/frostlume")"},
      {"/opt/tab\there/frostlume", R"("/opt/tab\there/frostlume")"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DesktopEntryExec(c.path), c.exec) << c.path;
  }
}

TEST(XdgAutostartEntry, ExecReadsBackAsTheOneArgumentPath) {
  // A path ending in a backslash would escape the closing quote if it were not doubled. The path
  // of doubled backslashes, $$, %%% and quotes checks that neighbouring special characters are
  // escaped one by one.
  const std::string paths[] = {
      "/usr/bin/frostlume",
      "/home/anna/My Programs/frostlume",
      "/opt/" + kAwkwardFolderWithPercent + "/frostlume",
      "/opt/trailing backslash\\",
      "/opt/\\\\two\\\\/$$/%%%/\"\"/frostlume",
      "/opt/carriage\rreturn/frostlume",
  };
  // One entry is rewritten for path after path, so a value left over from the round before would
  // show up as a mismatch.
  TempDir config;
  XdgAutostartEntry entry(config.path() / "autostart" / "frostlume.desktop");
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    ASSERT_TRUE(entry.Write(path));
    const auto keys = ReadEntry(entry.file());
    ASSERT_TRUE(keys.has_value()) << ReadTextFile(entry.file());
    // A path with a % is started through sh, which gets it as the argument after the script and so
    // sees it as $0. The path never becomes part of the script's text, and quoting $0 keeps the
    // shell from splitting it.
    const std::vector<std::string> expected =
        path.find('%') == std::string::npos
            ? std::vector<std::string>{path}
            : std::vector<std::string>{"/bin/sh", "-c", "exec \"$0\"", path};
    EXPECT_EQ(ParseExec(keys->at("Exec")), expected);
  }
}

TEST(XdgAutostartEntry, RefusesAPathNoEntryCanHoldAndKeepsTheOldEntry) {
  // Refused are an empty path, relative paths, the control characters 0x01 and 0x7f, and bytes
  // that are not valid UTF-8: a lone Latin-1 byte, an overlong form, an encoded surrogate and a
  // sequence cut short. The literal with \x01 is split because the b after it would otherwise be
  // read as another hex digit.
  const std::string refused[] = {
      "",
      "frostlume",
      "./frostlume",
      std::string("/opt/a\x01") + "b/frostlume",
      "/opt/del\x7f/frostlume",
      "/opt/latin1-\xe9/frostlume",
      "/opt/overlong-\xc0\xaf/frostlume",
      "/opt/surrogate-\xed\xa0\x80/frostlume",
      "/opt/cut-\xe2\x9d",
  };
  TempDir config;
  XdgAutostartEntry entry(config.path() / "autostart" / "frostlume.desktop");
  ASSERT_TRUE(entry.Write("/usr/bin/frostlume"));
  for (const std::string& path : refused) {
    SCOPED_TRACE(path);
    EXPECT_EQ(DesktopEntryExec(path), std::nullopt);
    EXPECT_FALSE(entry.Write(path));
    // A refused path must leave the entry untouched, not empty or half written, so the first
    // program is still the one named after every attempt.
    EXPECT_EQ(ReadEntry(entry.file())->at("Exec"), "\"/usr/bin/frostlume\"");
  }
}

// Makes `folder`/run me.sh, a script that writes the path it was started by into `marker`.
fs::path MakeProgram(const fs::path& folder, const fs::path& marker) {
  fs::create_directories(folder);
  // The space in the name makes sure that the last part of the path needs quoting too, whatever
  // the folder is called.
  const fs::path program = folder / "run me.sh";
  // The marker's path stands in single quotes inside the script, so it must not hold a single
  // quote itself. The callers keep it directly in the temporary folder, outside the awkwardly
  // named one.
  WriteTextFile(program, "#!/bin/sh\nprintf '%s' \"$0\" > '" + marker.string() + "'\n");
  // A script needs the read permission besides the execute one, because the interpreter opens the
  // file itself.
  fs::permissions(program, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
  return program;
}

// Runs `arguments` directly, with no shell in between; its exit status.
int Spawn(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) {
    // The pointers borrow the strings' own memory, so `arguments` has to stay unchanged until the
    // spawn is done. The cast is needed because the argv parameter is not declared with const
    // characters.
    argv.push_back(const_cast<char*>(argument.c_str()));
  }
  argv.push_back(nullptr);
  pid_t child = 0;
  // Returns an error number instead of setting errno, so anything but 0 means that no child was
  // started.
  if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
    return -1;
  }
  int status = 0;
  // A child ended by a signal has no exit status and also gives -1, a value WEXITSTATUS cannot
  // yield.
  if (waitpid(child, &status, 0) < 0 || !WIFEXITED(status)) {
    return -1;
  }
  return WEXITSTATUS(status);
}

TEST(XdgAutostartEntry, ExecStartsTheProgramItNamesAndNothingElse) {
  TempDir dir;
  const fs::path marker = dir.path() / "started";
  const fs::path program = MakeProgram(dir.path() / kAwkwardFolderWithPercent, marker);
  XdgAutostartEntry entry(dir.path() / "autostart" / "frostlume.desktop");
  ASSERT_TRUE(entry.Write(program.string()));

  const auto arguments = ParseExec(ReadEntry(entry.file())->at("Exec"));
  ASSERT_TRUE(arguments.has_value());
  // Spawn waits for the child, and the sh in front replaces itself with the program through exec,
  // so the marker is complete when this returns.
  EXPECT_EQ(Spawn(*arguments), 0);
  // The script recorded its $0. Had any step expanded $HOME, run `tick` or split the name at a
  // space, the text would differ from the path.
  EXPECT_EQ(ReadTextFile(marker), program.string());
}

// GLib reads the entry as GNOME and other GLib-based sessions do; where its launcher is
// installed, the entry must start the program through it too, also from a folder whose name
// holds a % (GLib looks for the Exec line's program before it turns %% into %).
TEST(XdgAutostartEntry, GlibLaunchesTheEntry) {
  if (!fs::exists("/usr/bin/gio")) {
    GTEST_SKIP() << "no gio (GLib) on this machine";
  }
  TempDir dir;
  const fs::path marker = dir.path() / "started";
  // The two names cover both forms of the Exec line: the program named directly, and the one
  // started through sh because of the percent signs.
  for (const std::string& folder : {kAwkwardFolder, kAwkwardFolderWithPercent}) {
    SCOPED_TRACE(folder);
    const fs::path program = MakeProgram(dir.path() / folder, marker);
    XdgAutostartEntry entry(dir.path() / "autostart" / "frostlume.desktop");
    ASSERT_TRUE(entry.Write(program.string()));
    // Clears the marker of the round before, so that what is read below can only come from this
    // launch.
    fs::remove(marker);

    ASSERT_EQ(Spawn({"/usr/bin/gio", "launch", entry.file().string()}), 0);
    // gio returns once the program is spawned, not when it ends.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Waits for the full text rather than for the file to appear, since the marker exists, still
    // empty, before the script has written to it. A launch that never happens ends the loop at the
    // deadline, and the check below then fails with both texts.
    while (ReadTextFile(marker) != program.string() &&
           std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(ReadTextFile(marker), program.string());
  }
}

// Once the program is gone (uninstalled, or a build folder removed), a session skips the entry
// instead of failing on it at every login: its TryExec names the program, and GLib's launcher,
// as GNOME's session reads entries, refuses an entry whose TryExec is missing.
TEST(XdgAutostartEntry, AnEntryWhoseProgramIsGoneIsSkipped) {
  TempDir dir;
  const fs::path marker = dir.path() / "started";
  const fs::path program = MakeProgram(dir.path() / "build", marker);
  XdgAutostartEntry entry(dir.path() / "autostart" / "frostlume.desktop");
  ASSERT_TRUE(entry.Write(program.string()));
  EXPECT_EQ(ReadEntry(entry.file())->at("TryExec"), program.string());
  if (!fs::exists("/usr/bin/gio")) {
    GTEST_SKIP() << "no gio (GLib) on this machine";
  }
  fs::remove(program);
  EXPECT_NE(Spawn({"/usr/bin/gio", "launch", entry.file().string()}), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(fs::exists(marker));
}

TEST(XdgAutostartEntry, AnUnreadableFolderLeavesThePresenceUnknown) {
  struct Case {
    fs::perms folder;
    bool can_read;
  };
  // The ordinary 0755 folder is the control: it shows that the other case fails because of the
  // permissions and not because of the change of user.
  const Case cases[] = {
      {fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
           fs::perms::others_read | fs::perms::others_exec,
       true},
      {fs::perms::none, false},
  };
  for (const Case& c : cases) {
    TempDir config;
    const fs::path file = config.path() / "autostart" / "frostlume.desktop";
    // The entry is written while the folder is still open, so it is really there in both cases. In
    // the closed folder Exists must say false although the file exists, and CanRead tells that
    // this answer is not to be relied on.
    XdgAutostartEntry(file).Write("/usr/bin/frostlume");
    fs::permissions(file.parent_path(), c.folder);
    // A failed expectation inside the child would be lost with it, so the body folds both checks
    // into the one bool that comes back.
    EXPECT_TRUE(RunWithoutPrivileges([&] {
      XdgAutostartEntry entry(file);
      return entry.CanRead() == c.can_read && entry.Exists() == c.can_read;
    })) << "can read: "
        << c.can_read;
  }
}

TEST(XdgAutostartEntry, AFolderThatCannotBeWrittenFailsTheWriteAndTheRemoval) {
  struct Case {
    const char* what;
    fs::perms config;
    bool entry_before;
    fs::perms autostart;
    bool can_write;
  };
  // The folders that may be written are open to everyone, because under root the writing child is
  // another user and does not own them.
  const Case cases[] = {
      {"anyone may write (control)", fs::perms::all, true, fs::perms::all, true},
      {"read-only config folder, no autostart folder", kReadOnlyFolder, false, kReadOnlyFolder,
       false},
      {"read-only autostart folder", fs::perms::all, true, kReadOnlyFolder, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const fs::path config = dir.path() / "config";
    const fs::path file = config / "autostart" / "frostlume.desktop";
    fs::create_directories(config);
    if (c.entry_before) {
      ASSERT_TRUE(XdgAutostartEntry(file).Write("/old/frostlume"));
      // Locked only after the old entry is in place, since an ordinary user could not create it in
      // a read-only folder.
      fs::permissions(file.parent_path(), c.autostart);
    }
    fs::permissions(config, c.config);
    EXPECT_EQ(RunWithoutPrivileges([&] { return XdgAutostartEntry(file).Write("/new/frostlume"); }),
              c.can_write);
    if (c.entry_before) {
      EXPECT_EQ(ReadEntry(file)->at("Exec"),
                c.can_write ? "\"/new/frostlume\"" : "\"/old/frostlume\"");
      // Deleting a file takes write permission on its folder, not on the file, so the read-only
      // folder has to make the removal fail and the entry stay.
      EXPECT_EQ(RunWithoutPrivileges([&] { return XdgAutostartEntry(file).Remove(); }),
                c.can_write);
      EXPECT_EQ(fs::exists(file), !c.can_write);
    }
  }
}

TEST(XdgAutostartEntry, AFileInPlaceOfTheFolderHoldsNoEntryAndTakesNone) {
  TempDir config;
  WriteTextFile(config.path() / "autostart", "not a folder\n");
  XdgAutostartEntry entry(config.path() / "autostart" / "frostlume.desktop");
  // With a plain file where the folder belongs, the answer is certain: there can be no entry. That
  // differs from a folder closed by permissions, where the presence is unknown.
  EXPECT_TRUE(entry.CanRead());
  EXPECT_FALSE(entry.Exists());
  EXPECT_TRUE(entry.Remove());
  // Unlike a missing folder, which the write creates, the file in its place is an obstacle that
  // the write must report.
  EXPECT_FALSE(entry.Write("/usr/bin/frostlume"));
}

}  // namespace
}  // namespace frostlume
