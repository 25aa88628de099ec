// Reading and writing small files with odd things in their place.
#include "settings/posix/whole_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "tests/settings/file_test_support.h"

namespace frostlume {
namespace {
namespace fs = std::filesystem;
using testing::ReadTextFile;
using testing::TempDir;
using testing::WriteTextFile;

// A Unix socket bound at path, for as long as the object lives.
class BoundSocket {
 public:
  explicit BoundSocket(const fs::path& path) : fd_(::socket(AF_UNIX, SOCK_STREAM, 0)) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The copy adds no terminator; the zero-filled address and the one byte held back give it. A
    // path longer than the field would be cut short.
    path.string().copy(address.sun_path, sizeof address.sun_path - 1);
    EXPECT_EQ(::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  }
  // Closing the descriptor does not unlink the name, so the socket's entry stays in the folder.
  ~BoundSocket() { ::close(fd_); }

 private:
  int fd_;
};

TEST(WholeFile, ReadsOnlyARegularFileOfASaneSize) {
  TempDir dir;
  const fs::path regular = dir.path() / "regular";
  WriteTextFile(regular, "hello\n");
  const fs::path large = dir.path() / "large";
  // Past the limit of 1024 bytes that the reads below pass.
  WriteTextFile(large, std::string(2000, 'x'));
  const fs::path fifo = dir.path() / "fifo";
  // Nobody opens the other end: a plain blocking open for reading would wait here for a writer,
  // and the test would hang instead of failing.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const fs::path link_to_null = dir.path() / "null";
  fs::create_symlink("/dev/null", link_to_null);
  const fs::path dangling = dir.path() / "dangling";
  fs::create_symlink(dir.path() / "nowhere", dangling);
  // Held in a named variable so that the socket stays bound during the loop, and declared after
  // dir so that it is closed before dir is destroyed.
  const BoundSocket socket(dir.path() / "socket");

  struct Case {
    const char* what;
    fs::path path;
    FileRead::Status status;
  };
  const Case cases[] = {
      {"a regular file", regular, FileRead::Status::kRead},
      {"no file", dir.path() / "absent", FileRead::Status::kAbsent},
      {"a link to nothing", dangling, FileRead::Status::kAbsent},
      {"a file past the limit", large, FileRead::Status::kTooLarge},
      {"a named pipe without a writer", fifo, FileRead::Status::kNotRegular},
      {"a socket", dir.path() / "socket", FileRead::Status::kNotRegular},
      {"a folder", dir.path(), FileRead::Status::kNotRegular},
      {"a device", "/dev/zero", FileRead::Status::kNotRegular},
      {"a link to /dev/null", link_to_null, FileRead::Status::kDiscarding},
  };
  for (const Case& c : cases) {
    const FileRead read = ReadSmallFile(c.path, 1024);
    EXPECT_EQ(read.status, c.status) << c.what << ": " << read.cause;
    // A refusal must say why; for an absent or discarding path the cause is left unchecked.
    if (c.status == FileRead::Status::kNotRegular || c.status == FileRead::Status::kTooLarge) {
      EXPECT_FALSE(read.cause.empty()) << c.what;
    }
  }
  EXPECT_EQ(ReadSmallFile(regular, 1024).text, "hello\n");
  EXPECT_EQ(ReadSmallFile(fifo, 1024).cause, "it is a named pipe");
}

TEST(WholeFile, WritesTheRegularFileAtTheEndOfItsLinksAndKeepsTheLinks) {
  TempDir dir;
  const fs::path target = dir.path() / "real" / "settings.ini";
  fs::create_directories(target.parent_path());
  WriteTextFile(target, "old\n");
  // Mode 0600 differs from the 0666 passed to the write, so permissions taken from the argument
  // instead of the old file would show.
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
  const fs::path link = dir.path() / "link.ini";
  // The system resolves the relative text against the folder that holds the link, not the working
  // folder.
  fs::create_symlink("real/settings.ini", link);  // relative, as people make them
  const fs::path link_to_link = dir.path() / "link2.ini";
  fs::create_symlink(link, link_to_link);

  EXPECT_EQ(WriteWholeFile(link_to_link, "new\n", 0666).status, FileWrite::Status::kWritten);
  // A rename onto the name that was passed would put a regular file in place of the link. The new
  // text must land at the end of the chain: link2.ini, link.ini, real/settings.ini.
  EXPECT_TRUE(fs::is_symlink(link_to_link));
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(ReadTextFile(target), "new\n");
  EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_read | fs::perms::owner_write)
      << "the file keeps its permissions";

