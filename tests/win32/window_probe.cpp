// For the end-to-end tests under Wine: what Windows itself says of the ornament's window, and a
// full-screen program to get out of the way of.
//   window_probe             ->  "exstyle 0x... rect LEFT TOP RIGHT BOTTOM", or exit code 1
//   window_probe fullscreen  ->  a red window over the whole primary monitor, in the foreground,
//                                for at most a minute or until it is closed
//   window_probe close-fullscreen
//                            ->  closes that window, as its user would, and its program ends
//   window_probe lock|unlock ->  the message the system sends the ornament's window when the
//                                session is locked or unlocked, which Wine never does itself
//   window_probe cover X Y W H -> a small topmost window over that rectangle of the screen, not
//                                activated, for at most a minute
//   window_probe controls TITLE      ->  "CLASS|TEXT|CHECKED" for each visible control of the
//                                        window titled TITLE (a setup's page), or exit code 1
//   window_probe press TITLE TEXT    ->  clicks the enabled, visible button of that window whose
//                                        text, without its key marks, is TEXT, or exit code 1
//   window_probe tips        ->  "shown|hidden LEFT TOP RIGHT BOTTOM|TEXT" for each tooltip window
//                                the ornament's process has, or exit code 1 without the ornament
// Titles and texts are UTF-8.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The ornament's form; a probe that cannot find it says so, for a test's failure to tell.
HWND Form() {
  HWND form = FindWindowW(L"TfrmMain", nullptr);
  if (form == nullptr)
    std::fprintf(stderr, "window_probe: no TfrmMain window (error %lu)\n", GetLastError());
  return form;
}

int Probe() {
  HWND form = Form();
  if (form == nullptr)
    return 1;
  RECT rect{};
  GetWindowRect(form, &rect);
  std::printf("exstyle 0x%lx rect %ld %ld %ld %ld\n",
              static_cast<unsigned long>(GetWindowLongPtrW(form, GWL_EXSTYLE)), rect.left, rect.top,
              rect.right, rect.bottom);
  return 0;
}

LRESULT CALLBACK TestWindowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_DESTROY)
    PostQuitMessage(0);
  return DefWindowProcW(window, message, wparam, lparam);
}

// A popup of one colour, of a class of its own.
HWND MakeTestWindow(const wchar_t* class_name, const wchar_t* title, COLORREF colour,
                    DWORD ex_style, int x, int y, int width, int height) {
  WNDCLASSW window_class{};
  window_class.lpfnWndProc = TestWindowProcedure;
  window_class.hInstance = GetModuleHandleW(nullptr);
  window_class.hbrBackground = CreateSolidBrush(colour);
  window_class.lpszClassName = class_name;
  RegisterClassW(&window_class);
  return CreateWindowExW(ex_style, class_name, title, WS_POPUP, x, y, width, height, nullptr,
                         nullptr, GetModuleHandleW(nullptr), nullptr);
}

