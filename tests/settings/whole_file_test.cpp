// Reading and writing small files with odd things in their place.
#include "settings/posix/whole_file.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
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
    path.string().copy(address.sun_path, sizeof address.sun_path - 1);
    EXPECT_EQ(::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  }
  ~BoundSocket() { ::close(fd_); }

 private:
  int fd_;
};

TEST(WholeFile, ReadsOnlyARegularFileOfASaneSize) {
  TempDir dir;
  const fs::path regular = dir.path() / "regular";
  WriteTextFile(regular, "hello\n");
  const fs::path large = dir.path() / "large";
  WriteTextFile(large, std::string(2000, 'x'));
  const fs::path fifo = dir.path() / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const fs::path link_to_null = dir.path() / "null";
  fs::create_symlink("/dev/null", link_to_null);
  const fs::path dangling = dir.path() / "dangling";
  fs::create_symlink(dir.path() / "nowhere", dangling);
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
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
  const fs::path link = dir.path() / "link.ini";
  fs::create_symlink("real/settings.ini", link);  // relative, as people make them
  const fs::path link_to_link = dir.path() / "link2.ini";
  fs::create_symlink(link, link_to_link);

  EXPECT_EQ(WriteWholeFile(link_to_link, "new\n", 0666).status, FileWrite::Status::kWritten);
  EXPECT_TRUE(fs::is_symlink(link_to_link));
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(ReadTextFile(target), "new\n");
  EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_read | fs::perms::owner_write)
      << "the file keeps its permissions";

  // A link to a file not made yet makes it.
  const fs::path dangling = dir.path() / "later.ini";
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
  EXPECT_EQ(WriteWholeFile(link_to_fifo, "x", 0666).status, FileWrite::Status::kNotRegular);
  EXPECT_EQ(WriteWholeFile(folder, "x", 0666).status, FileWrite::Status::kNotRegular);
  EXPECT_EQ(WriteWholeFile(link_to_null, "x", 0666).status, FileWrite::Status::kDiscarded);
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_TRUE(fs::is_symlink(link_to_fifo));
  EXPECT_TRUE(fs::is_symlink(link_to_null));
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  EXPECT_TRUE(fs::is_directory(folder));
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
  EXPECT_EQ(WriteWholeFile(first, "new\n", 0666).status, FileWrite::Status::kWritten);
  EXPECT_EQ(ReadTextFile(second), "new\n");
  EXPECT_EQ(fs::hard_link_count(first), 2u);
}

TEST(WholeFile, LeftoversOfAnEndedWriterGoAndARunningWritersStay) {
  TempDir dir;
  const fs::path file = dir.path() / "frostlume.desktop";
  // A writer that has ended: a process id no process has (beyond the kernel's largest).
  const fs::path ended = dir.path() / ".frostlume.desktop.99999999.AbC123";
  const fs::path before_ids = dir.path() / ".frostlume.desktop.Xy7Q2z";
  const fs::path running =
      dir.path() / (".frostlume.desktop." + std::to_string(::getppid()) + ".Qw3rTy");
  const fs::path other = dir.path() / ".frostlume.desktop.notours";
  for (const fs::path& path : {ended, before_ids, running, other})
    WriteTextFile(path, "half");
  EXPECT_EQ(WriteWholeFile(file, "entry\n", 0644).status, FileWrite::Status::kWritten);
  EXPECT_FALSE(fs::exists(ended));
  EXPECT_FALSE(fs::exists(before_ids));
  EXPECT_TRUE(fs::exists(running));
  EXPECT_TRUE(fs::exists(other));
  EXPECT_EQ(ReadTextFile(file), "entry\n");
}

}  // namespace
}  // namespace frostlume
