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

#include "menu/popup_menu.h"
#include "pictures/picture_store.h"
#include "scene/random.h"
#include "scene/scene.h"
#include "settings/settings_form.h"
#include "window/pixel_region.h"
#include "window/window_host.h"
#include "window/window_surface.h"
#include "window/x11_window_system.h"

namespace frostlume {

// The visibility probe's point, as an offset in the window: scene pixel (60, 25).
inline constexpr int kProbeX = 75;
inline constexpr int kProbeY = 40;

class TfrmMain final : public QWidget, public WindowHost, public SettingsForm, public MessageSink {
 public:
  // Creates the window, still fully transparent. first_argument: the program's first
  // command-line argument, empty when it has none.
  explicit TfrmMain(std::string first_argument);
  ~TfrmMain() override;

  // What the engine asks of the window.
  std::string MakeLayered() override;
  void ResizeWindow(int width, int height) override;
  bool SceneVisible() override;
  bool Present(ConstBitmapView surface, std::uint8_t constant_alpha,
               const SurfaceDamage& damage) override;
  void ShowFailure(std::string_view message) override;

  // The live settings as the settings code reads and applies them.
  bool Checked(MenuItem item) const override { return menu_.Checked(item); }
  void SetChecked(MenuItem item, bool checked) override { menu_.SetChecked(item, checked); }
  void RunSpeedHandler(MenuItem speed_item) override;
  void SetWindowOpacity(std::uint8_t alpha) override;
  void pmiOnTopClick() override;
  WindowPosition FormPosition() const override { return {x(), y()}; }
  void SetFormPosition(WindowPosition position) override { move(position.left, position.top); }
  void SetSnowOn(bool on) override { scene_.snow.SnowOn = on; }
  void ShowMessage(std::string_view message) override;

  // Saves the settings now, for a desktop session that is about to end.
  void SaveBeforeSessionEnds() { SaveSettings(); }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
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
  void SaveSettings();
  // The one modal message box at a time, for failures and for the settings' messages.
  void ShowModalMessage(std::string_view message);

  // Menu handlers.
  void ConnectMenu();
  void pmiAboutClick();
  void pmiCountdownTargetClick(MenuItem target);
  void pmiSnowClick();
  void pmiTransparencyClick(std::size_t level);
  void pmiExitClick();

  TickChecks ReadTickChecks() const;
  void PopupAt(QPoint position);
  // While a button that started a move is down, nothing else happens; once it is up, a move the
  // window manager may still be waiting on is ended, and the right button opens the menu as
  // soon as the window manager has let the pointer go.
  void WatchMoveButton();
  // Without a compositor the shadow would show as a black box, so the window is cut to its
  // opaque part; with one it is whole.
  void FitShapeToCompositor();
  // With FROSTLUME_REPORT_FIRST_FRAME set, one line on stderr once the first present reached the
  // window on the screen.
  void ReportFirstFrame();

  const PictureStore& pictures_;
  const Picture& imgBg;
  Random random_;
  Scene scene_;
  WindowSurface surface_;
  PopupMenu menu_;
  QTimer TimerGarland;
  QTimer timerCountSnow;

  std::string first_argument_;             // "add" asks the settings for a random place
  std::unique_ptr<X11WindowSystem> x11_;   // null off X11
  std::vector<PixelRect> visible_region_;  // pixels that are not fully transparent
  std::vector<PixelRect> opaque_region_;   // pixels that are fully opaque
  std::optional<bool> compositor_running_;
  QTimer compositor_watch_;
  QTimer move_button_watch_;
  int move_button_ = 0;      // the X button number of the move under way, 0 when none
  bool move_ended_ = false;  // its button is up; waiting for the pointer to open the menu
  int menu_wait_ticks_ = 0;
  bool shown_ = false;
  bool failure_open_ = false;
  bool paint_failed_ = false;
  bool first_frame_reported_ = false;

  // Whether the window shows the last present's WindowBuffer, so that a tick need only send
  // what it changed since. Cleared by a surface build, a paint by Qt (also on an exposure), a
  // failed present, and a change of place, size or weight since the last present.
  bool window_current_ = false;
  bool probe_answered_ = false;  // SceneVisible ran since the last present: it is a tick's
  struct PresentedAs {
    const std::uint8_t* pixels = nullptr;
    std::uint8_t constant_alpha = 0;
    QRect geometry;
    bool operator==(const PresentedAs&) const = default;
  };
  PresentedAs presented_as_;
};

}  // namespace frostlume
