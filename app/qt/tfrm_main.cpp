#include "app/qt/tfrm_main.h"

#include "app/qt/desktop_services.h"
#include "settings/posix/zone_name.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QWindow>
#include <optional>
#include <utility>

#if !defined(FROSTLUME_HOME_PAGE) || !defined(FROSTLUME_VERSION)
#error "FROSTLUME_HOME_PAGE names what the first item opens, FROSTLUME_VERSION the version"
#endif

namespace frostlume {
namespace {

// The one form, from the first line of its making to its end, for an end requested meanwhile.
TfrmMain* the_form = nullptr;

// The window's flags before its native window exists: Qt re-makes a window whose stays-on-top
// flag changes before it is first shown, so the band is settled from the stored value now.
// FROSTLUME_REMAKE_WINDOW makes the window in the stay-on-top band whatever is stored, so that a
// stored "OnTop" of 0 has Qt re-make it at the first show: for testing that the window is
// followed all the same.
Qt::WindowFlags InitialWindowFlags(const DesktopTraits& desktop, const StoredSettings& stored) {
  Qt::WindowFlags flags = Qt::Tool | Qt::FramelessWindowHint;
  if (desktop.unmanaged)
    return flags | Qt::BypassWindowManagerHint;
  flags.setFlag(Qt::WindowStaysOnTopHint,
                qEnvironmentVariableIsSet("FROSTLUME_REMAKE_WINDOW") || stored.on_top());
  return flags;
}

}  // namespace

void RequestEnd() {
  if (the_form != nullptr)
    the_form->EndOnRequest();
}

TfrmMain::TfrmMain(std::string first_argument, ScaleRequest scale_request, DesktopTraits desktop,
                   StoredSettings stored)
    : QWidget(nullptr, InitialWindowFlags(desktop, stored)),
      host_(*this, std::move(scale_request), desktop,
            {.window_lost = [this] { core_.WindowLost(); },
             .screen_saver = [this](bool on) { core_.SetScreenDark(DarkScreen::kScreenSaver, on); },
             .stacking_changed = [this] { core_.StackingChanged(); },
             .scale_changed = [this] { core_.ScaleChanged(); },
             .full_screen = [this](bool in_front) { core_.SetFullScreenInFront(in_front); }}),
      core_(*this,
            DesktopSetup{.first_argument = std::move(first_argument),
                         .stored = std::move(stored),
                         .store = store_,
                         .autostart = autostart_,
                         .program_path = QCoreApplication::applicationFilePath().toStdString(),
                         .long_date = LongDate,
                         .held_on_top = desktop.unmanaged,
                         .zone_name = LocalZoneName(),
                         .version = FROSTLUME_VERSION,
                         .settings_place = store_.file().string()}),
      menu_(this, [this](MenuItem item) { core_.OnMenuItem(item); }),
      boxes_(*this,
             [this] {
               exit_code_ = 1;
               EndOnRequest();
             }),
      move_gesture_(
          *this, [this] { return host_.window_manager_move(); }, core_),
      lock_watch_([this](DarkScreen reason, bool dark) { core_.SetScreenDark(reason, dark); }),
      description_(*this, [this] { return menu_.menu()->isVisible(); }) {
  the_form = this;
  setObjectName(QStringLiteral("frmMain"));
  setWindowTitle(QStringLiteral("Frostlume"));
  // Everything the window shows comes from the present: no background of its own.
  setAttribute(Qt::WA_TranslucentBackground);
  setAttribute(Qt::WA_NoSystemBackground);
  setFocusPolicy(Qt::StrongFocus);
  setContextMenuPolicy(Qt::DefaultContextMenu);
  winId();  // the native window, with its alpha visual, exists from here on
  host_.FollowNativeWindow();

  TimerGarland.setTimerType(Qt::PreciseTimer);
  TimerGarland.setInterval(kCreationIntervalMs);
  connect(&TimerGarland, &QTimer::timeout, this, [this] { core_.Tick(); });
  timerCountSnow.setInterval(kSnowCountIntervalMs);
  connect(&timerCountSnow, &QTimer::timeout, this, [this] { core_.CountSnow(); });
  TimerGarland.start();
  timerCountSnow.start();

  core_.Create();
  if (const Bitmap* surface = core_.ornament().surface().window_buffer())
    host_.ShapeTo(*surface);
  if (QWindow* handle = windowHandle())
    connect(handle, &QWindow::screenChanged, this, [this] { host_.FollowScreenScale(); });
}

TfrmMain::~TfrmMain() {
  core_.Destroy();
  the_form = nullptr;
}

void TfrmMain::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The window is shown once; this runs before it is mapped.
  core_.Show();
}

