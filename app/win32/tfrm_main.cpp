#include "app/win32/tfrm_main.h"

#include <shellapi.h>
#include <wtsapi32.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "app/win32/desktop_queries.h"
#include "app/win32/input_messages.h"

#include "countdown/local_clock.h"
#include "settings/settings.h"
#include "settings/win32/registry_store.h"
#include "win32/system_text.h"
#include "window/surface_damage.h"
#include "window/window_surface.h"

namespace frostlume {
namespace {

constexpr const wchar_t* kFormClass = L"TfrmMain";
constexpr const wchar_t* kTitle = L"Frostlume";

// How often the foreground is looked at: a full-screen program comes and goes at human pace.
constexpr ULONGLONG kFullScreenCheckMs = 250;

// A message box with the program's own icon (resource 1, the one Explorer shows), where a
// standard icon would say nothing of the program that shows it.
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
                                .version = FROSTLUME_VERSION,
                                .settings_place = "HKEY_CURRENT_USER\\Software\\Frostlume"}) {
  // Made in its stacking band from the start.
  const DWORD band = core_.stored().on_top() ? WS_EX_TOPMOST : 0;
  // A tool window has no taskbar button and no place in the task switcher.
  CreateWindowExW(WS_EX_TOOLWINDOW | band, kFormClass, kTitle, WS_POPUP, 0, 0, 0, 0, nullptr,
                  nullptr, GetModuleHandleW(nullptr), this);
  layered_ = std::make_unique<LayeredWindow>(window_);
  scale_ = WholeDisplayScale({.logical_dpi = static_cast<double>(WindowDpi(window_))});
  // Nobody sees a locked session or a display that is off: told by the system, not polled.
  WTSRegisterSessionNotification(window_, NOTIFY_FOR_THIS_SESSION);
  display_notification_ = RegisterPowerSettingNotification(window_, &GUID_CONSOLE_DISPLAY_STATE,
                                                           DEVICE_NOTIFY_WINDOW_HANDLE);
  TimerGarland = std::make_unique<TickTimer>(window_, kGarlandMessage, kCreationIntervalMs);
  timerCountSnow = std::make_unique<TickTimer>(window_, kCountSnowMessage, kSnowCountIntervalMs);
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
      // Whatever the button, the window follows the mouse for as long as it is held. The window
      // moves itself rather than through the system's move command: that command's loop follows
      // the left button alone, and under Wine it hands the move to the window manager, which
      // loses a click that is over before the move begins.
      if (!core_.drag().moving()) {
        left_behind_.clear();
        core_.PointerPressed(ButtonOf(message), MessagePoint());
        drag_held_ = HeldFlag(message, w);
        SetCapture(window_);
      }
      return message == WM_XBUTTONDOWN ? TRUE : 0;
    case WM_MOUSEMOVE:
      if (core_.drag().moving()) {
        core_.PointerMoved(MessagePoint(), (w & drag_held_) != 0);
        if (!core_.drag().moving())
          ReleaseCapture();  // the button came up where this window did not hear it
      }
      return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
    case WM_XBUTTONUP:
      if (core_.drag().button() == ButtonOf(message)) {
        // The capture goes before the right button's menu takes the pointer.
        ReleaseCapture();
        core_.PointerReleased(ButtonOf(message), MessagePoint());
      }
      return message == WM_XBUTTONUP ? TRUE : 0;
    case WM_DPICHANGED:
      // Another monitor, or another scale setting: the window keeps its place and takes the
      // new whole factor.
      FollowScale(LOWORD(w));
      return 0;
    case WM_WINDOWPOSCHANGING:
      RefuseLateAnswer(*reinterpret_cast<WINDOWPOS*>(l));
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
        core_.Save(*this);
        DestroyWindow(window_);
      }
      return 0;
    case WM_QUERYENDSESSION:
      return TRUE;
    case WM_ENDSESSION:
      // The session ends and the process with it: the settings are saved now.
      if (w != FALSE && !closing_) {
        closing_ = true;
        core_.Save(*this);
      }
      return 0;
    case WM_DESTROY:
      window_ = nullptr;
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window_, message, w, l);
  }
}

void TfrmMain::Show() {
  core_.Show();
  left_behind_.clear();  // the start's placement is not a place left behind
  ShowWindow(window_, SW_SHOW);
}

void TfrmMain::TimerGarlandTimer() {
  if (const ULONGLONG now = GetTickCount64(); now - full_screen_checked_ >= kFullScreenCheckMs) {
    full_screen_checked_ = now;
    FollowFullScreen(FullScreenProgramOver(window_));
  }
  // Out of the way of a full-screen program, nothing is drawn or presented.
  if (!yielding_)
    core_.Tick();
}

