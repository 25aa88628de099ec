// Where a rendered frame goes on Windows.
#include <fcntl.h>
#include <io.h>

#include <cstdio>

#include "app/render_command.h"
#include "win32/system_text.h"

namespace frostlume {

std::string WriteRenderedFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  if (path == "-") {
    // In text mode the runtime would turn every byte 10 into 13, 10.
    _setmode(_fileno(stdout), _O_BINARY);
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() ||
        std::fflush(stdout) != 0) {
      return "standard output took less than the whole file";
    }
    return {};
  }
  const std::wstring target = Widen(path);
  // A device (NUL, CON, a printer port) or a named pipe takes the bytes as a stream: a rename
  // could not replace it, and a temporary file beside it makes no sense.
  HANDLE existing = CreateFileW(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (existing != INVALID_HANDLE_VALUE) {
    const DWORD type = GetFileType(existing);
    if (type != FILE_TYPE_DISK) {
      DWORD written = 0;
      const bool ok =
          WriteFile(existing, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
          written == bytes.size();
      const DWORD error = ok ? 0 : (GetLastError() != 0 ? GetLastError() : ERROR_WRITE_FAULT);
      CloseHandle(existing);
      return ok ? std::string() : SystemErrorText(error);
    }
    CloseHandle(existing);
  }
  // Named for this process, so that two renders into the same file do not share it.
  const std::wstring temporary =
      target + L".frostlume-" + std::to_wstring(GetCurrentProcessId()) + L".tmp";
  HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return SystemErrorText(GetLastError());
  DWORD written = 0;
  DWORD error = 0;
  if (!WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
      written != bytes.size() || !FlushFileBuffers(file)) {
    error = GetLastError() != 0 ? GetLastError() : ERROR_WRITE_FAULT;
  }
  CloseHandle(file);
  // The rename puts the whole file in place at once, or leaves what was there.
  if (error == 0 && !MoveFileExW(temporary.c_str(), target.c_str(),
                                 MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    error = GetLastError();
  }
  if (error != 0) {
    DeleteFileW(temporary.c_str());
    return SystemErrorText(error);
  }
  return {};
}

bool StandardErrorIsTerminal() {
  return _isatty(_fileno(stderr)) != 0;
}

}  // namespace frostlume
