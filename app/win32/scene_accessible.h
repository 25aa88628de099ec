// The ornament's window as Microsoft Active Accessibility reads it: the system's own object for
// the window's client area, with the program's name and the countdown in words as its
// description. Screen readers ask for it with WM_GETOBJECT.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

namespace frostlume {

// WM_GETOBJECT's answer for OBJID_CLIENT: the object, marshalled for the client that asked; 0
// (the system's answer) where it cannot be made. `description` is read at each asking.
LRESULT AnswerClientObject(HWND window, WPARAM w, std::shared_ptr<const std::wstring> description);

}  // namespace frostlume
