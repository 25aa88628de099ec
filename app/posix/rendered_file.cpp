// Where a rendered frame goes on POSIX systems.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "app/render_command.h"
#include "settings/posix/whole_file.h"

namespace frostlume {

std::string WriteRenderedFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  std::string cause;
  if (path == "-")
    return WriteToStream(STDOUT_FILENO, text, &cause) ? std::string() : cause;
  const FileWrite written = WriteWholeFile(path, text, 0666);
  if (written.status != FileWrite::Status::kNotRegular)
    return written.kept() ? std::string() : written.cause;
  // A device, a named pipe or /dev/stdout takes the bytes as a stream: a rename would replace
  // it with a file.
  const int fd = open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0)
    return std::strerror(errno);
  const bool ok = WriteToStream(fd, text, &cause);
  if (close(fd) != 0 && ok)
    return std::strerror(errno);
  return ok ? std::string() : cause;
}

bool StandardErrorIsTerminal() {
  return isatty(STDERR_FILENO) != 0;
}

}  // namespace frostlume