void TfrmMain::FollowFullScreen(bool full_screen) {
  if (full_screen == yielding_)
    return;
  yielding_ = full_screen;
  if (yielding_) {
    // Out of the topmost band and beneath the program, whatever "Always OnTop" says; the check
    // mark stays as the user set it.
    layered_->SetTopmost(false);
    SetWindowPos(window_, GetForegroundWindow(), 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  } else {
    core_.pmiOnTopClick();
    core_.WindowLost();
  }
}

DesktopScreens TfrmMain::Screens() const {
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

void TfrmMain::PopMenu(ScreenPoint at) {
  menu_.Show(core_.menu());
  if (const std::optional<MenuItem> chosen = menu_.Track(window_, POINT{at.x, at.y}))
    core_.OnMenuItem(*chosen);
}

void TfrmMain::ShowAbout(std::string_view text) {
  ShowBox(window_, Widen(text), Widen(AboutTitle()));
}

void TfrmMain::GiveBackFocus() {
  if (focus_before_ != nullptr && IsWindow(focus_before_))
    SetForegroundWindow(focus_before_);
}
void TfrmMain::SetStackingBand(bool on_top) {
  // Beneath a full-screen program the band waits until it ends.
  if (!yielding_)
    layered_->SetTopmost(on_top);
}

WindowPosition TfrmMain::Position() const {
  RECT rect{};
  GetWindowRect(window_, &rect);
  return {rect.left, rect.top};
}

void TfrmMain::MoveTo(WindowPosition position) {
  const WindowPosition from = Position();
  if (position == from)
    return;
  // The place the window goes to is no longer one it has left, so that this move is not refused.
  std::erase(left_behind_, position);
  left_behind_.push_back(from);
  SetWindowPos(window_, nullptr, position.left, position.top, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Under Wine the X window manager answers each place the window asks for, and with quick moves an
// answer can come after the window has asked for the next place. Wine takes it for a move of the
// window manager's own and moves the window back there; the next frame's present then asks for
// that old place anew, and the window stays short of where the drag let it go. A move made by
// anyone but this window to a place it has left is such a late answer and is refused: the answer
// to its last move keeps it where it was let go. Only the window itself goes back to places it
// has left (MoveTo); a window manager or Windows moving it to a place of their own (a monitor
// removed) is followed as before.
void TfrmMain::RefuseLateAnswer(WINDOWPOS& change) const {
  if ((change.flags & SWP_NOMOVE) == 0 &&
      std::find(left_behind_.begin(), left_behind_.end(), WindowPosition{change.x, change.y}) !=
          left_behind_.end()) {
    change.flags |= SWP_NOMOVE;
  }
}

// ---------------------------------------------------------------------------------------------
// The window as the core sees it

void TfrmMain::ResizeWindow(int width, int height) {
  SetWindowPos(window_, nullptr, 0, 0, width * scale_, height * scale_,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TfrmMain::FollowScale(UINT dpi) {
  const int scale = WholeDisplayScale({.logical_dpi = static_cast<double>(dpi)});
  if (scale == scale_)
    return;
  scale_ = scale;
  if (const Bitmap* surface = core_.ornament().surface().window_buffer())
    ResizeWindow(surface->width(), surface->height());
  core_.WindowLost();
  core_.Tick();
}

std::optional<PresentTarget> TfrmMain::ReadyToPresent(ConstBitmapView surface,
                                                      std::uint8_t constant_alpha) {
  if (window_ == nullptr)
    return std::nullopt;
  const WindowPosition at = Position();
  return PresentTarget{
      constant_alpha, at.left, at.top, surface.width() * scale_, surface.height() * scale_, scale_};
}

bool TfrmMain::Put(ConstBitmapView surface, std::uint8_t constant_alpha,
                   const SurfaceDamage& changed) {
  // On a scaled screen each pixel is shown as a scale x scale block, never stretched by Windows.
  ConstBitmapView shown = surface;
  SurfaceDamage on_screen = changed;
  if (scale_ > 1) {
    on_screen = screen_surface_.Update(surface, scale_, 255, changed);
    shown = screen_surface_.view();
  }
  const std::vector<PixelRect> bands = DamageBands(on_screen, shown.width(), shown.height());
  const WindowPosition at = Position();
  return layered_->Put(shown, bands, constant_alpha, POINT{at.left, at.top});
}

void TfrmMain::ShowMessage(std::string_view message) {
  // Timers keep running while the message is open (its loop dispatches them); further messages
  // meanwhile are not stacked on top of it.
  if (box_open_)
    return;
  box_open_ = true;
  ShowBox(window_, Widen(message), kTitle);
  box_open_ = false;
}

}  // namespace frostlume
