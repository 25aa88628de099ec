// Reading and writing the program's own small files (the settings, the autostart entry, a
// rendered frame) so that whatever stands in their place cannot hang, harm or flood the program:
// a file is read only when it is a regular file of a sane size, and written whole or not at all,
// into the regular file a symbolic link names, without ever replacing anything that is not a
// regular file. Plain C++ and POSIX.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace frostlume {

struct FileRead {
  enum class Status {
    kRead,        // text holds the whole file
    kAbsent,      // there is no file (or only a link to none): nothing to read
    kDiscarding,  // the name leads to /dev/null, which holds nothing and takes anything
    kNotRegular,  // a named pipe, socket, device or folder: not read, cause says which
    kTooLarge,    // larger than the limit: not read
    kFailed,      // it is there but cannot be read: cause says why
  };
  Status status = Status::kAbsent;
  std::string text;
  std::string cause;  // for the user: "it is a named pipe", "Permission denied"
};

// Reads the file at path when it is a regular file of at most limit bytes. Never waits for a
// writer or a device.
FileRead ReadSmallFile(const std::filesystem::path& path, std::size_t limit);

struct FileWrite {
  enum class Status {
    kWritten,     // the file now holds text
    kDiscarded,   // the name leads to /dev/null: nothing written, as the user asked
    kNotRegular,  // something else is there; it was left alone
    kReadOnly,    // the file may not be written; it was left alone
    kFailed,
  };
  Status status = Status::kFailed;
  std::string cause;  // for the user, unless written or discarded

  bool kept() const { return status == Status::kWritten || status == Status::kDiscarded; }
};

// Writes text to the file that path names. Symbolic links are followed and kept: the regular
// file at their end is written. A regular file is replaced whole through a temporary file beside
// it and a rename, keeping its permissions, so it is always either the old or the new file; a
// new file gets new_file_mode less the umask. A file made read-only (its owner may not write it)
// is left alone. Temporary files that an earlier write by a process
// that has ended left behind are removed first. A file with more than one hard link is written in
// place, so that every name keeps seeing it, and keeps its old text when the new one cannot be
// written whole; a writer killed midway leaves the old text, or the new one with blank lines
// after it, never the new text with the old one's tail.
FileWrite WriteWholeFile(const std::filesystem::path& path, std::string_view text,
                         mode_t new_file_mode);

// Removes the temporary files that writes of target by processes that have ended left beside it,
// and nothing else: for a save that removes the file instead of writing it.
void RemoveLeftoverTemporaryFiles(const std::filesystem::path& target);

// The process id in the name of one of target's temporary files; nothing for any other name.
std::optional<long> TemporaryFileWriter(std::string_view name, const std::filesystem::path& target);

// Writes text straight into an open target that is not a regular file (standard output, a named
// pipe, a device), as a stream. False when the target took less than all of it.
bool WriteToStream(int fd, std::string_view text, std::string* cause);

// "it is a named pipe", "it is a folder", ...: why a file of this type is neither read nor
// written whole, in the user's language.
std::string FileTypeCause(mode_t mode);

}  // namespace frostlume
