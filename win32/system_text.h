// Text between the program (UTF-8) and the Windows API (UTF-16), and the system's own words for
// an error code.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace frostlume {

std::wstring Widen(std::string_view text);
std::string Narrow(std::wstring_view text);

// The system's message for `error`, with the trailing spaces, line breaks and full stop that
// Windows puts after it removed, so that it reads as one line; the code in figures when the
// system has no text for it.
std::string SystemErrorText(DWORD error);

// The full path of the running program file.
std::wstring ProgramPath();

}  // namespace frostlume
