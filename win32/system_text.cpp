/*
 * Converts text between UTF-8 and the UTF-16 of the Windows API, and uses that to turn system
 * error numbers into UTF-8 messages. It also finds the path of the running program. Failures of
 * the system calls for messages and paths show up as substitute or empty text, not as exceptions.
 */
#include "win32/system_text.h"

#include <vector>

#include "language/translation.h"

namespace frostlume {

std::wstring Widen(std::string_view text) {
  if (text.empty())
    return {};
  // The first call only measures and the second fills. The length is passed explicitly because a
  // string_view need not end in a zero, and so none is counted in the result.
  const int size =
      MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
  return wide;
}

std::string Narrow(std::wstring_view text) {
  if (text.empty())
    return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), narrow.data(), size,
                      nullptr, nullptr);
  return narrow;
}

std::string SystemErrorText(DWORD error) {
  wchar_t* buffer = nullptr;
  // The system allocates the buffer and stores its address through the cast pointer, so it must be
  // released with LocalFree once copied. Inserts are ignored because no arguments are given for
  // them.
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::wstring text(buffer != nullptr ? buffer : L"", length);
  LocalFree(buffer);
  // System messages usually end in a full stop and a line break; both are cut so the text can
  // stand inside a sentence.
  while (!text.empty() && (text.back() <= L' ' || text.back() == L'.'))
    text.pop_back();
  if (text.empty())
    //: A Windows error the system has no words for; %1 is its number.
    return FillIn(Translate("Windows", "System error %1"), {std::to_string(error)});
  return Narrow(text);
}

std::wstring ProgramPath() {
  // Long paths: the buffer grows until the whole path fits.
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    const DWORD length =
        GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0)
      return {};
    // A path that does not fit is cut and the buffer's full size returned, so only a smaller
    // length proves it whole. The buffer grows from 260 to 520 and on.
    if (length < buffer.size())
      return std::wstring(buffer.data(), length);
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace frostlume