// Says "shown" and keeps the window for a minute at most, or until it is closed.
int KeepShown(HWND window) {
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

int FullScreen() {
  HWND window = MakeTestWindow(L"FullScreenTest", L"full screen", RGB(220, 20, 20), 0, 0, 0,
                               GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  ShowWindow(window, SW_SHOW);
  SetForegroundWindow(window);
  return KeepShown(window);
}

int Cover(int x, int y, int width, int height) {
  HWND window =
      MakeTestWindow(L"CoverTest", L"cover", RGB(20, 220, 20),
                     WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, x, y, width, height);
  SetWindowPos(window, HWND_TOPMOST, x, y, width, height, SWP_NOACTIVATE | SWP_SHOWWINDOW);
  return KeepShown(window);
}

// Wine 10 confines the pointer to a full-screen window in the foreground, with an input-only
// window over the whole screen, and keeps it when the program is killed: every click after
// went to that window. Closed, the program lets the pointer go.
int CloseFullScreen() {
  HWND window = FindWindowW(L"FullScreenTest", nullptr);
  return window != nullptr && PostMessageW(window, WM_CLOSE, 0, 0) ? 0 : 1;
}

int Session(bool lock) {
  HWND form = Form();
  if (form == nullptr)
    return 1;
  constexpr WPARAM kLock = 0x7;           // WTS_SESSION_LOCK
  constexpr WPARAM kUnlock = 0x8;         // WTS_SESSION_UNLOCK
  constexpr UINT kSessionChange = 0x2B1;  // WM_WTSSESSION_CHANGE
  return PostMessageW(form, kSessionChange, lock ? kLock : kUnlock, 0) ? 0 : 1;
}

std::wstring Wide(const char* text) {
  std::wstring wide(MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text, -1, wide.data(), static_cast<int>(wide.size()));
  wide.resize(wide.size() - 1);
  return wide;
}

std::string Utf8(const std::wstring& wide) {
  std::string text(WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr),
                   '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, text.data(), static_cast<int>(text.size()),
                      nullptr, nullptr);
  text.resize(text.size() - 1);
  return text;
}

// On one line, as the lines of the answer are the controls. Read without a message to the window,
// which a busy setup would answer late.
std::wstring TextOf(HWND window) {
  wchar_t buffer[512] = {};
  std::wstring text(buffer, InternalGetWindowText(window, buffer, 512));
  for (wchar_t& c : text)
    if (c == L'\r' || c == L'\n' || c == L'|')
      c = L' ';
  return text;
}

// The visible top-level window of that title, spaces at its ends aside: the uninstaller's title
// ends in one.
HWND FindTitled(const char* title) {
  struct Search {
    std::wstring wanted;
    HWND found = nullptr;
  } search{Wide(title)};
  EnumWindows(
      [](HWND window, LPARAM data) {
        auto& search = *reinterpret_cast<Search*>(data);
        std::wstring text = TextOf(window);
        text.erase(text.find_last_not_of(L' ') + 1);
        text.erase(0, text.find_first_not_of(L' '));
        if (!IsWindowVisible(window) || text != search.wanted)
          return TRUE;
        search.found = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// A page's visible controls, the setup's own buttons and those of the page inside it alike.
std::vector<HWND> VisibleControls(HWND top) {
  std::vector<HWND> found;
  EnumChildWindows(
      top,
      [](HWND child, LPARAM list) {
        if (IsWindowVisible(child))
          reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

int Controls(const char* title) {
  HWND top = FindTitled(title);
  if (top == nullptr) {
    std::fprintf(stderr, "window_probe: no shown window titled \"%s\"\n", title);
    return 1;
  }
  for (HWND control : VisibleControls(top)) {
    wchar_t kind[64] = {};
    GetClassNameW(control, kind, 64);
    const bool button = _wcsicmp(kind, L"Button") == 0;
    DWORD_PTR checked = 0;
    if (button)
      SendMessageTimeoutW(control, BM_GETCHECK, 0, 0, SMTO_ABORTIFHUNG, 2000, &checked);
    std::printf("%s|%s|%d\n", Utf8(kind).c_str(), Utf8(TextOf(control)).c_str(),
                checked == BST_CHECKED ? 1 : 0);
  }
  return 0;
}

// As a click tells a dialog: the button's command to its parent. A real click would need the
// setup in the foreground, which the desktop does not promise a window started in the background.
int Press(const char* title, const char* text) {
  HWND top = FindTitled(title);
  if (top == nullptr) {
    std::fprintf(stderr, "window_probe: no shown window titled \"%s\"\n", title);
    return 1;
  }
  const std::wstring wanted = Wide(text);
  for (HWND control : VisibleControls(top)) {
    std::wstring shown;
    for (wchar_t c : TextOf(control))
      if (c != L'&')
        shown += c;
    if (shown != wanted || !IsWindowEnabled(control))
      continue;
    PostMessageW(GetParent(control), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), BN_CLICKED),
                 reinterpret_cast<LPARAM>(control));
    return 0;
  }
  std::fprintf(stderr, "window_probe: no enabled button \"%s\" in \"%s\"\n", text, title);
  return 1;
}

// Every window of the ornament's tooltip class in the ornament's process, shown or not: the tip
// is made when it comes up and destroyed when it goes.
int Tips() {
  HWND form = Form();
  if (form == nullptr)
    return 1;
  struct Search {
    DWORD process = 0;
  } search;
  GetWindowThreadProcessId(form, &search.process);
  EnumWindows(
      [](HWND window, LPARAM data) {
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        wchar_t kind[64] = {};
        GetClassNameW(window, kind, 64);
        if (process != reinterpret_cast<Search*>(data)->process ||
            _wcsicmp(kind, L"FrostlumeTip") != 0) {
          return TRUE;
        }
        RECT rect{};
        GetWindowRect(window, &rect);
        std::printf("%s %ld %ld %ld %ld|%s\n", IsWindowVisible(window) ? "shown" : "hidden",
                    rect.left, rect.top, rect.right, rect.bottom, Utf8(TextOf(window)).c_str());
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return 0;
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
  if (argc == 3 && std::strcmp(argv[1], "controls") == 0)
    return Controls(argv[2]);
  if (argc == 4 && std::strcmp(argv[1], "press") == 0)
    return Press(argv[2], argv[3]);
  if (argc == 6 && std::strcmp(argv[1], "cover") == 0)
    return Cover(std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]));
  if (argc == 2 && std::strcmp(argv[1], "tips") == 0)
    return Tips();
  if (argc > 1 && std::strcmp(argv[1], "fullscreen") == 0)
    return FullScreen();
  if (argc > 1 && std::strcmp(argv[1], "close-fullscreen") == 0)
    return CloseFullScreen();
  if (argc > 1 && (std::strcmp(argv[1], "lock") == 0 || std::strcmp(argv[1], "unlock") == 0))
    return Session(std::strcmp(argv[1], "lock") == 0);
  return Probe();
}
