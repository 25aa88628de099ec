#include "app/win32/desktop_queries.h"

#include <shellapi.h>

#include <iterator>
#include <string_view>

#include "countdown/countdown.h"
#include "win32/system_text.h"

#ifndef FROSTLUME_HOME_PAGE
#error "FROSTLUME_HOME_PAGE names what the first item opens (empty: the program's own About window)"
#endif

namespace frostlume {

// The user's long date format, from the user's locale as it stands when the captions are written.
std::string LongDate(int year, int month, int day) {
  SYSTEMTIME date{};
  date.wYear = static_cast<WORD>(year);
  date.wMonth = static_cast<WORD>(month);
  date.wDay = static_cast<WORD>(day);
  wchar_t text[128];
  const int length = GetDateFormatEx(LOCALE_NAME_USER_DEFAULT, DATE_LONGDATE, &date, nullptr, text,
                                     static_cast<int>(std::size(text)), nullptr);
  if (length <= 1)
    return FallbackLongDate(year, month, day);
  return Narrow(std::wstring_view(text, static_cast<std::size_t>(length - 1)));
}

ScreenRect ToScreenRect(const RECT& r) {
  return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

namespace {

BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM list) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (GetMonitorInfoW(monitor, &info)) {
    auto& monitors = *reinterpret_cast<std::vector<Monitor>*>(list);
    const Monitor found{ToScreenRect(info.rcMonitor), ToScreenRect(info.rcWork)};
    // The primary monitor comes first.
    if (info.dwFlags & MONITORINFOF_PRIMARY) {
      monitors.insert(monitors.begin(), found);
    } else {
      monitors.push_back(found);
    }
  }
  return TRUE;
}

}  // namespace

std::vector<Monitor> ListMonitors() {
  std::vector<Monitor> monitors;
  EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&monitors));
  return monitors;
}

bool OpenHomePageInBrowser() {
  const std::wstring home = Widen(FROSTLUME_HOME_PAGE);
  if (home.empty())
    return false;
  // Above 32: the shell found a program for the address and started it.
  const auto result = reinterpret_cast<INT_PTR>(
      ShellExecuteW(nullptr, L"open", home.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  return result > 32;
}

// The window's DPI: its monitor's for a per-monitor aware program (Windows 10 1607 and later, or
// Wine), the system's before that.
UINT WindowDpi(HWND window) {
  using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
  static const auto get_dpi_for_window = reinterpret_cast<GetDpiForWindowFunction>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
  if (get_dpi_for_window != nullptr) {
    if (const UINT dpi = get_dpi_for_window(window); dpi != 0)
      return dpi;
  }
  const HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dpi > 0 ? static_cast<UINT>(dpi) : 96;
}

// Whether a program other than the desktop holds the foreground full-screen on the monitor of
// `ours`: a game, a video, a presentation. Windows' own answer first, then the foreground
// window's rectangle against its monitor's.
bool FullScreenProgramOver(HWND ours) {
  QUERY_USER_NOTIFICATION_STATE state{};
  if (SUCCEEDED(SHQueryUserNotificationState(&state)) &&
      (state == QUNS_RUNNING_D3D_FULL_SCREEN || state == QUNS_PRESENTATION_MODE)) {
    return true;
  }
  const HWND foreground = GetForegroundWindow();
  if (foreground == nullptr || foreground == ours || foreground == GetShellWindow() ||
      foreground == GetDesktopWindow()) {
    return false;
  }
  wchar_t name[16] = {};
  GetClassNameW(foreground, name, static_cast<int>(std::size(name)));
  if (std::wstring_view(name) == L"Progman" || std::wstring_view(name) == L"WorkerW")
    return false;  // the desktop's own windows cover the screen too
  const HMONITOR monitor = MonitorFromWindow(foreground, MONITOR_DEFAULTTONULL);
  if (monitor == nullptr || monitor != MonitorFromWindow(ours, MONITOR_DEFAULTTONEAREST))
    return false;
  MONITORINFO info{};
  info.cbSize = sizeof info;
  RECT rect{};
  return GetMonitorInfoW(monitor, &info) && GetWindowRect(foreground, &rect) &&
         rect.left <= info.rcMonitor.left && rect.top <= info.rcMonitor.top &&
         rect.right >= info.rcMonitor.right && rect.bottom >= info.rcMonitor.bottom;
}

DesktopScreens ScreensNow() {
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  DesktopScreens screens{
      ToScreenRect(work),
      {GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
       GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN)},
      {}};
  screens.monitors = ListMonitors();
  return screens;
}

void ShowBox(HWND owner, const std::wstring& text, const std::wstring& title) {
  MSGBOXPARAMSW box{};
  box.cbSize = sizeof(box);
  box.hwndOwner = owner;
  box.hInstance = GetModuleHandleW(nullptr);
  box.lpszText = text.c_str();
  box.lpszCaption = title.c_str();
  box.dwStyle = MB_OK | MB_USERICON | MB_TOPMOST | MB_SETFOREGROUND;
  box.lpszIcon = MAKEINTRESOURCEW(1);
  MessageBoxIndirectW(&box);
}

}  // namespace frostlume
