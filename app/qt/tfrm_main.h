// The one form: the ornament's borderless window, its two animation timers and its popup menu,
// wired to the engine. It holds no scene logic; it hands events to the engine and shows what the
// engine composed.
#pragma once

#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ornament.h"
#include "app/qt/move_gesture.h"
#include "menu/qt/popup_menu.h"
#include "pictures/picture_store.h"
#include "scene/random.h"
#include "scene/scene.h"
#include "settings/settings.h"
#include "settings/settings_form.h"
#include "window/display_scale.h"
#include "window/pixel_region.h"
#include "window/window_host.h"
#include "window/window_surface.h"
#include "window/x11/window_shapes.h"
#include "window/x11/x11_window_system.h"

class QMessageBox;

namespace frostlume {

// The visibility probe's point, as an offset in the window: scene pixel (60, 25).
inline constexpr int kProbeX = 75;
inline constexpr int kProbeY = 40;

// What the desktop asks of its programs' scale, as the environment gave it before Qt started
// (Qt is kept from scaling the window itself: see WholeDisplayScale).
struct ScaleRequest {
  std::string scale_factor;          // QT_SCALE_FACTOR
  std::string screen_scale_factors;  // QT_SCREEN_SCALE_FACTORS
};

// What the desktop lets the window do, where that differs from a plain X desktop.
struct DesktopTraits {
  // The X server is XWayland: a Wayland compositor shows the window, and those of wlroots do not
  // weigh it by _NET_WM_WINDOW_OPACITY. The present weighs the pixels by the constant alpha
  // itself, which looks the same everywhere.
  bool weigh_opacity = false;
  // The window manager puts every window where it likes and moves it back from wherever the
  // window asks to go (wlroots' window manager for XWayland centres them all). The window is
  // left unmanaged (override-redirect) instead: it keeps its own place, moves itself, and the
  // compositor shows it above every other window, so it is always on top.
  bool unmanaged = false;
};

// The traits of the desktop Qt has connected to.
DesktopTraits ReadDesktopTraits();

// Ends the program for a termination signal or the end of the desktop session, once the form's
// making has begun: also while its creation's message is open.
void RequestEnd();

class TfrmMain final : public QWidget, public WindowHost, public SettingsForm, public MessageSink {
 public:
  // Creates the window, still fully transparent. first_argument: the program's first
  // command-line argument, empty when it has none; stored: the settings as the start read them.
  TfrmMain(std::string first_argument, ScaleRequest scale_request, DesktopTraits desktop,
           StoredSettings stored);
  ~TfrmMain() override;

  // What the engine asks of the window.
  std::string MakeLayered() override;
  void ResizeWindow(int width, int height) override;
  std::shared_ptr<PixelMemory> SurfaceMemory(std::size_t bytes) override;
  bool SceneVisible() override;
  bool Present(ConstBitmapView surface, std::uint8_t constant_alpha, const SurfaceDamage& damage,
               PresentKind kind) override;
  void ShowFailure(std::string_view message) override;

  // The live settings as the settings code reads and applies them.
  bool Checked(MenuItem item) const override;
  void SetChecked(MenuItem item, bool checked) override;
  void RunSpeedHandler(MenuItem speed_item) override;
  void SetWindowOpacity(std::uint8_t alpha) override;
  void pmiOnTopClick() override;
  WindowPosition FormPosition() const override { return {x(), y()}; }
  void SetFormPosition(WindowPosition position) override { move(position.left, position.top); }
  void SetSnowOn(bool on) override { ornament_.SetSnowOn(on); }
  void ShowMessage(std::string_view message) override;

  // Ends the program for a termination signal or the end of the desktop session, also while a
  // message box is open or before the event loop runs: the box closes, the settings are saved
  // (what cannot be saved is said on stderr), and the event loop ends.
  void EndOnRequest();

  // Whether the form has closed: the program ends, and its event loop need not start.
  bool closed() const { return closed_; }
  // The program's exit code once the form has closed: 1 when it ended on a message that no one
  // could have seen, 0 otherwise.
  int exit_code() const { return exit_code_; }

  // Saves the settings of a program that is ending without a close (its display is gone), unless
  // a close saved them already. What cannot be saved is said on stderr: no window can show it.
  void SaveAtExit();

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

 private:
  // Lifecycle.
  void FormCreate();
  void FormShow();
  void FormCloseQuery();
  void FormDestroy();
  void FormMouseDown(Qt::MouseButton button, QPoint root_position);
  void TimerGarlandTimer();
  void timerCountSnowTimer();
  void RenderFrame();

  // Settings, read at start and written at every close.
  void LoadSettings();
  void SaveSettings(MessageSink& messages);
  // The one modal message box at a time, for failures and for the settings' messages.
  void ShowModalMessage(std::string_view message);

  // Menu handlers.
  void ConnectMenu();
  void pmiAboutClick();
  void pmiCountdownTargetClick(MenuItem target);
  void pmiSnowClick();
  void pmiTransparencyClick(std::size_t level);
  void pmiExitClick();

  // Acts on the native window Qt shows now. Qt may replace it (a change of the stays-on-top flag
  // before the first show re-creates it): the new window then gets what the old one had, the
  // task-bar and pager states, the shapes and the opacity, and the next present sends it all.
  void FollowNativeWindow();
  // The window's scale follows the screen it is on; a change resizes it and its shapes.
  void FollowScreenScale();
  int ScaleOfScreen(const QScreen* screen) const;
  void ApplyShapes();
  void PopupAt(QPoint position);
  // With FROSTLUME_REPORT_FIRST_FRAME set, one line on stderr once the first present reached the
  // window on the screen.
  void ReportFirstFrame();

  Ornament ornament_;
  PopupMenu menu_;
  QTimer TimerGarland;
  QTimer timerCountSnow;

  std::string first_argument_;  // "add" asks the settings for a random place
  ScaleRequest scale_request_;
  int scale_ = 1;  // screen pixels a side for each pixel of WindowBuffer
  DesktopTraits desktop_;
  // Where the window is always on top whatever the user prefers, "Always OnTop" shows that and
  // cannot be changed; the preference is kept here and stored for other desktops.
  bool on_top_preference_ = true;
  ScreenSurface screen_surface_;  // WindowBuffer as the screen shows it, when scaled or weighed
  std::unique_ptr<X11WindowSystem> x11_;  // null off X11; follows the native window
  WindowShapes shapes_;
  MoveGesture move_gesture_;
  bool shown_ = false;
  bool settings_loaded_ = false;  // the stored settings are applied: a close may save them
  StoredSettings stored_;         // the settings file as the start read it, once
  LoadedValues loaded_;           // the values as applied, for the save to tell what changed
  bool end_requested_ = false;    // a signal or the session's end asked the program to end
  bool closing_ = false;          // a close is saving
  bool closed_ = false;
  int exit_code_ = 0;
  QMessageBox* open_box_ = nullptr;  // the one message box open, if any
  bool paint_failed_ = false;
  bool first_frame_reported_ = false;

  // What each present sends: the window keeps what it was last given.
  PresentPolicy present_policy_;
};

}  // namespace frostlume