void TfrmMain::BeforeFirstFrame() {
  host_.FollowScreenScale();  // the settings may have placed the window on another screen
  host_.SkipTaskbarAndPager();
}

bool TfrmMain::event(QEvent* event) {
  const bool handled = QWidget::event(event);
  if (event->type() == QEvent::WinIdChange || event->type() == QEvent::PlatformSurface ||
      event->type() == QEvent::Show) {
    host_.FollowNativeWindow();
  }
  return handled;
}

void TfrmMain::SaveAtExit() {
  if (closed_)
    return;
  closed_ = true;
  struct ToStandardError final : MessageSink {
    void ShowMessage(std::string_view message) override { SayOnStandardError(message); }
  } to_stderr;
  core_.SaveOnce(to_stderr);
}

void TfrmMain::EndOnRequest() {
  boxes_.EndOfMessages();
  close();  // Qt ignores it while a close under way saves, and that close ends the program
}

void TfrmMain::closeEvent(QCloseEvent* event) {
  if (closed_) {
    event->ignore();
    return;
  }
  core_.SaveOnce();  // after an end request, its messages go to stderr
  closed_ = true;
  event->accept();
  // The form is the program: with it closed, every message loop ends, and the main one does not
  // start when the close came before it.
  QCoreApplication::exit(exit_code_);
}

void TfrmMain::PopMenu(ScreenPoint at) {
  if (menu_.menu()->isVisible())
    return;
  SceneDescription::HideTip();
  menu_.Show(core_.menu());
  menu_.menu()->popup(QPoint(at.x, at.y));
}

bool TfrmMain::OpenHomePage() {
  return OpenInBrowser(QStringLiteral(FROSTLUME_HOME_PAGE), this,
                       [this] { core_.HomePageFailed(); });
}

void TfrmMain::mousePressEvent(QMouseEvent* event) {
  event->accept();
  // Whatever the button, a press moves the window for as long as it is held.
  host_.FollowNativeWindow();
  move_gesture_.Press(event->button(), event->globalPosition().toPoint());
}

void TfrmMain::mouseMoveEvent(QMouseEvent* event) {
  if (move_gesture_.Motion(*event)) {
    event->accept();
  } else {
    QWidget::mouseMoveEvent(event);
  }
}

void TfrmMain::mouseReleaseEvent(QMouseEvent* event) {
  if (move_gesture_.Release(*event)) {
    event->accept();
  } else {
    QWidget::mouseReleaseEvent(event);
  }
}

void TfrmMain::contextMenuEvent(QContextMenuEvent* event) {
  event->accept();
  if (event->reason() != QContextMenuEvent::Mouse) {
    core_.OnKey(Key::kMenu, false);
  } else if (!host_.on_x11()) {
    // On X11 the right button's menu opens when the button comes up, after the move it started.
    core_.OpenMenu(ScreenPoint{event->globalPos().x(), event->globalPos().y()});
  }
}

void TfrmMain::keyPressEvent(QKeyEvent* event) {
  const std::optional<Key> key = KeyOf(*event);
  if (!key) {
    QWidget::keyPressEvent(event);
    return;
  }
  event->accept();
  core_.OnKey(*key, event->modifiers().testFlag(Qt::ShiftModifier));
}

void TfrmMain::paintEvent(QPaintEvent*) {
  host_.Paint(core_.ornament().surface().window_buffer(),
              core_.ornament().surface().constant_alpha());
}

}  // namespace frostlume
