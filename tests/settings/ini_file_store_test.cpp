// The INI settings file on disk.
#include "settings/desktop/ini_file_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "tests/settings/file_test_support.h"

namespace frostlume {
namespace {
namespace fs = std::filesystem;
using testing::kReadOnlyFolder;
using testing::ReadTextFile;
using testing::RunWithoutPrivileges;
using testing::TempDir;
using testing::WriteTextFile;

// Tests that lay out files by hand spell this path again, so a change here has to be made there
// too.
fs::path IniPath(const fs::path& config) {
  return config / "Frostlume" / "Frostlume.ini";
}

TEST(IniFileStore, ValuesReadBackAsWrittenAcrossSessions) {
  // The two int32 limits and a negative number catch a value that is narrowed or loses its sign on
  // its way through text.
  const std::vector<std::pair<std::string, std::int32_t>> values = {
      {"OnTop", 1},
      {"TrVal", 9},
      {"Top", std::numeric_limits<std::int32_t>::min()},
      {"Left", std::numeric_limits<std::int32_t>::max()},
      {"iSpeed", -500},
  };
  TempDir config;  // the Frostlume folder does not exist yet
  {
    // The block ends this store's life before the second one is built, so the values checked below
    // must come from the file and not from memory.
    IniFileStore store(IniPath(config.path()));
    ASSERT_TRUE(store.Open());
    for (const auto& [name, value] : values) {
      ASSERT_TRUE(store.WriteInt32(name, value));
    }
    ASSERT_TRUE(store.Close());
  }
  IniFileStore store(IniPath(config.path()));
  ASSERT_TRUE(store.Open());
  for (const auto& [name, value] : values) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(store.Exists(name));
    const ReadResult read = store.ReadInt32(name);
    EXPECT_EQ(read.status, ReadStatus::kOk);
    EXPECT_EQ(read.value, value);
  }
  EXPECT_FALSE(store.Exists("isSnowOn"));
  EXPECT_FALSE(store.Exists("ontop")) << "names are case-sensitive";
  EXPECT_TRUE(store.Close());
}

TEST(IniFileStore, OnlyA32BitIntegerReadsAsOne) {
  struct Case {
    const char* line;
    ReadStatus status;
    std::int32_t value;
  };
  // The limits are tried from both sides: 2147483647 is the largest value that fits and reads as
  // itself, while 2147483648, one more, must be refused and not wrapped or clamped. Spaces around
  // the number and a plus sign are accepted; text after the digits, as in 12abc, is not.
  const Case cases[] = {
      {"TrVal=7", ReadStatus::kOk, 7},
      {"TrVal=-2147483648", ReadStatus::kOk, std::numeric_limits<std::int32_t>::min()},
      {"TrVal=2147483647", ReadStatus::kOk, std::numeric_limits<std::int32_t>::max()},
      {"TrVal = 12 ", ReadStatus::kOk, 12},
      {"TrVal=+3", ReadStatus::kOk, 3},
      {"TrVal=abc", ReadStatus::kWrongType, 0},
      {"TrVal=99999999999", ReadStatus::kWrongType, 0},
      {"TrVal=2147483648", ReadStatus::kWrongType, 0},
      {"TrVal=-2147483649", ReadStatus::kWrongType, 0},
      {"TrVal=1.5", ReadStatus::kWrongType, 0},
      {"TrVal=0x10", ReadStatus::kWrongType, 0},
      {"TrVal=12abc", ReadStatus::kWrongType, 0},
      {"TrVal=", ReadStatus::kWrongType, 0},
      {"TrVal=1, 2", ReadStatus::kWrongType, 0},  // a list, to QSettings
      {"TrVal=@ByteArray(5)", ReadStatus::kWrongType, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    TempDir config;
    fs::create_directories(config.path() / "Frostlume");
    WriteTextFile(config.path() / "Frostlume" / "Frostlume.ini",
                  std::string("[General]\n") + c.line + "\n");
    IniFileStore store(IniPath(config.path()));
    ASSERT_TRUE(store.Open());
    // Presence and type are separate answers: even "TrVal=" exists, and the read is what reports
    // the wrong type.
    ASSERT_TRUE(store.Exists("TrVal"));
    const ReadResult read = store.ReadInt32("TrVal");
    EXPECT_EQ(read.status, c.status);
    // The value that comes with a failed read is deliberately left unchecked, so callers have to
    // look at the status first.
    if (c.status == ReadStatus::kOk) {
      EXPECT_EQ(read.value, c.value);
    }
    EXPECT_TRUE(store.Close());
  }
}

TEST(IniFileStore, AMalformedFileGivesWhatCanBeReadAndASaveReplacesIt) {
  TempDir config;
  const fs::path file = config.path() / "Frostlume" / "Frostlume.ini";
  fs::create_directories(file.parent_path());
  // The header lacks its closing bracket, yet the value below it must still read as 3. The escape
  // \x01 ends before the g, which is no hex digit, so the last line starts with one control byte.
  WriteTextFile(file, "[General\nTrVal=3\n\x01garbage\n");
  {
    IniFileStore store(IniPath(config.path()));
    ASSERT_TRUE(store.Open());
    const ReadResult read = store.ReadInt32("TrVal");
    EXPECT_EQ(read.status, ReadStatus::kOk);
    EXPECT_EQ(read.value, 3);
    ASSERT_TRUE(store.WriteInt32("OnTop", 0));
    EXPECT_TRUE(store.Close());
  }
  IniFileStore store(IniPath(config.path()));
  ASSERT_TRUE(store.Open());
  EXPECT_EQ(store.ReadInt32("OnTop").value, 0);
  EXPECT_EQ(store.ReadInt32("OnTop").status, ReadStatus::kOk);
  EXPECT_TRUE(store.Close());
}

// Each case arranges a config folder, then a process that permissions bind opens the store,
// writes one value and closes; the result must say whether the value reached the file.
TEST(IniFileStore, AWriteThatCannotReachTheFileIsReported) {
  struct Case {
    const char* what;
    // A plain function pointer, so the lambdas below can capture nothing and get the folder as
    // their argument.
    void (*arrange)(const fs::path& config);
    bool kept;
  };
  // The control case shows that the child can save at all; without it, a child that fails for some
  // unrelated reason would satisfy all the other cases.
  const Case cases[] = {
      {"a config folder anyone may write (control)",
       [](const fs::path& config) { fs::permissions(config, fs::perms::all); }, true},
      {"a read-only config folder",
       [](const fs::path& config) { fs::permissions(config, kReadOnlyFolder); }, false},
      {"a read-only settings folder holding a writable file",
       [](const fs::path& config) {
         const fs::path file = config / "Frostlume" / "Frostlume.ini";
         fs::create_directories(file.parent_path());
         WriteTextFile(file, "[General]\nTrVal=3\n");
         // Taking the three execute bits from 0777 leaves 0666: anyone may write the file itself,
         // but its folder accepts no new or renamed file. The save must then report failure.
         fs::permissions(file, fs::perms::all & ~fs::perms::owner_exec & ~fs::perms::group_exec &
                                   ~fs::perms::others_exec);
         // This comes last, because a test run by an ordinary user could no longer create the file
         // once the folder is read-only.
         fs::permissions(file.parent_path(), kReadOnlyFolder);
       },
       false},
      {"a read-only settings folder holding a malformed writable file",
       [](const fs::path& config) {
         const fs::path file = config / "Frostlume" / "Frostlume.ini";
         fs::create_directories(file.parent_path());
         WriteTextFile(file, "[General\nTrVal=3\n");
         fs::permissions(file, fs::perms::all & ~fs::perms::owner_exec & ~fs::perms::group_exec &
                                   ~fs::perms::others_exec);
         fs::permissions(file.parent_path(), kReadOnlyFolder);
       },
       false},
      {"a file where the settings folder belongs",
       [](const fs::path& config) {
         // Opening the config folder to everyone leaves the file in the folder's place as the one
         // obstacle.
         fs::permissions(config, fs::perms::all);
         WriteTextFile(config / "Frostlume", "not a folder\n");
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const fs::path config = dir.path() / "config";
    fs::create_directories(config);
    c.arrange(config);
    const fs::path path = IniPath(config);
    // The store lives in the child process, so the parent learns just this one result and what is
    // on disk. The chain stops at the first step that fails, so it does not matter whether the
    // open, the write or the close reports the loss.
    const bool kept = RunWithoutPrivileges([&] {
      IniFileStore store(path);
      return store.Open() && store.WriteInt32("OnTop", 0) && store.Close();
    });
    EXPECT_EQ(kept, c.kept);
    const std::string text = ReadTextFile(config / "Frostlume" / "Frostlume.ini");
    // The report is compared with the disk in both directions. A file that is missing or cannot be
    // reached reads as empty text, which counts as not kept.
    EXPECT_EQ(text.find("OnTop=0") != std::string::npos, c.kept) << text;
  }
}

TEST(IniFileStore, AFileThatCannotBeReadDoesNotOpen) {
  TempDir config;
  const fs::path file = config.path() / "Frostlume" / "Frostlume.ini";
  fs::create_directories(file.parent_path());
  WriteTextFile(file, "[General]\nTrVal=3\n");
  fs::permissions(file, fs::perms::none);
  const fs::path path = IniPath(config.path());
  EXPECT_TRUE(RunWithoutPrivileges([&] {
    IniFileStore store(path);
    // The child returns true for a refused open, because RunWithoutPrivileges also gives false
    // when the child did not run, and that must not pass for a refusal.
    return !store.Open();
  }));
}

TEST(IniFileStore, WhatIsNotASettingsFileIsNamedWithItsCause) {
  TempDir config;
  const fs::path file = IniPath(config.path());
  fs::create_directories(file.parent_path());
  struct Case {
    const char* what;
    void (*arrange)(const fs::path& file);
    bool opens;
    const char* cause;
  };
  // A plain open of a pipe without a writer would block, and /dev/zero never ends, so a store that
  // read them like ordinary files would hang here. The large file is 10 bytes of header plus
  // 1048576 semicolons, just over the limit. The /dev/null case must stay last, since the checks
  // after the loop look at the link it leaves.
  const Case cases[] = {
      {"a named pipe", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }, false,
       "it is a named pipe"},
      {"a link to a device", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }, false,
       "it is a character device"},
      {"a file past 1 MiB",
       [](const fs::path& f) { WriteTextFile(f, "[General]\n" + std::string(1 << 20, ';')); },
       false, "it is larger than 1024 KiB"},
      {"a link to /dev/null", [](const fs::path& f) { fs::create_symlink("/dev/null", f); }, true,
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // All cases share one path. This removes a link itself and not its target, and does nothing in
    // the first round, when no file is there yet.
    fs::remove(file);
    c.arrange(file);
    IniFileStore store(file);
    EXPECT_EQ(store.Open(), c.opens);
    if (c.cause == nullptr) {
      EXPECT_EQ(store.Problem(), "");
    } else {
      EXPECT_EQ(store.Problem(), file.string() + " is not read, and is left as it is: " + c.cause);
    }
    EXPECT_FALSE(store.Exists("Left"));
    if (c.opens) {
      ASSERT_TRUE(store.WriteInt32("Left", 5));
      EXPECT_TRUE(store.Close());
    }
  }
  // The last case: the link is kept, and /dev/null took the values and stayed what it is.
  EXPECT_TRUE(fs::is_symlink(file));
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

TEST(IniFileStore, ASaveKeepsWhatIsNotOurs) {
  TempDir config;
  const fs::path file = IniPath(config.path());
  fs::create_directories(file.parent_path());
  WriteTextFile(file,
                "; a comment\nLeft=1\nOther=x\n[General]\nLeft=2\n[Mine]\nkeep=1\n"
                "Left=9\n");
  IniFileStore store(file);
  ASSERT_TRUE(store.Open());
  // Left=1 stands before any header and still belongs with [General], so Left=2 is the later of
  // two lines for one name. The Left=9 under [Mine] is a different value.
  EXPECT_EQ(store.ReadInt32("Left").value, 2) << "the last line of a name counts";
  ASSERT_TRUE(store.WriteInt32("OnTop", 1));
  ASSERT_TRUE(store.WriteInt32("Left", 7));
  ASSERT_TRUE(store.Close());
  // Both old Left lines give way to a single Left=7. The written values follow the [General]
  // header in the order they were written, ahead of the lines that were kept, and [Mine] is
  // unchanged.
  EXPECT_EQ(ReadTextFile(file),
            "[General]\nOnTop=1\nLeft=7\n; a comment\nOther=x\n[Mine]\nkeep=1\nLeft=9\n");
  // A session that writes nothing leaves the file as it is.
  const auto written = fs::last_write_time(file);
  // The same store object opens again after its close. Comparing the time stamp also catches a
  // rewrite with identical bytes, which a comparison of the text would miss.
  ASSERT_TRUE(store.Open());
  EXPECT_TRUE(store.Close());
  EXPECT_EQ(fs::last_write_time(file), written);
}

// A file that could not be read may hold the user's own values and sections: neither a start nor
// a save that follows it changes one byte of it. Each case runs as an unprivileged user who owns
// the folder, as permissions bind no one who runs as root.
TEST(IniFileStore, WhatCouldNotBeReadIsNeverReplaced) {
  struct Case {
    const char* what;
    std::string text;
    mode_t mode;
  };
  // Mode 0200 lets the owner write but not read, so permissions alone would not stop a save from
  // overwriting text the store never saw.
  const Case cases[] = {
      {"11 MB of the user's values and a section of their own",
       "[General]\nTrVal=3\nLeft=40\n[Mine]\n" + std::string(11'000'000, 'x') + "\n", 0600},
      {"a file its owner may not read", "[General]\nTrVal=3\n", 0200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir config;
    const fs::path file = IniPath(config.path());
    fs::create_directories(file.parent_path());
    WriteTextFile(file, c.text);
    ASSERT_EQ(::chmod(file.c_str(), c.mode), 0);
    // Run by root, the files would belong to root and the child could not replace them anyway,
    // which would prove nothing. Giving them to 65534, the user the child becomes, leaves the
    // store's own refusal as what protects them. An ordinary user already owns them.
    if (::geteuid() == 0) {
      for (const fs::path& owned : {config.path(), file.parent_path(), file})
        ASSERT_EQ(::chown(owned.c_str(), 65534, 65534), 0);
    }
    EXPECT_TRUE(RunWithoutPrivileges([&] {
      IniFileStore start(file);
      if (start.Open() || start.Exists("TrVal"))
        return false;
      // The save at close opens the store again, as a session of its own.
      IniFileStore close(file);
      // After the refused open, the write must fail too, and the problem text must tell the user
      // that the file was left alone.
      return !close.Open() && close.Problem().find("is left as it is") != std::string::npos &&
             !close.WriteInt32("TrVal", 5);
    }));
    // Without read permission restored, an ordinary user would get empty text below and the
    // comparison would fail.
    ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
    EXPECT_EQ(ReadTextFile(file), c.text);
  }
}

// Comments, lines that are no value and the NUL bytes a crash can leave are the file's, not the
// program's: a save keeps them where they were, and a header after NUL bytes is still a header.
TEST(IniFileStore, ASaveKeepsCommentsAndOddLines) {
  TempDir config;
  const fs::path file = IniPath(config.path());
  fs::create_directories(file.parent_path());
  // The explicit length of 2 is needed: built from the literal alone, the string would end at the
  // first NUL and be empty.
  const std::string nul_header = std::string("\0\0", 2) + "[Mine]";
  WriteTextFile(file, "[General]\n; the user's note\n# another\nTrVal=3\nnot a value\n\n" +
                          nul_header + "\nTrVal=9\n");
  IniFileStore store(file);
  ASSERT_TRUE(store.Open());
  // Were the header after the NUL bytes missed, TrVal=9 would count as the last TrVal of [General]
  // and this would read 9.
  EXPECT_EQ(store.ReadInt32("TrVal").value, 3)
      << "the section after the NUL bytes is not [General]";
  ASSERT_TRUE(store.WriteInt32("TrVal", 4));
  ASSERT_TRUE(store.Close());
  // TrVal=4 goes directly below its header and the old TrVal=3 line disappears, while the notes,
  // the odd line, the blank line and the NUL bytes keep their order.
  EXPECT_EQ(ReadTextFile(file),
            "[General]\nTrVal=4\n; the user's note\n# another\nnot a value\n\n" + nul_header +
                "\nTrVal=9\n");
}

}  // namespace
}  // namespace frostlume
