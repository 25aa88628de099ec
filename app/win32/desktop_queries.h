// What the Windows form asks of the system, away from the form: the user's date format, the
// monitors, the message box, the window's DPI, the home page and whether a full-screen program is
// in front.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "app/desktop_core.h"
#include "settings/settings_form.h"

namespace frostlume {

// The user's long date format, from the user's locale as it stands when the captions are written.
std::string LongDate(int year, int month, int day);

ScreenRect ToScreenRect(const RECT& r);

// Every monitor, the primary one first.
std::vector<Monitor> ListMonitors();

// The primary monitor's work area, the virtual screen and every monitor.
DesktopScreens ScreensNow();

// A message box with the program's own icon (resource 1, the one Explorer shows), above every
// window; returns once it is dismissed.
void ShowBox(HWND owner, const std::wstring& text, const std::wstring& title);

// Opens the home page the program was built with in the user's browser; false when it was built
// without one or no program took it.
bool OpenHomePageInBrowser();

// The window's DPI: its monitor's for a per-monitor aware program (Windows 10 1607 and later, or
// Wine), the system's before that.
UINT WindowDpi(HWND window);

// Whether a program other than the desktop holds the foreground full-screen on the monitor of
// `ours`: a game, a video, a presentation.
bool FullScreenProgramOver(HWND ours);

}  // namespace frostlume
