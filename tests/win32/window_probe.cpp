// For the end-to-end tests under Wine: what Windows itself says of the ornament's window, and a
// full-screen program to get out of the way of.
//   window_probe             ->  "exstyle 0x... rect LEFT TOP RIGHT BOTTOM", or exit code 1
//   window_probe fullscreen  ->  a red window over the whole primary monitor, in the foreground,
//                                for at most a minute or until it is closed
//   window_probe close-fullscreen
//                            ->  closes that window, as its user would, and its program ends
//   window_probe lock|unlock ->  the message the system sends the ornament's window when the
//                                session is locked or unlocked, which Wine never does itself
#include <windows.h>

#include <cstdio>
#include <cstring>

namespace {

int Probe() {
  HWND form = FindWindowW(L"TfrmMain", nullptr);
  if (form == nullptr)
    return 1;
  RECT rect{};
  GetWindowRect(form, &rect);
  std::printf("exstyle 0x%lx rect %ld %ld %ld %ld\n",
              static_cast<unsigned long>(GetWindowLongPtrW(form, GWL_EXSTYLE)), rect.left, rect.top,
              rect.right, rect.bottom);
  return 0;
}

LRESULT CALLBACK FullScreenProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_DESTROY)
    PostQuitMessage(0);
  return DefWindowProcW(window, message, wparam, lparam);
}

int FullScreen() {
  WNDCLASSW window_class{};
  window_class.lpfnWndProc = FullScreenProcedure;
  window_class.hInstance = GetModuleHandleW(nullptr);
  window_class.hbrBackground = CreateSolidBrush(RGB(220, 20, 20));
  window_class.lpszClassName = L"FullScreenTest";
  RegisterClassW(&window_class);
  HWND window = CreateWindowExW(0, L"FullScreenTest", L"full screen", WS_POPUP, 0, 0,
                                GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                                nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  ShowWindow(window, SW_SHOW);
  SetForegroundWindow(window);
  std::printf("shown\n");
  std::fflush(stdout);
  SetTimer(window, 1, 60000, nullptr);
  MSG message{};
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (message.message == WM_TIMER)
      break;
    DispatchMessageW(&message);
  }
  return 0;
}

// Wine 10 confines the pointer to a full-screen window in the foreground, with an input-only
// window over the whole screen, and keeps it when the program is killed: every click after
// went to that window. Closed, the program lets the pointer go.
int CloseFullScreen() {
  HWND window = FindWindowW(L"FullScreenTest", nullptr);
  return window != nullptr && PostMessageW(window, WM_CLOSE, 0, 0) ? 0 : 1;
}

int Session(bool lock) {
  HWND form = FindWindowW(L"TfrmMain", nullptr);
  if (form == nullptr)
    return 1;
  constexpr WPARAM kLock = 0x7;           // WTS_SESSION_LOCK
  constexpr WPARAM kUnlock = 0x8;         // WTS_SESSION_UNLOCK
  constexpr UINT kSessionChange = 0x2B1;  // WM_WTSSESSION_CHANGE
  return PostMessageW(form, kSessionChange, lock ? kLock : kUnlock, 0) ? 0 : 1;
}

// Wine 10, as Windows does, gives a program that does not say it is DPI aware the coordinates
// of a 96 DPI screen (half of each at 192 DPI): the probe reports the screen's own pixels, as the
// ornament, per monitor DPI aware, sees them.
void BecomeDpiAware() {
  using SetContextFunction = BOOL(WINAPI*)(HANDLE);
  const auto set_context = reinterpret_cast<SetContextFunction>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"user32.dll"), "SetProcessDpiAwarenessContext")));
  // DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2, which older headers lack.
  const auto per_monitor_v2 = reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-4));
  if (set_context == nullptr || !set_context(per_monitor_v2))
    SetProcessDPIAware();
}

}  // namespace

int main(int argc, char** argv) {
  BecomeDpiAware();
  if (argc > 1 && std::strcmp(argv[1], "fullscreen") == 0)
    return FullScreen();
  if (argc > 1 && std::strcmp(argv[1], "close-fullscreen") == 0)
    return CloseFullScreen();
  if (argc > 1 && (std::strcmp(argv[1], "lock") == 0 || std::strcmp(argv[1], "unlock") == 0))
    return Session(std::strcmp(argv[1], "lock") == 0);
  return Probe();
}