  // A link to a file not made yet makes it.
  const fs::path dangling = dir.path() / "later.ini";
  // The folder "real" exists by now, so just the last part of the link's target is missing.
  fs::create_symlink("real/later.ini", dangling);
  EXPECT_EQ(WriteWholeFile(dangling, "made\n", 0666).status, FileWrite::Status::kWritten);
  EXPECT_TRUE(fs::is_symlink(dangling));
  EXPECT_EQ(ReadTextFile(dir.path() / "real" / "later.ini"), "made\n");
}

TEST(WholeFile, NeverReplacesWhatIsNotARegularFile) {
  TempDir dir;
  const fs::path fifo = dir.path() / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const fs::path link_to_fifo = dir.path() / "to-fifo";
  fs::create_symlink(fifo, link_to_fifo);
  const fs::path link_to_null = dir.path() / "to-null";
  fs::create_symlink("/dev/null", link_to_null);
  const fs::path folder = dir.path() / "folder";
  fs::create_directories(folder);

  EXPECT_EQ(WriteWholeFile(fifo, "x", 0666).status, FileWrite::Status::kNotRegular);
  // The kind is judged at the end of the link: a pipe is refused, while /dev/null gets a status of
  // its own, since text sent there is dropped.
  EXPECT_EQ(WriteWholeFile(link_to_fifo, "x", 0666).status, FileWrite::Status::kNotRegular);
  EXPECT_EQ(WriteWholeFile(folder, "x", 0666).status, FileWrite::Status::kNotRegular);
  EXPECT_EQ(WriteWholeFile(link_to_null, "x", 0666).status, FileWrite::Status::kDiscarded);
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_TRUE(fs::is_symlink(link_to_fifo));
  EXPECT_TRUE(fs::is_symlink(link_to_null));
  // Matters when the tests run as root, who could replace the device by a rename.
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  EXPECT_TRUE(fs::is_directory(folder));
  // The four are fifo, to-fifo, to-null and folder. The iterator leaves out "." and ".." but lists
  // hidden names, so a leftover temporary file beginning with a dot would be counted.
  int entries = 0;
  for (const auto& entry : fs::directory_iterator(dir.path())) {
    (void)entry;
    ++entries;
  }
  EXPECT_EQ(entries, 4) << "no temporary file left behind";
}

TEST(WholeFile, AHardLinkedFileStaysSharedByItsNames) {
  TempDir dir;
  const fs::path first = dir.path() / "first";
  WriteTextFile(first, "a longer old text\n");
  const fs::path second = dir.path() / "second";
  fs::create_hard_link(first, second);
  // The old text has 18 bytes and the new one 4, so an overwrite without a cut would leave
  // "new\nnger old text\n". A rename would instead give first a new file, leaving second with the
  // old text and a link count of 1.
  EXPECT_EQ(WriteWholeFile(first, "new\n", 0666).status, FileWrite::Status::kWritten);
  EXPECT_EQ(ReadTextFile(second), "new\n");
  EXPECT_EQ(fs::hard_link_count(first), 2u);
}

// Beside the file lie the temporary files of writers that ended, of one that still runs, and
// files of the user's own whose names look alike: only the first go.
TEST(WholeFile, OnlyTheTemporaryFilesOfEndedWritersGo) {
  TempDir dir;
  // The parent is a process other than this one that is still there, so its file must be spared
  // although this process did not make it.
  const std::string running = std::to_string(::getppid());
  // A process id no process has (beyond the kernel's largest).
  const std::string ended = "99999999";
  for (const char* file : {"frostlume.desktop", "frame.png"}) {
    SCOPED_TRACE(file);
    const fs::path target = dir.path() / file;
    // For frame.png this is ".frame.png.", so the two rounds can share one folder without touching
    // each other's files.
    const std::string hidden = std::string(".") + file + ".";
    const std::string ours_ended = hidden + "frostlume-" + ended + "-AbC123";
    const std::string ours_running = hidden + "frostlume-" + running + "-Qw3rTy";
    // Near misses of the form used for ours_ended: some lack the "frostlume-" mark, others have no
    // process id, a leading zero, no ending, five characters in place of six, or more text after
    // them.
    const std::string users[] = {
        hidden + "backup",
        hidden + "orig01",
        hidden + ended + ".orig",
        hidden + "4000000.v2",
        hidden + "bak",
        hidden + "1.keep",
        hidden + "Xy7Q2z",
        hidden + ended + ".AbC123",
        hidden + "frostlume-" + ended,
        hidden + "frostlume-" + ended + "-AbC12",
        hidden + "frostlume-0" + ended + "-AbC123",
        hidden + "frostlume-" + ended + "-AbC123.orig",
        hidden + "frostlume--AbC123",
    };
    WriteTextFile(dir.path() / ours_ended, "half");
    WriteTextFile(dir.path() / ours_running, "half");
    for (const std::string& name : users)
      WriteTextFile(dir.path() / name, "the user's");

    // There is no separate call to clean up: writing the target is what removes the leftovers
    // beside it.
    EXPECT_EQ(WriteWholeFile(target, "whole\n", 0644).status, FileWrite::Status::kWritten);
    EXPECT_EQ(ReadTextFile(target), "whole\n");
    EXPECT_FALSE(fs::exists(dir.path() / ours_ended));
    EXPECT_TRUE(fs::exists(dir.path() / ours_running)) << "its writer still runs";
    for (const std::string& name : users)
      EXPECT_EQ(ReadTextFile(dir.path() / name), "the user's") << name;
  }
}

TEST(WholeFile, TemporaryFilesAreKnownByTheirExactForm) {
  // Names are judged by their text alone; this test makes no file.
  const fs::path target = "/somewhere/Frostlume.ini";
  struct Case {
    const char* name;
    std::optional<long> writer;
  };
  // In the first name, the dot, the target's name and ".frostlume-" are followed by the id 4242, a
  // dash and six letters or digits. An id has one spelling: no sign, no leading zero, not 0, which
  // kill takes as the caller's own process group. Twenty nines overflow a 64-bit long and must
  // give no id, not a clamped one.
  const Case cases[] = {
      {".Frostlume.ini.frostlume-4242-aB3dE9", 4242},
      {".Frostlume.ini.frostlume-1-000000", 1},
      {".Frostlume.ini.frostlume-4242-aB3dE", std::nullopt},
      {".Frostlume.ini.frostlume-4242-aB3dE9x", std::nullopt},
      {".Frostlume.ini.frostlume-4242-aB3d.9", std::nullopt},
      {".Frostlume.ini.frostlume-04242-aB3dE9", std::nullopt},
      {".Frostlume.ini.frostlume-0-aB3dE9", std::nullopt},
      {".Frostlume.ini.frostlume-+42-aB3dE9", std::nullopt},
      {".Frostlume.ini.frostlume-99999999999999999999-aB3dE9", std::nullopt},
      {".Frostlume.ini.4242.aB3dE9", std::nullopt},
      {".Frostlume.ini.aB3dE9", std::nullopt},
      {".Frostlume.ini.backup", std::nullopt},
      {".other.ini.frostlume-4242-aB3dE9", std::nullopt},
      {"Frostlume.ini.frostlume-4242-aB3dE9", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TemporaryFileWriter(c.name, target), c.writer) << c.name;
}

TEST(WholeFile, ABareNameIsWrittenAndCleanedInTheWorkingFolder) {
  TempDir dir;
  const fs::path previous = fs::current_path();
  // The working folder belongs to the whole process. The relative names below depend on it, and it
  // is put back before the checks, which use full paths.
  fs::current_path(dir.path());
  WriteTextFile(".frame.png.frostlume-99999999-AbC123", "half");
  WriteTextFile(".frame.png.backup", "the user's");
  const FileWrite written = WriteWholeFile("frame.png", "png", 0666);
  fs::current_path(previous);
  EXPECT_EQ(written.status, FileWrite::Status::kWritten) << written.cause;
  EXPECT_EQ(ReadTextFile(dir.path() / "frame.png"), "png");
  EXPECT_FALSE(fs::exists(dir.path() / ".frame.png.frostlume-99999999-AbC123"));
  EXPECT_TRUE(fs::exists(dir.path() / ".frame.png.backup"));
}

// A hard-linked file is written in place; when the new text does not fit (here a limit on file
// sizes, as a full disk would), every name still shows the whole old text.
TEST(WholeFile, AHardLinkedFileKeepsItsOldTextWhenTheNewOneDoesNotFit) {
  TempDir dir;
  const fs::path first = dir.path() / "Frostlume.ini";
  const std::string old_text = "[General]\nLeft=300\nTop=200\n";
  WriteTextFile(first, old_text);
  const fs::path second = dir.path() / "linked.ini";
  fs::create_hard_link(first, second);

  // The word struct is needed because a function has the same name.
  struct sigaction ignore {
  }, previous_action{};
  // By default SIGXFSZ ends the process; ignored, it lets the write past the limit fail with an
  // error that can be reported.
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGXFSZ, &ignore, &previous_action);
  rlimit previous_limit{};
  ::getrlimit(RLIMIT_FSIZE, &previous_limit);
  rlimit limit = previous_limit;
  // Room for the 27 old bytes but not for 10000 new ones, so a plain overwrite would get partway
  // and spoil the file. The hard limit stays as it was, which lets an ordinary user raise the soft
  // one again.
  limit.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
  // The result is kept and judged after the limit and the signal are restored, so that the test's
  // own output is not held to 4096 bytes.
  const FileWrite written = WriteWholeFile(first, std::string(10000, 'x'), 0666);
  ::setrlimit(RLIMIT_FSIZE, &previous_limit);
  ::sigaction(SIGXFSZ, &previous_action, nullptr);

  EXPECT_EQ(written.status, FileWrite::Status::kFailed);
  EXPECT_FALSE(written.cause.empty());
  EXPECT_EQ(ReadTextFile(first), old_text);
  EXPECT_EQ(ReadTextFile(second), old_text);
  EXPECT_EQ(fs::hard_link_count(first), 2u);
}

// A writer killed at any system call of its write leaves a file whole: the old text or the new one,
// with nothing of the other after it. The kill comes where the file is longest: when the write is
// done and the cut to the new length has not been made (for a hard-linked file, written in
// place), or the rename has not (for a file of one name).
TEST(WholeFile, AWriterKilledMidwayLeavesAWholeFile) {
  const std::string strace = "/usr/bin/strace";
  if (::access(strace.c_str(), X_OK) != 0)
    GTEST_SKIP() << "strace is missing";
  const std::string old_text = "[General]\nOnTop=1\nTrVal=9\nLeft=1000\nTop=1000\n[Mine]\nkeep=1\n";
  // 18 bytes against the old 59, so a write in place has a tail of 41 bytes to deal with before
  // the cut.
  const std::string new_text = "[General]\nTrVal=2\n";
  struct Case {
    const char* what;
    bool hard_linked;
    // The system call at which strace sends the kill.
    const char* killed_at;
  };
  const Case cases[] = {
      {"hard-linked, killed at the cut", true, "ftruncate"},
      {"hard-linked, killed at the flush", true, "fsync"},
      {"one name, killed at the rename", false, "rename"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const fs::path file = dir.path() / "Frostlume.ini";
    WriteTextFile(file, old_text);
    // The second name decides the path taken: with it the file is written in place, without it a
    // new file is renamed over the old.
    if (c.hard_linked)
      fs::create_hard_link(file, dir.path() / "backup.ini");
    // The trace itself is thrown away and -f follows child processes. The single quotes keep the
    // line breaks and brackets of the new text in one shell argument.
    const std::string command = strace + " -f -o /dev/null -e inject=" + c.killed_at +
                                ":signal=KILL " + FROSTLUME_WHOLE_FILE_WRITER + " '" +
                                file.string() + "' '" + new_text + "'";
    // A killed writer is expected to give a nonzero status, so just -1, when no child could be
    // started, stops the test.
    const int status = std::system(command.c_str());
    ASSERT_NE(status, -1);
    // Trimming stops at the length of the new text, so its own last line break stays: 18 bytes and
    // 41 line breaks come down to 18. A tail still ending in "keep=1\n" loses one line break,
    // stops at the "1" and fails the check.
    std::string text = ReadTextFile(file);
    // What is left after the text is blank lines at most, which a reader passes over.
    while (text.size() > new_text.size() && text.back() == '\n' && text.starts_with(new_text))
      text.pop_back();
    EXPECT_TRUE(text == old_text || text == new_text) << "left: " << text;
  }
}

}  // namespace
}  // namespace frostlume
