// What the Windows form asks of the system, away from the form: the user's date format, the
// monitors, the window's DPI, the home page and whether a full-screen program is in front.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "settings/settings_form.h"

namespace frostlume {

// The user's long date format, from the user's locale as it stands when the captions are written.
std::string LongDate(int year, int month, int day);

ScreenRect ToScreenRect(const RECT& r);

// Every monitor, the primary one first.
std::vector<Monitor> ListMonitors();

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
