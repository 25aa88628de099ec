// For the end-to-end tests under Wine: what Windows itself says of the ornament's window, and a
// full-screen program to get out of the way of.
//   window_probe             ->  "exstyle 0x... rect LEFT TOP RIGHT BOTTOM", or exit code 1
//   window_probe fullscreen  ->  a red window over the whole primary monitor, in the foreground,
//                                for at most a minute
//   window_probe lock|unlock ->  the message the system sends the ornament's window when the
//                                session is locked or unlocked, which Wine never does itself
//   window_probe cover X Y W H -> a small topmost window over that rectangle of the screen, not
//                                activated, for at most a minute
#include <windows.h>

#include <cstdio>
#include <cstdlib>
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

int FullScreen() {
  WNDCLASSW window_class{};
  window_class.lpfnWndProc = DefWindowProcW;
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

int Cover(int x, int y, int width, int height) {
  WNDCLASSW window_class{};
  window_class.lpfnWndProc = DefWindowProcW;
  window_class.hInstance = GetModuleHandleW(nullptr);
  window_class.hbrBackground = CreateSolidBrush(RGB(20, 220, 20));
  window_class.lpszClassName = L"CoverTest";
  RegisterClassW(&window_class);
  HWND window = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, L"CoverTest",
                                L"cover", WS_POPUP, x, y, width, height, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
  SetWindowPos(window, HWND_TOPMOST, x, y, width, height, SWP_NOACTIVATE | SWP_SHOWWINDOW);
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

int Session(bool lock) {
  HWND form = FindWindowW(L"TfrmMain", nullptr);
  if (form == nullptr)
    return 1;
  constexpr WPARAM kLock = 0x7;           // WTS_SESSION_LOCK
  constexpr WPARAM kUnlock = 0x8;         // WTS_SESSION_UNLOCK
  constexpr UINT kSessionChange = 0x2B1;  // WM_WTSSESSION_CHANGE
  return PostMessageW(form, kSessionChange, lock ? kLock : kUnlock, 0) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "fullscreen") == 0)
    return FullScreen();
  if (argc == 6 && std::strcmp(argv[1], "cover") == 0)
    return Cover(std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]));
  if (argc > 1 && (std::strcmp(argv[1], "lock") == 0 || std::strcmp(argv[1], "unlock") == 0))
    return Session(std::strcmp(argv[1], "lock") == 0);
  return Probe();
}
