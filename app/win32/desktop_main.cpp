#include "app/win32/desktop_main.h"

#include <windows.h>
// After windows.h, whose types it uses.
#include <timeapi.h>

#include <cctype>
#include <string>
#include <thread>
#include <vector>

#include "app/desktop_arguments.h"
#include "app/win32/tfrm_main.h"
#include "language/win32/user_language.h"
#include "pictures/picture_store.h"
#include "scene/overlay_blend.h"
#include "win32/system_text.h"

namespace frostlume {
namespace {

// The name of the session's ornament: "Local\\" puts it in the session's own namespace, where no
// other session's processes see it.
constexpr wchar_t kInstanceName[] = L"Local\\Frostlume.Instance";
// How long a plain start waits for a running ornament that is still starting to show its window.
constexpr ULONGLONG kHandOverPatienceMs = 3000;

// Asks a running ornament's form to come forward with the keyboard focus; true when there is one.
bool BringRunningOrnamentForward() {
  const HWND running = FindWindowW(kFormClass, nullptr);
  if (running == nullptr)
    return false;
  // This start is the user's latest action: it may hand the foreground on.
  DWORD process = 0;
  GetWindowThreadProcessId(running, &process);
  AllowSetForegroundWindow(process);
  PostMessageW(running, kComeForwardMessage, 0, 0);
  return true;
}

}  // namespace

int RunDesktop(int argc, char** argv) {
  // One argument of its own, "add"; anything else is refused, so that a mistyped one does not
  // start an ornament that ignores it.
  const DesktopArguments arguments = ParseDesktopArguments(
      std::vector<std::string>(argv + 1, argv + argc), /*toolkit_options=*/false);
  if (!arguments.error.empty()) {
    std::string text = arguments.error;
    text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    text +=
        ".\n\nUsage: frostlume [add]\n       frostlume --render TICK --output FILE.png [options]";
    MessageBoxW(nullptr, Widen(text).c_str(), L"Frostlume", MB_OK | MB_ICONERROR);
    return 2;
  }

  // A plain start while an ornament runs brings that one forward instead of stacking a second
  // on it; "add" asks for another. The name is taken before the window is made, so that of two
  // starts at one instant one makes a window: a mutex in the session's own namespace, which
  // lives as long as a process of the session holds it.
  const HANDLE instance = CreateMutexW(nullptr, FALSE, kInstanceName);
  const bool name_taken = instance != nullptr && GetLastError() == ERROR_ALREADY_EXISTS;
  if (arguments.first_argument.empty() && name_taken) {
    // The holder may still be making its window: it is asked again until it has one, for a
    // while; a holder that never shows one leaves this start to open its own.
    const ULONGLONG deadline = GetTickCount64() + kHandOverPatienceMs;
    do {
      if (BringRunningOrnamentForward()) {
        CloseHandle(instance);
        return 0;
      }
      Sleep(50);
    } while (GetTickCount64() < deadline);
  }

  // The captions and messages in the user's language from here on; the command line's texts
  // stay as they are.
  InstallUserLanguage();

  // The pictures' runs are found and the blend's tables fill while the window class is
  // registered.
  std::thread warm_up([] {
    PictureStore::Embedded();
    PrepareOverlayBlend();
  });
  // Waitable timers keep to the system's clock period: 1 ms while the ornament runs.
  timeBeginPeriod(1);
  const bool registered = RegisterFormClass();
  warm_up.join();
  if (!registered) {
    MessageBoxW(nullptr, Widen(SystemErrorText(GetLastError())).c_str(), L"Frostlume",
                MB_OK | MB_ICONERROR);
    timeEndPeriod(1);
    return 1;
  }

  int code = 0;
  {
    TfrmMain frmMain(arguments.first_argument);
    frmMain.Show();
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    code = static_cast<int>(message.wParam);
  }
  timeEndPeriod(1);
  if (instance != nullptr)
    CloseHandle(instance);
  return code;
}

}  // namespace frostlume
