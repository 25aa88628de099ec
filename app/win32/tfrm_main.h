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
#include "app/win32/form_window.h"
#include "app/win32/input_messages.h"
#include "app/win32/scene_description.h"
#include "app/win32/scene_tip.h"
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
// The form's window class, by which a second start finds it.
inline constexpr const wchar_t* kFormClass = L"TfrmMain";

class TfrmMain final : public DesktopPort {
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
  std::string MakeLayered() override { return window_host_.MakeLayered(); }
  void ResizeWindow(int width, int height) override { window_host_.ResizeWindow(width, height); }
  int Scale() const override { return window_host_.scale(); }
  bool UppermostAt(int x, int y) override { return window_host_.UppermostAt(x, y); }
  std::optional<PresentTarget> ReadyToPresent(ConstBitmapView surface,
                                              std::uint8_t constant_alpha) override {
    return window_host_.ReadyToPresent(surface, constant_alpha);
  }
  bool Put(ConstBitmapView surface, std::uint8_t constant_alpha,
           const SurfaceDamage& changed) override {
    return window_host_.Put(surface, constant_alpha, changed);
  }
  WindowPosition Position() const override { return window_host_.Position(); }
  void MoveTo(WindowPosition position) override { window_host_.MoveTo(position); }
  void SetStackingBand(bool on_top) override { window_host_.SetStackingBand(on_top); }
  void StepAside(bool aside) override {
    if (aside)
      tip_.Hide();  // it would stay over the program in front
    window_host_.StepAside(aside);
  }
  DesktopScreens Screens() const override { return ScreensNow(); }
  void SetTickInterval(int interval_ms) override { TimerGarland->SetInterval(interval_ms); }
  void SetSnowTimerRunning(bool running) override { timerCountSnow->SetRunning(running); }
  void PopMenu(ScreenPoint at) override;
  bool OpenHomePage() override { return OpenHomePageInBrowser(); }
  void ShowAbout(std::string_view text) override;
  void GiveBackFocus() override;
  void Close() override { PostMessageW(window_, WM_CLOSE, 0, 0); }
  void ShowMessage(std::string_view message) override;
  void DescribeScene(std::string_view sentence) override {
    description_.Describe(sentence);
    tip_.Say(sentence);
  }

 private:
  friend bool RegisterFormClass();
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM w, LPARAM l);
  LRESULT Handle(UINT message, WPARAM w, LPARAM l);

  // The tick, after a look at whether a full-screen program is in front.
  void TimerGarlandTimer();

  RegistryStore store_;
  RunKeyEntry autostart_;
  HWND window_ = nullptr;
  FormWindow window_host_;
  DesktopCore core_;
  PopupMenu menu_;
  SceneDescription description_;
  SceneTip tip_;
  std::unique_ptr<TickTimer> TimerGarland;
  std::unique_ptr<TickTimer> timerCountSnow;
  ULONGLONG full_screen_checked_ = 0;            // GetTickCount64 of the last look
  HPOWERNOTIFY display_notification_ = nullptr;  // the display's power state, told as it changes
  HWND focus_before_ = nullptr;  // the window that had the focus before this one took it
  PointerMessages pointer_;
  bool closing_ = false;  // the window is on its way out
};

// Registers the form's window class; once per process, before the first form.
bool RegisterFormClass();

}  // namespace frostlume
