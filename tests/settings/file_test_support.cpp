/*
 * Gives the settings tests real folders, files, environment variables and a process bound by
 * permissions. What a constructor sets up, the matching destructor undoes, so a test cleans up by
 * leaving its scope. Failures while setting up a folder or file throw, while the cleanup of
 * folders collects error codes, since a destructor must not throw.
 */
#include "tests/settings/file_test_support.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace frostlume::testing {
namespace fs = std::filesystem;

TempDir::TempDir() {
  const char* base = std::getenv("TMPDIR");
  // mkdtemp replaces the X's in place, so the pattern must be a writable string. A relative TMPDIR
  // is passed over for /tmp.
  std::string pattern =
      (fs::path(base != nullptr && base[0] == '/' ? base : "/tmp") / "frostlume-settings-XXXXXX")
          .string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("mkdtemp failed");
  }
  path_ = pattern;
  // mkdtemp creates the folder with mode 0700, which would shut out a child running as another
  // user.
  fs::permissions(path_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec);
}

TempDir::~TempDir() {
  // Tests leave read-only folders behind; open them up so that everything can be removed.
  std::error_code error;
  for (auto it = fs::recursive_directory_iterator(
           path_, fs::directory_options::skip_permission_denied, error);
       !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    // A folder is opened up before the iterator steps into it. Links are left out because the
    // change would reach their target, perhaps outside the folder.
    if (it->is_directory(error) && !it->is_symlink(error)) {
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, error);
    }
  }
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, error);
  fs::remove_all(path_, error);
}

void WriteTextFile(const fs::path& file, std::string_view text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  if (!out) {
    throw std::runtime_error("cannot write " + file.string());
  }
}

std::string ReadTextFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> ReadTextLines(const fs::path& file) {
  const std::string text = ReadTextFile(file);
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      end = text.size();
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

ScopedEnvironment::ScopedEnvironment(const char* name, std::optional<std::string> value)
    : name_(name) {
  // Copied at once, since the setenv below may invalidate the pointer.
  if (const char* old = std::getenv(name)) {
    old_ = old;
  }
  if (value) {
    ::setenv(name, value->c_str(), 1);
  } else {
    ::unsetenv(name);
  }
}

ScopedEnvironment::~ScopedEnvironment() {
  if (old_) {
    ::setenv(name_.c_str(), old_->c_str(), 1);
  } else {
    ::unsetenv(name_.c_str());
  }
}

bool RunWithoutPrivileges(const std::function<bool()>& body) {
  const pid_t child = ::fork();
  if (child < 0) {
    return false;
  }
  // The child leaves through _exit, so it runs no destructors of the parent's objects and deletes
  // no TempDir.
  if (child == 0) {
    constexpr uid_t kNobody = 65534;
    // The user is changed last, because without root the groups could no longer be dropped.
    if (::geteuid() == 0 &&
        (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
      ::_exit(2);
    }
    ::_exit(body() ? 0 : 1);
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) {
      return false;
    }
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace frostlume::testing
