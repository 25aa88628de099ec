#include "app/win32/tfrm_main.h"

#include <shellapi.h>
#include <wtsapi32.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "app/win32/desktop_queries.h"
#include "app/win32/input_messages.h"
#include "app/win32/zone_name.h"

#include "countdown/local_clock.h"
#include "settings/settings.h"
#include "settings/win32/registry_store.h"
#include "win32/system_text.h"
#include "window/surface_damage.h"
#include "window/window_surface.h"

namespace frostlume {
namespace {

constexpr const wchar_t* kTitle = L"Frostlume";

// How often the foreground is looked at: a full-screen program comes and goes at human pace.
constexpr ULONGLONG kFullScreenCheckMs = 250;

}  // namespace

bool RegisterFormClass() {
  WNDCLASSEXW form_class{};
  form_class.cbSize = sizeof form_class;
  form_class.lpfnWndProc = TfrmMain::WindowProc;
  form_class.hInstance = GetModuleHandleW(nullptr);
  form_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  form_class.hIcon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1));
  form_class.lpszClassName = kFormClass;
  return RegisterClassExW(&form_class) != 0;
}

TfrmMain::TfrmMain(std::string first_argument)
    : core_(*this, DesktopSetup{.first_argument = std::move(first_argument),
                                .stored = ReadStoredSettings(store_),
                                .store = store_,
                                .autostart = autostart_,
                                .program_path = Narrow(ProgramPath()),
                                .long_date = LongDate,
                                .platform = MenuPlatform::kWindows,
                                .zone_name = LocalZoneName(),
                                .version = FROSTLUME_VERSION,
                                .settings_place = "HKEY_CURRENT_USER\\Software\\Frostlume"}) {
  // Made in its stacking band from the start.
  const DWORD band = core_.stored().on_top() ? WS_EX_TOPMOST : 0;
  // A tool window has no taskbar button and no place in the task switcher.
  CreateWindowExW(WS_EX_TOOLWINDOW | band, kFormClass, kTitle, WS_POPUP, 0, 0, 0, 0, nullptr,
                  nullptr, GetModuleHandleW(nullptr), this);
  window_host_.Attach(window_);
  description_.Attach(window_);
  tip_.Attach(window_);
  // Nobody sees a locked session or a display that is off: told by the system, not polled.
  WTSRegisterSessionNotification(window_, NOTIFY_FOR_THIS_SESSION);
  display_notification_ = RegisterPowerSettingNotification(window_, &GUID_CONSOLE_DISPLAY_STATE,
                                                           DEVICE_NOTIFY_WINDOW_HANDLE);
  TimerGarland = std::make_unique<TickTimer>(window_, kGarlandMessage, kCreationIntervalMs);
  timerCountSnow = std::make_unique<TickTimer>(window_, kCountSnowMessage, kSnowCountIntervalMs);
  timerCountSnow->SetRunning(false);  // until the core asks: the ticks count the snow
  core_.Create();
}

TfrmMain::~TfrmMain() {
  TimerGarland.reset();
  timerCountSnow.reset();
  core_.Destroy();
  if (display_notification_ != nullptr)
    UnregisterPowerSettingNotification(display_notification_);
  if (window_ != nullptr) {
    WTSUnRegisterSessionNotification(window_);
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
  }
}

LRESULT CALLBACK TfrmMain::WindowProc(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_NCCREATE) {
    auto* form = static_cast<TfrmMain*>(reinterpret_cast<CREATESTRUCTW*>(l)->lpCreateParams);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    form->window_ = window;
  }
  auto* form = reinterpret_cast<TfrmMain*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  return form != nullptr ? form->Handle(message, w, l) : DefWindowProcW(window, message, w, l);
}

