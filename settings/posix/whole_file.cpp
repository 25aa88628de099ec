#include "settings/posix/whole_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <optional>
#include <vector>

#include "language/translation.h"

namespace frostlume {
namespace fs = std::filesystem;

namespace {

// Links are followed at most this far, as the kernel does.
constexpr int kMaxLinks = 40;

std::string ErrorText(int error) {
  return std::strerror(error);
}

bool IsDevNull(const struct stat& info) {
  struct stat null_info {};
  return S_ISCHR(info.st_mode) && ::stat("/dev/null", &null_info) == 0 &&
         null_info.st_rdev == info.st_rdev;
}

// The name at the end of path's chain of symbolic links, which may not exist yet. Nothing when
// the chain is too long or a link cannot be read.
std::optional<fs::path> FollowLinks(fs::path path) {
  for (int i = 0; i < kMaxLinks; ++i) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
      return path;
    std::vector<char> target(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 1);
    const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
    if (length < 0 || static_cast<std::size_t>(length) >= target.size())
      return std::nullopt;
    const fs::path next(std::string(target.data(), static_cast<std::size_t>(length)));
    path = next.is_absolute() ? next : path.parent_path() / next;
  }
  return std::nullopt;
}

}  // namespace

bool WriteToStream(int fd, std::string_view text, std::string* cause) {
  while (!text.empty()) {
    const ssize_t written = ::write(fd, text.data(), text.size());
    if (written < 0) {
      if (errno == EINTR)
        continue;
      if (cause != nullptr)
        *cause = ErrorText(errno);
      return false;
    }
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

namespace {

// Temporary files are named ".NAME.frostlume-PID-XXXXXX": hidden, with a tail that no desktop
// takes for an entry or a settings file, a word that no one's backup copies carry, the writer's
// process id and six letters or digits of mkostemp's. Only a name of exactly that form is ever
// removed, and only when the process that wrote it has ended: whatever else lies beside the file
// belongs to the user.
constexpr std::string_view kTemporaryMark = "frostlume-";
constexpr std::size_t kRandomLength = 6;

std::string TemporaryPrefix(const fs::path& target) {
  std::string prefix(1, '.');
  prefix += target.filename().string();
  prefix += '.';
  prefix += kTemporaryMark;
  return prefix;
}

bool IsAsciiDigit(char c) {
  return c >= '0' && c <= '9';
}

bool IsAsciiLetterOrDigit(char c) {
  return IsAsciiDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

std::optional<long> TemporaryFileWriter(std::string_view name, const fs::path& target) {
  const std::string prefix = TemporaryPrefix(target);
  if (!name.starts_with(prefix))
    return std::nullopt;
  name.remove_prefix(prefix.size());
  const std::size_t dash = name.find('-');
  if (dash == std::string_view::npos || dash == 0 || name.front() == '0' ||
      name.size() != dash + 1 + kRandomLength)
    return std::nullopt;
  const std::string_view id = name.substr(0, dash);
  const std::string_view random = name.substr(dash + 1);
  if (!std::all_of(id.begin(), id.end(), IsAsciiDigit) ||
      !std::all_of(random.begin(), random.end(), IsAsciiLetterOrDigit))
    return std::nullopt;
  long pid = 0;
  const auto [end, error] = std::from_chars(id.data(), id.data() + id.size(), pid);
  if (error != std::errc() || end != id.data() + id.size() || pid <= 0)
    return std::nullopt;
  return pid;
}

void RemoveLeftoverTemporaryFiles(const fs::path& target) {
  const fs::path parent = target.parent_path();
  DIR* folder = ::opendir(parent.empty() ? "." : parent.c_str());
  if (folder == nullptr)
    return;
  while (const dirent* entry = ::readdir(folder)) {
    const std::optional<long> writer = TemporaryFileWriter(entry->d_name, target);
    if (!writer)
      continue;
    if (::kill(static_cast<pid_t>(*writer), 0) == 0 || errno != ESRCH)
      continue;  // its writer still runs, or may
    struct stat info {};
    if (::fstatat(::dirfd(folder), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(info.st_mode))
      ::unlinkat(::dirfd(folder), entry->d_name, 0);
  }
  ::closedir(folder);
}

namespace {

mode_t NewFileMode(mode_t mode) {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mode & ~mask;
}

FileWrite Failed(std::string cause) {
  return {FileWrite::Status::kFailed, std::move(cause)};
}

// All of text at offset 0; false with errno set when the file took less.
bool WriteAllAt(int fd, std::string_view text) {
  off_t offset = 0;
  while (!text.empty()) {
    const ssize_t written = ::pwrite(fd, text.data(), text.size(), offset);
    if (written < 0 && errno == EINTR)
      continue;
    if (written <= 0) {
      if (written == 0)
        errno = ENOSPC;
      return false;
    }
    text.remove_prefix(static_cast<std::size_t>(written));
    offset += written;
  }
  return true;
}

// The whole of an open file, or nothing with errno set.
std::optional<std::string> ReadAll(int fd) {
  std::string text;
  char chunk[4096];
  for (off_t offset = 0;;) {
    const ssize_t n = ::pread(fd, chunk, sizeof chunk, offset);
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0)
      return std::nullopt;
    if (n == 0)
      return text;
    text.append(chunk, static_cast<std::size_t>(n));
    offset += n;
  }
}

// Other names share this file, and a rename would part them: it is written where it is. Room for
// the new text is taken first, so that a full disk leaves the file untouched; where a write still
// falls short, the old text is put back, which fits in the room it had. A shorter text is written
// with blank lines after it up to the old length, in one write, and only then cut to its own
// length: a process killed between the two leaves the new text and empty lines, never the new
// text with the old one's tail.
FileWrite WriteInPlace(const fs::path& target, std::string_view text) {
  const int fd = ::open(target.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0)
    return Failed(ErrorText(errno));
  const std::optional<std::string> old = ReadAll(fd);
  if (!old) {
    const std::string cause = ErrorText(errno);
    ::close(fd);
    return Failed(cause);
  }
#ifdef __linux__
  if (text.size() > old->size() &&
      ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(text.size())) != 0 &&
      errno != EOPNOTSUPP && errno != ENOSYS) {
    const std::string cause = ErrorText(errno);
    ::close(fd);
    return Failed(cause);
  }
#endif
  std::string padded(text);
  if (padded.size() < old->size())
    padded.append(old->size() - padded.size(), '\n');
  std::string cause;
  bool ok = WriteAllAt(fd, padded) && ::ftruncate(fd, static_cast<off_t>(text.size())) == 0 &&
            ::fsync(fd) == 0;
  if (!ok) {
    cause = ErrorText(errno);
    if (WriteAllAt(fd, *old) && ::ftruncate(fd, static_cast<off_t>(old->size())) == 0)
      ::fsync(fd);
  }
  if (::close(fd) != 0 && ok) {
    cause = ErrorText(errno);
    ok = false;
  }
  return ok ? FileWrite{FileWrite::Status::kWritten, {}} : Failed(cause);
}

}  // namespace

// The causes follow "<file> is not read: " or "<file> is not written: ".
std::string FileTypeCause(mode_t mode) {
  if (S_ISFIFO(mode))
    return Translate("File", "it is a named pipe");
  if (S_ISSOCK(mode))
    return Translate("File", "it is a socket");
  if (S_ISCHR(mode))
    return Translate("File", "it is a character device");
  if (S_ISBLK(mode))
    return Translate("File", "it is a block device");
  if (S_ISDIR(mode))
    return Translate("File", "it is a folder");
  if (S_ISLNK(mode))
    return Translate("File", "it is a symbolic link");
  return Translate("File", "it is not a regular file");
}

FileRead ReadSmallFile(const fs::path& path, std::size_t limit) {
  FileRead read;
  // Not blocking: opening a named pipe with no writer would wait for one.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) {
      read.status = FileRead::Status::kAbsent;
    } else if (errno == ENXIO) {  // a socket, or a device with no driver
      read.status = FileRead::Status::kNotRegular;
      read.cause = Translate("File", "it is not a regular file");
    } else {
      read.status = FileRead::Status::kFailed;
      read.cause = ErrorText(errno);
    }
    return read;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    read.status = FileRead::Status::kFailed;
    read.cause = ErrorText(errno);
  } else if (IsDevNull(info)) {
    read.status = FileRead::Status::kDiscarding;
  } else if (!S_ISREG(info.st_mode)) {
    read.status = FileRead::Status::kNotRegular;
    read.cause = FileTypeCause(info.st_mode);
  } else {
    // A file that grows while it is read is read no further than one byte past the limit.
    const auto too_large = [limit] {
      return FileRead{
          FileRead::Status::kTooLarge,
          {},
          //: %1 is a number of kibibytes (1024 bytes).
          FillIn(Translate("File", "it is larger than %1 KiB"), {std::to_string(limit / 1024)})};
    };
    read.status = FileRead::Status::kRead;
    read.text.reserve(static_cast<std::size_t>(info.st_size));
    char chunk[4096];
    while (read.status == FileRead::Status::kRead && read.text.size() <= limit) {
      const ssize_t n = ::read(fd, chunk, sizeof chunk);
      if (n == 0)
        break;
      if (n < 0 && errno != EINTR)
        read = {FileRead::Status::kFailed, {}, ErrorText(errno)};
      if (n > 0)
        read.text.append(chunk, static_cast<std::size_t>(n));
    }
    if (read.text.size() > limit)
      read = too_large();
  }
  ::close(fd);
  return read;
}

FileWrite WriteWholeFile(const fs::path& path, std::string_view text, mode_t new_file_mode) {
  const std::optional<fs::path> target = FollowLinks(path);
  if (!target)
    return Failed(Translate("File", "its symbolic links lead nowhere"));
  struct stat info {};
  const bool exists = ::stat(target->c_str(), &info) == 0;
  if (!exists && errno != ENOENT)
    return Failed(ErrorText(errno));
  if (exists && IsDevNull(info))
    return {FileWrite::Status::kDiscarded, {}};
  if (exists && !S_ISREG(info.st_mode))
    return {FileWrite::Status::kNotRegular, FileTypeCause(info.st_mode)};
  // A file whose owner may not write it was made read-only on purpose: it is kept as it is, even
  // where the folder would let a rename replace it.
  if (exists && (info.st_mode & S_IWUSR) == 0)
    return {FileWrite::Status::kReadOnly, Translate("File", "it is read-only")};

  if (exists && info.st_nlink > 1)
    return WriteInPlace(*target, text);

  RemoveLeftoverTemporaryFiles(*target);
  std::string temporary =
      (target->parent_path() / (TemporaryPrefix(*target) + std::to_string(::getpid()) + "-XXXXXX"))
          .string();
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0)
    return Failed(ErrorText(errno));
  std::string cause;
  const mode_t mode = exists ? (info.st_mode & 07777) : NewFileMode(new_file_mode);
  bool ok = WriteToStream(fd, text, &cause);
  if (ok && (::fchmod(fd, mode) != 0 || ::fsync(fd) != 0)) {
    cause = ErrorText(errno);
    ok = false;
  }
  if (::close(fd) != 0 && ok) {
    cause = ErrorText(errno);
    ok = false;
  }
  if (ok && ::rename(temporary.c_str(), target->c_str()) != 0) {
    cause = ErrorText(errno);
    ok = false;
  }
  if (!ok) {
    ::unlink(temporary.c_str());
    return Failed(cause);
  }
  return {FileWrite::Status::kWritten, {}};
}

}  // namespace frostlume
