// Throwaway folders, files and environment for the tests that use the real file system.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace frostlume::testing {

// A fresh folder under $TMPDIR (or /tmp), removed with everything in it at the end of the scope.
// Others may look into it, so that a child running as another user can reach what a test
// arranges there.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

void WriteTextFile(const std::filesystem::path& file, std::string_view text);
// Empty when the file cannot be read.
std::string ReadTextFile(const std::filesystem::path& file);
// The file's lines without their line ends; a last line end adds no empty line.
std::vector<std::string> ReadTextLines(const std::filesystem::path& file);

// Permissions that let everyone read and enter a folder, and nobody write to it.
inline constexpr auto kReadOnlyFolder =
    std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
    std::filesystem::perms::group_read | std::filesystem::perms::group_exec |
    std::filesystem::perms::others_read | std::filesystem::perms::others_exec;

// Sets (or, with no value, unsets) an environment variable until the end of the scope.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, std::optional<std::string> value);
  ~ScopedEnvironment();
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

// Runs `body` in a child process that file permissions bind: run by root, the child becomes the
// unprivileged user "nobody" (65534) first. True when the child ran and `body` returned true.
bool RunWithoutPrivileges(const std::function<bool()>& body);

}  // namespace frostlume::testing
