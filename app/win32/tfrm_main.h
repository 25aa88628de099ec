// The one form on Windows: the ornament's layered tool window, its two animation timers and its
// popup menu, wired to the engine. It holds no scene logic; it hands events to the engine and
// shows what the engine composed.
#pragma once

#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ornament.h"
#include "app/win32/tick_timer.h"
#include "menu/win32/popup_menu.h"
#include "settings/settings.h"
#include "settings/settings_form.h"
#include "window/display_scale.h"
#include "window/present_policy.h"
#include "window/win32/layered_window.h"
#include "window/window_host.h"

namespace frostlume {

// The visibility probe's point, as an offset in the window: scene pixel (60, 25).
inline constexpr int kProbeX = 75;
inline constexpr int kProbeY = 40;

// Messages the timers post to the form.
inline constexpr UINT kGarlandMessage = WM_APP + 1;
inline constexpr UINT kCountSnowMessage = WM_APP + 2;

class TfrmMain final : public WindowHost, public SettingsForm, public MessageSink {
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

  // What the engine asks of the window.
  std::string MakeLayered() override;
  void ResizeWindow(int width, int height) override;
  bool SceneVisible() override;
  bool Present(ConstBitmapView surface, std::uint8_t constant_alpha, const SurfaceDamage& damage,
               PresentKind kind) override;
  void ShowFailure(std::string_view message) override;

  // The live settings as the settings code reads and applies them.
  bool Checked(MenuItem item) const override { return menu_.Checked(item); }
  void SetChecked(MenuItem item, bool checked) override { menu_.SetChecked(item, checked); }
  void RunSpeedHandler(MenuItem speed_item) override;
  void SetWindowOpacity(std::uint8_t alpha) override;
  void pmiOnTopClick() override;
  WindowPosition FormPosition() const override;
  void SetFormPosition(WindowPosition position) override;
  void SetSnowOn(bool on) override { ornament_.SetSnowOn(on); }
  void ShowMessage(std::string_view message) override;

 private:
  friend bool RegisterFormClass();
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM w, LPARAM l);
  LRESULT Handle(UINT message, WPARAM w, LPARAM l);

  // Lifecycle.
  void FormCreate();
  void FormShow();
  void FormCloseQuery();
  void FormDestroy();
  void FormMouseDown(UINT button_message, WPARAM state);
  void FormMouseMove(WPARAM state);
  // Moves the window so that the grip is under the pointer of the message being handled.
  void FollowPointer();
  // Refuses a move made by anyone but the drag to a place the latest drag has left.
  void RefuseLateAnswer(WINDOWPOS& change) const;
  void FormMouseUp(UINT button_message);
  void TimerGarlandTimer();
  void timerCountSnowTimer();
  void RenderFrame();

  // Settings, read at start and written at every close.
  void LoadSettings();
  void SaveSettings();

  // Menu.
  void PopupAt(POINT at);
  void MenuClick(MenuItem item);
  void pmiAboutClick();

  void ShowModalMessage(std::string_view message);
  // Leaves the topmost band and stops presenting while a full-screen program holds the
  // foreground on the window's monitor; comes back when it ends.
  void FollowFullScreen(bool full_screen);
  // Takes the scale of the window's monitor; the window is resized in place when it changes.
  void FollowScale(UINT dpi);

  std::string first_argument_;
  Ornament ornament_;
  PopupMenu menu_;
  HWND window_ = nullptr;
  std::unique_ptr<LayeredWindow> layered_;
  std::unique_ptr<TickTimer> TimerGarland;
  std::unique_ptr<TickTimer> timerCountSnow;
  PresentPolicy present_policy_;
  // Screen pixels per surface pixel: the whole factor nearest the window's DPI over 96.
  int scale_ = 1;
  ScreenSurface screen_surface_;       // WindowBuffer as the screen shows it, when scaled
  bool yielding_ = false;              // a full-screen program holds the foreground
  ULONGLONG full_screen_checked_ = 0;  // GetTickCount64 of the last look
  bool settings_loaded_ = false;       // the stored settings are applied: a close may save them
  LoadedValues loaded_;                // the values as applied, for the save to tell what changed
  bool closing_ = false;
  bool box_open_ = false;  // the one message box open, if any

  // A press moves the window until its button comes up.
  struct Drag {
    UINT release;  // the button-up message that ends it
    WPARAM held;   // its button's MK_ flag in a motion's key state
    POINT grip;    // the pressed point's offset in the window
  };
  std::optional<Drag> drag_;
  // The places the latest drag moved the window away from, until the next press.
  std::vector<WindowPosition> left_behind_;
};

// Registers the form's window class; once per process, before the first form.
bool RegisterFormClass();

}  // namespace frostlume