LRESULT TfrmMain::Handle(UINT message, WPARAM w, LPARAM l) {
  switch (message) {
    case kGarlandMessage:
      TimerGarland->Delivered();
      TimerGarlandTimer();
      return 0;
    case kCountSnowMessage:
      timerCountSnow->Delivered();
      core_.CountSnow();
      return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_XBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
    case WM_XBUTTONUP:
      return pointer_.Handle(window_, core_, window_host_.late_moves(), message, w);
    case WM_DPICHANGED:
      // Another monitor, or another scale setting: the window keeps its place and takes the
      // new whole factor.
      if (window_host_.FollowDpi(LOWORD(w)))
        core_.ScaleChanged();
      return 0;
    case WM_WINDOWPOSCHANGING:
      window_host_.late_moves().RefuseLateAnswer(*reinterpret_cast<WINDOWPOS*>(l));
      return DefWindowProcW(window_, message, w, l);
    case WM_CAPTURECHANGED:
      // Another window took the mouse: the move ends where it is. A capture merely lost (Wine
      // loses it at times while the window moves) leaves the move going: its button's release
      // or a motion without it ends it.
      if (l != 0 && reinterpret_cast<HWND>(l) != window_)
        core_.PointerTaken();
      return 0;
    case WM_CONTEXTMENU:
      // The mouse's menu opens where its press ended; this is the keyboard's.
      if (l == -1)
        core_.OnKey(Key::kMenu, false);
      return 0;
    case WM_KEYDOWN:
      if (const std::optional<Key> key = KeyOf(w)) {
        core_.OnKey(*key, GetKeyState(VK_SHIFT) < 0);
        return 0;
      }
      return DefWindowProcW(window_, message, w, l);
    case WM_ACTIVATE:
      // The window losing the focus to this one gets it back on Escape.
      if (LOWORD(w) != WA_INACTIVE && l != 0)
        focus_before_ = reinterpret_cast<HWND>(l);
      return DefWindowProcW(window_, message, w, l);
    case WM_WTSSESSION_CHANGE:
      if (w == WTS_SESSION_LOCK || w == WTS_SESSION_UNLOCK)
        core_.SetScreenDark(DarkScreen::kSessionLocked, w == WTS_SESSION_LOCK);
      return 0;
    case WM_POWERBROADCAST:
      if (w == PBT_POWERSETTINGCHANGE) {
        if (const std::optional<bool> off = DisplayOff(l))
          core_.SetScreenDark(DarkScreen::kDisplayOff, *off);
        return TRUE;
      }
      return DefWindowProcW(window_, message, w, l);
    case kComeForwardMessage:
      SetForegroundWindow(window_);
      SetFocus(window_);
      return 0;
    case WM_CLOSE:
      if (!closing_) {
        closing_ = true;
        core_.SaveOnce();
        DestroyWindow(window_);
      }
      return 0;
    case WM_QUERYENDSESSION:
      return TRUE;
    case WM_ENDSESSION:
      // The session ends and the process with it: the settings are saved now.
      if (w != FALSE)
        core_.SaveOnce();
      return 0;
    case WM_DESTROY:
      window_ = nullptr;
      window_host_.Detach();
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window_, message, w, l);
  }
}

void TfrmMain::Show() {
  core_.Show();
  window_host_.late_moves().Forget();  // the start's placement is not a place left behind
  ShowWindow(window_, SW_SHOW);
}

void TfrmMain::TimerGarlandTimer() {
  if (const ULONGLONG now = GetTickCount64(); now - full_screen_checked_ >= kFullScreenCheckMs) {
    full_screen_checked_ = now;
    core_.SetFullScreenInFront(FullScreenProgramOver(window_));
  }
  core_.Tick();
}

void TfrmMain::PopMenu(ScreenPoint at) {
  menu_.Show(core_.menu());
  tip_.Hold(true);
  const std::optional<MenuItem> chosen = menu_.Track(window_, POINT{at.x, at.y});
  tip_.Hold(false);
  if (chosen)
    core_.OnMenuItem(*chosen);
}

void TfrmMain::ShowAbout(std::string_view text) {
  ShowBox(window_, Widen(text), Widen(AboutTitle()));
}

void TfrmMain::GiveBackFocus() {
  if (focus_before_ != nullptr && IsWindow(focus_before_))
    SetForegroundWindow(focus_before_);
}

void TfrmMain::ShowMessage(std::string_view message) {
  // Timers keep running while the message is open: its loop dispatches them.
  ShowBox(window_, Widen(message), kTitle);
}

}  // namespace frostlume
