#include "app/win32/tfrm_main.h"

#include <shellapi.h>
#include <windowsx.h>

#include <algorithm>
#include <string_view>
#include <vector>

#include "countdown/local_clock.h"
#include "settings/settings.h"
#include "settings/win32/registry_store.h"
#include "win32/system_text.h"
#include "window/surface_damage.h"
#include "window/window_surface.h"

#ifndef FROSTLUME_HOME_PAGE
#error \
    "FROSTLUME_HOME_PAGE names what the first item opens (empty: the About page beside the program)"
#endif

namespace frostlume {
namespace {

constexpr const wchar_t* kFormClass = L"TfrmMain";
constexpr const wchar_t* kTitle = L"Frostlume";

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

// The home page the program was built with, or else the About page beside the program.
std::wstring AboutPage() {
  if (const std::wstring home = Widen(FROSTLUME_HOME_PAGE); !home.empty())
    return home;
  std::wstring page = ProgramPath();
  page.resize(page.find_last_of(L"\\/") + 1);
  page += L"about.html";
  return GetFileAttributesW(page.c_str()) != INVALID_FILE_ATTRIBUTES ? page : std::wstring();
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

TfrmMain::TfrmMain(std::string first_argument) : first_argument_(std::move(first_argument)) {
  // Made in its stacking band from the start: the stored value is read once more by the settings.
  RegistryStore store;
  const DWORD band = StoredOnTop(store) ? WS_EX_TOPMOST : 0;
  // A tool window has no taskbar button and no place in the task switcher.
  CreateWindowExW(WS_EX_TOOLWINDOW | band, kFormClass, L"frmMain", WS_POPUP, 0, 0, 0, 0, nullptr,
                  nullptr, GetModuleHandleW(nullptr), this);
  layered_ = std::make_unique<LayeredWindow>(window_);
  scale_ = WholeDisplayScale({.logical_dpi = static_cast<double>(WindowDpi(window_))});
  TimerGarland = std::make_unique<TickTimer>(window_, kGarlandMessage, kCreationIntervalMs);
  timerCountSnow = std::make_unique<TickTimer>(window_, kCountSnowMessage, kSnowCountIntervalMs);
  FormCreate();
}

TfrmMain::~TfrmMain() {
  TimerGarland.reset();
  timerCountSnow.reset();
  FormDestroy();
  if (window_ != nullptr) {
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
      timerCountSnowTimer();
      return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_XBUTTONDOWN:
      FormMouseDown(message, w);
      return message == WM_XBUTTONDOWN ? TRUE : 0;
    case WM_MOUSEMOVE:
      FormMouseMove(w);
      return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
    case WM_XBUTTONUP:
      FormMouseUp(message);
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
        drag_.reset();
      return 0;
    case WM_CONTEXTMENU:
      // The mouse's menu opens where its press ended (FormMouseDown); this is the keyboard's.
      if (l == -1) {
        RECT rect{};
        GetWindowRect(window_, &rect);
        PopupAt({(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
      }
      return 0;
    case WM_CLOSE:
      if (!closing_) {
        closing_ = true;
        FormCloseQuery();
        DestroyWindow(window_);
      }
      return 0;
    case WM_QUERYENDSESSION:
      return TRUE;
    case WM_ENDSESSION:
      // The session ends and the process with it: the settings are saved now.
      if (w != FALSE && !closing_) {
        closing_ = true;
        FormCloseQuery();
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

// ---------------------------------------------------------------------------------------------
// Lifecycle

void TfrmMain::FormCreate() {
  ornament_.Create(*this);
}

void TfrmMain::Show() {
  FormShow();
  ShowWindow(window_, SW_SHOW);
}

void TfrmMain::FormShow() {
  menu_.SetCountdownCaptions(ornament_.Start(LocalClockNow(), LongDate));
  LoadSettings();
  RenderFrame();
}

void TfrmMain::FormCloseQuery() {
  // Settings the start has not loaded yet are not the user's: they are left as they are.
  if (settings_loaded_)
    SaveSettings();
}

void TfrmMain::FormDestroy() {
  ornament_.Destroy();
}

// Where the pointer was when the message being handled was sent: a later cursor read can be a
// motion or two behind (Wine) or ahead, and a quick release would end the move short of it.
namespace {

POINT MessagePoint() {
  const DWORD at = GetMessagePos();
  return {GET_X_LPARAM(at), GET_Y_LPARAM(at)};
}

}  // namespace

// Whatever the button, the window follows the mouse for as long as it is held. The window moves
// itself rather than through the system's move command: that command's loop follows the left
// button alone, and under Wine it hands the move to the window manager, which loses a click that
// is over before the move begins.
void TfrmMain::FormMouseDown(UINT button_message, WPARAM state) {
  if (drag_)
    return;  // a second button during a move
  const UINT release = button_message == WM_LBUTTONDOWN   ? WM_LBUTTONUP
                       : button_message == WM_RBUTTONDOWN ? WM_RBUTTONUP
                       : button_message == WM_MBUTTONDOWN ? WM_MBUTTONUP
                                                          : WM_XBUTTONUP;
  const WPARAM held = button_message == WM_LBUTTONDOWN        ? MK_LBUTTON
                      : button_message == WM_RBUTTONDOWN      ? MK_RBUTTON
                      : button_message == WM_MBUTTONDOWN      ? MK_MBUTTON
                      : GET_XBUTTON_WPARAM(state) == XBUTTON1 ? MK_XBUTTON1
                                                              : MK_XBUTTON2;
  const POINT cursor = MessagePoint();
  const WindowPosition at = FormPosition();
  drag_ = Drag{release, held, {cursor.x - at.left, cursor.y - at.top}};
  left_behind_.clear();
  SetCapture(window_);
}

void TfrmMain::FormMouseMove(WPARAM state) {
  if (!drag_)
    return;
  if ((state & drag_->held) == 0) {
    // The button came up where this window did not hear it.
    drag_.reset();
    ReleaseCapture();
    return;
  }
  FollowPointer();
}

void TfrmMain::FollowPointer() {
  const POINT cursor = MessagePoint();
  const WindowPosition to{cursor.x - drag_->grip.x, cursor.y - drag_->grip.y};
  const WindowPosition from = FormPosition();
  if (to == from)
    return;
  // The place the window goes to is no longer one it has left, so that this move is not refused.
  std::erase(left_behind_, to);
  left_behind_.push_back(from);
  SetFormPosition(to);
}

// Under Wine the X window manager answers each place the window asks for, and with quick moves an
// answer can come after the window has asked for the next place. Wine takes it for a move of the
// window manager's own and moves the window back there; the next frame's present then asks for
// that old place anew, and the window stays short of where the drag let it go. A move made by
// anyone but the drag to a place the drag has left is such a late answer and is refused: the
// answer to the drag's last move keeps the window where it was let go. Only the drag itself goes
// back to places it has left (FollowPointer); a window manager or Windows moving the window to
// a place of their own (a monitor removed) is followed as before.
void TfrmMain::RefuseLateAnswer(WINDOWPOS& change) const {
  if ((change.flags & SWP_NOMOVE) == 0 &&
      std::find(left_behind_.begin(), left_behind_.end(), WindowPosition{change.x, change.y}) !=
          left_behind_.end()) {
    change.flags |= SWP_NOMOVE;
  }
}

void TfrmMain::FormMouseUp(UINT button_message) {
  if (!drag_ || drag_->release != button_message)
    return;
  FollowPointer();
  drag_.reset();
  ReleaseCapture();
  // The right button's menu opens when the button comes up, after the move it started.
  if (button_message == WM_RBUTTONUP)
    PopupAt(MessagePoint());
}

void TfrmMain::TimerGarlandTimer() {
  if (const ULONGLONG now = GetTickCount64(); now - full_screen_checked_ >= kFullScreenCheckMs) {
    full_screen_checked_ = now;
    FollowFullScreen(FullScreenProgramOver(window_));
  }
  // Out of the way of a full-screen program, nothing is drawn or presented.
  if (!yielding_)
    RenderFrame();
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
    pmiOnTopClick();
    present_policy_.WindowLost();
  }
}

void TfrmMain::timerCountSnowTimer() {
  ornament_.CountSnow();
}

void TfrmMain::RenderFrame() {
  ornament_.Tick(*this, ReadTickChecks(*this), LocalClockNow);
}

// ---------------------------------------------------------------------------------------------
// Settings

void TfrmMain::LoadSettings() {
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  const ScreenRect desktop{GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                           GetSystemMetrics(SM_CXVIRTUALSCREEN),
                           GetSystemMetrics(SM_CYVIRTUALSCREEN)};
  std::vector<Monitor> monitors;
  EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&monitors));
  StartEnvironment environment{first_argument_, ToScreenRect(work),   desktop,
                               monitors,        WindowLayout{scale_}, ornament_.random()};
  RegistryStore store;
  RunKeyEntry autostart;
  // The message comes once everything is applied: a close while it is open saves the settings
  // as loaded.
  struct Kept final : MessageSink {
    std::string text;
    void ShowMessage(std::string_view message) override { text = message; }
  } message;
  loaded_ = frostlume::LoadSettings(store, autostart, *this, environment, message);
  settings_loaded_ = true;
  if (!message.text.empty())
    ShowMessage(message.text);
}

void TfrmMain::SaveSettings() {
  RegistryStore store;
  RunKeyEntry autostart;
  frostlume::SaveSettings(store, autostart, *this, Narrow(ProgramPath()), *this, &loaded_);
}

// ---------------------------------------------------------------------------------------------
// Menu

void TfrmMain::PopupAt(POINT at) {
  if (const std::optional<MenuItem> chosen = menu_.Track(window_, at))
    MenuClick(*chosen);
}

void TfrmMain::MenuClick(MenuItem item) {
  menu_.Click(item);  // auto items turn their mark over before the handler runs
  const auto in = [item](const auto& group) {
    return std::find(group.begin(), group.end(), item) != group.end();
  };
  if (item == MenuItem::pmiAbout) {
    pmiAboutClick();
  } else if (in(kSpeedItems)) {
    RunSpeedHandler(item);
  } else if (in(kCountdownItems)) {
    menu_.SetChecked(item, true);
  } else if (item == MenuItem::pmiSnow) {
    ornament_.SetSnowOn(menu_.Checked(MenuItem::pmiSnow));
  } else if (in(kTransparencyItems)) {
    const auto level = std::find(kTransparencyItems.begin(), kTransparencyItems.end(), item) -
                       kTransparencyItems.begin();
    SetWindowOpacity(kTransparencyAlpha[static_cast<std::size_t>(level)]);
  } else if (item == MenuItem::pmiOnTop) {
    pmiOnTopClick();
  } else if (item == MenuItem::pmiExit) {
    PostMessageW(window_, WM_CLOSE, 0, 0);
  }
}

void TfrmMain::pmiAboutClick() {
  if (const std::wstring page = AboutPage(); !page.empty())
    ShellExecuteW(nullptr, L"open", page.c_str(), nullptr, nullptr, SW_SHOWMAXIMIZED);
}

void TfrmMain::RunSpeedHandler(MenuItem speed_item) {
  for (std::size_t i = 0; i < kSpeedItems.size(); ++i) {
    if (kSpeedItems[i] == speed_item) {
      menu_.SetChecked(speed_item, true);
      TimerGarland->SetInterval(kSpeedIntervalMs[i]);
    }
  }
}

void TfrmMain::SetWindowOpacity(std::uint8_t alpha) {
  ornament_.SetWindowOpacity(*this, alpha);
}

void TfrmMain::pmiOnTopClick() {
  // Beneath a full-screen program the band waits until it ends.
  if (!yielding_)
    layered_->SetTopmost(menu_.Checked(MenuItem::pmiOnTop));
}

WindowPosition TfrmMain::FormPosition() const {
  RECT rect{};
  GetWindowRect(window_, &rect);
  return {rect.left, rect.top};
}

void TfrmMain::SetFormPosition(WindowPosition position) {
  SetWindowPos(window_, nullptr, position.left, position.top, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// ---------------------------------------------------------------------------------------------
// The window as the engine sees it

std::string TfrmMain::MakeLayered() {
  return layered_->MakeLayered();
}

void TfrmMain::ResizeWindow(int width, int height) {
  SetWindowPos(window_, nullptr, 0, 0, width * scale_, height * scale_,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TfrmMain::FollowScale(UINT dpi) {
  const int scale = WholeDisplayScale({.logical_dpi = static_cast<double>(dpi)});
  if (scale == scale_)
    return;
  scale_ = scale;
  if (const Bitmap* surface = ornament_.surface().window_buffer())
    ResizeWindow(surface->width(), surface->height());
  present_policy_.WindowLost();
  RenderFrame();
}

bool TfrmMain::SceneVisible() {
  return layered_->UppermostAt(kProbeX * scale_, kProbeY * scale_);
}

bool TfrmMain::Present(ConstBitmapView surface, std::uint8_t constant_alpha,
                       const SurfaceDamage& damage, PresentKind kind) {
  if (window_ == nullptr)
    return false;
  const WindowPosition at = FormPosition();
  const PresentTarget target{
      constant_alpha, at.left, at.top, surface.width() * scale_, surface.height() * scale_, scale_};
  const PresentPolicy::Send send = present_policy_.Decide(kind, target, damage);
  if (send == PresentPolicy::Send::kNothing)
    return true;  // a layered window keeps showing what it was last given
  const SurfaceDamage sent = send == PresentPolicy::Send::kDamage ? damage : SurfaceDamage::Whole();
  // On a scaled screen each pixel is shown as a scale x scale block, never stretched by Windows.
  ConstBitmapView shown = surface;
  SurfaceDamage on_screen = sent;
  if (scale_ > 1) {
    on_screen = screen_surface_.Update(surface, scale_, 255, sent);
    shown = screen_surface_.view();
  }
  const std::vector<PixelRect> changed = DamageBands(on_screen, shown.width(), shown.height());
  const bool put = layered_->Put(shown, changed, constant_alpha, POINT{at.left, at.top});
  present_policy_.Presented(target, put);
  return put;
}

void TfrmMain::ShowFailure(std::string_view message) {
  ShowModalMessage(message);
}

void TfrmMain::ShowMessage(std::string_view message) {
  ShowModalMessage(message);
}

void TfrmMain::ShowModalMessage(std::string_view message) {
  // Timers keep running while the message is open (its loop dispatches them); further messages
  // meanwhile are not stacked on top of it.
  if (box_open_)
    return;
  box_open_ = true;
  MessageBoxW(window_, Widen(message).c_str(), kTitle, MB_OK | MB_TOPMOST | MB_SETFOREGROUND);
  box_open_ = false;
}

}  // namespace frostlume
