// The one form on Windows: the ornament's layered tool window, its two timers and its popup
// menu. It translates the window's messages into the desktop core's calls and offers the core
// the window, the monitors, the timers and the message box.
#pragma once

#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/desktop_core.h"
#include "app/win32/desktop_queries.h"
#include "app/win32/tick_timer.h"
#include "menu/win32/popup_menu.h"
#include "settings/win32/registry_store.h"
#include "window/display_scale.h"
#include "window/win32/layered_window.h"

namespace frostlume {

// Messages the timers post to the form.
inline constexpr UINT kGarlandMessage = WM_APP + 1;
inline constexpr UINT kCountSnowMessage = WM_APP + 2;
// What a second plain start posts to the running ornament's form.
inline constexpr UINT kComeForwardMessage = WM_APP + 3;

class TfrmMain final : public DesktopPort, public MessageSink {
 public:
  // Creates the window, still fully transparent. first_argument: the program's first
  // command-line argument, empty when it has none.
  explicit TfrmMain(std::string first_argument);
  ~TfrmMain() override;
  TfrmMain(const TfrmMain&) = delete;
  TfrmMain& operator=(const TfrmMain&) = delete;

  // Runs the start sequence and shows the window.
  void Show();
  HWND handle() const { return window_; }

  // DesktopPort.
  std::string MakeLayered() override { return layered_->MakeLayered(); }
  void ResizeWindow(int width, int height) override;
  int Scale() const override { return scale_; }
  bool UppermostAt(int x, int y) override { return layered_->UppermostAt(x, y); }
  std::optional<PresentTarget> ReadyToPresent(ConstBitmapView surface,
                                              std::uint8_t constant_alpha) override;
  bool Put(ConstBitmapView surface, std::uint8_t constant_alpha,
           const SurfaceDamage& changed) override;
  WindowPosition Position() const override;
  void MoveTo(WindowPosition position) override;
  void SetStackingBand(bool on_top) override;
  DesktopScreens Screens() const override;
  void SetTickInterval(int interval_ms) override { TimerGarland->SetInterval(interval_ms); }
  void SetSnowTimerRunning(bool running) override { timerCountSnow->SetRunning(running); }
  void PopMenu(ScreenPoint at) override;
  bool OpenHomePage() override { return OpenHomePageInBrowser(); }
  void ShowAbout(std::string_view text) override;
  void GiveBackFocus() override;
  void ShowMessage(std::string_view message) override;
  void Close() override { PostMessageW(window_, WM_CLOSE, 0, 0); }

 private:
  friend bool RegisterFormClass();
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM w, LPARAM l);
  LRESULT Handle(UINT message, WPARAM w, LPARAM l);

  void TimerGarlandTimer();
  // Refuses a move made by anyone but this window to a place the window has left since the last
  // press: the X window manager's late answer to an earlier move, under Wine.
  void RefuseLateAnswer(WINDOWPOS& change) const;
  // Leaves the topmost band and stops presenting while a full-screen program holds the
  // foreground on the window's monitor; comes back when it ends.
  void FollowFullScreen(bool full_screen);
  // Takes the scale of the window's monitor; the window is resized in place when it changes.
  void FollowScale(UINT dpi);

  RegistryStore store_;
  RunKeyEntry autostart_;
  HWND window_ = nullptr;
  std::unique_ptr<LayeredWindow> layered_;
  // Screen pixels per surface pixel: the whole factor nearest the window's DPI over 96.
  int scale_ = 1;
  DesktopCore core_;
  PopupMenu menu_;
  std::unique_ptr<TickTimer> TimerGarland;
  std::unique_ptr<TickTimer> timerCountSnow;
  ScreenSurface screen_surface_;                 // the surface as the screen shows it, when scaled
  bool yielding_ = false;                        // a full-screen program holds the foreground
  ULONGLONG full_screen_checked_ = 0;            // GetTickCount64 of the last look
  HPOWERNOTIFY display_notification_ = nullptr;  // the display's power state, told as it changes
  HWND focus_before_ = nullptr;  // the window that had the focus before this one took it
  WPARAM drag_held_ = 0;
  // The places the window moved itself away from since the last press.
  std::vector<WindowPosition> left_behind_;  // the key-state flag of the button moving the window
  bool closing_ = false;
  bool box_open_ = false;  // the one message box open, if any
};

// Registers the form's window class; once per process, before the first form.
bool RegisterFormClass();

// Asks a running ornament's form to come forward with the keyboard focus; true when there is one.
bool BringRunningOrnamentForward();

}  // namespace frostlume
