// The one form on Qt: the ornament's borderless window, its two timers and its popup menu. It
// translates Qt's events into the desktop core's calls and offers the core the window, the
// screens, the timers and the message box.
#pragma once

#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <string>

#include "app/desktop_core.h"
#include "app/qt/desktop_lock_watch.h"
#include "app/qt/desktop_services.h"
#include "app/qt/message_boxes.h"
#include "app/qt/move_gesture.h"
#include "app/qt/scene_description.h"
#include "app/qt/x11_window_host.h"
#include "menu/qt/popup_menu.h"
#include "settings/desktop/autostart_entry.h"
#include "settings/desktop/ini_file_store.h"
#include "settings/settings.h"

namespace frostlume {

// Ends the program for a termination signal or the end of the desktop session, once the form's
// making has begun: also while its creation's message is open.
void RequestEnd();

class TfrmMain final : public QWidget, public DesktopPort {
 public:
  // Creates the window, still fully transparent. first_argument: the program's first
  // command-line argument, empty when it has none; stored: the settings as the start read them.
  TfrmMain(std::string first_argument, ScaleRequest scale_request, DesktopTraits desktop,
           StoredSettings stored);
  ~TfrmMain() override;

  // Ends the program for a termination signal or the end of the desktop session, also while a
  // message box is open or before the event loop runs: the box closes, the settings are saved
  // (what cannot be saved is said on stderr), and the event loop ends.
  void EndOnRequest();

  // Whether the form has closed: the program ends, and its event loop need not start.
  bool closed() const { return closed_; }
  // The program's exit code once the form has closed: 1 when it ended on a message that no one
  // could have seen, 0 otherwise.
  int exit_code() const { return exit_code_; }

  // Comes forward with the keyboard focus: a second plain start asks for this ornament.
  void ComeForward() { host_.TakeFocus(); }

  // Saves the settings of a program that is ending without a close (its display is gone), unless
  // a close saved them already. What cannot be saved is said on stderr: no window can show it.
  void SaveAtExit();

  // DesktopPort.
  std::string MakeLayered() override { return host_.MakeLayered(); }
  void ResizeWindow(int width, int height) override { host_.ResizeWindow(width, height); }
  std::shared_ptr<PixelMemory> SurfaceMemory(std::size_t bytes) override {
    return host_.SurfaceMemory(bytes);
  }
  int Scale() const override { return host_.scale(); }
  bool UppermostAt(int x, int y) override { return host_.UppermostAt(x, y); }
  std::optional<PresentTarget> ReadyToPresent(ConstBitmapView surface,
                                              std::uint8_t constant_alpha) override {
    return host_.ReadyToPresent(surface, constant_alpha);
  }
  bool Put(ConstBitmapView surface, std::uint8_t constant_alpha,
           const SurfaceDamage& changed) override {
    return host_.Put(surface, constant_alpha, changed);
  }
  WindowPosition Position() const override {
    const QPoint at = host_.Position();
    return {at.x(), at.y()};
  }
  void MoveTo(WindowPosition position) override { move(position.left, position.top); }
  void SetStackingBand(bool on_top) override { host_.SetStackingBand(on_top); }
  void StepAside(bool aside) override {
    if (aside)
      SceneDescription::HideTip();  // a tip would stay over the program, the pointer gone
    host_.StepAside(aside);
  }
  DesktopScreens Screens() const override { return ScreensNow(); }
  void SetTickInterval(int interval_ms) override { TimerGarland.setInterval(interval_ms); }
  bool WatchStacking(bool watch) override { return host_.WatchStacking(watch); }
  void SetSnowTimerRunning(bool running) override {
    running ? timerCountSnow.start() : timerCountSnow.stop();
  }
  void PopMenu(ScreenPoint at) override;
  bool OpenHomePage() override;
  void ShowAbout(std::string_view text) override { boxes_.ShowAbout(text); }
  void GiveBackFocus() override { host_.GiveBackFocus(); }
  void ShowMessage(std::string_view message) override { boxes_.ShowMessage(message); }
  void Close() override { close(); }
  void BeforeFirstFrame() override;
  void DescribeScene(std::string_view sentence) override { description_.Describe(sentence); }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  // Where the window's pixels are put by the host itself (painted on the screen), Qt has no
  // engine to paint them with; elsewhere Qt paints into its own buffer of the window.
  QPaintEngine* paintEngine() const override { return nullptr; }

 private:
  IniFileStore store_;
  XdgAutostartEntry autostart_;
  X11WindowHost host_;
  DesktopCore core_;
  PopupMenu menu_;
  MessageBoxes boxes_;
  QTimer TimerGarland;
  QTimer timerCountSnow;
  MoveGesture move_gesture_;
  DesktopLockWatch lock_watch_;
  SceneDescription description_;
  bool closed_ = false;
  int exit_code_ = 0;
};

}  // namespace frostlume
