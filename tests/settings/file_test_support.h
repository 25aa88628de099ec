// Throwaway folders, files and environment for the tests that use the real file system.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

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
