#include "app/qt/tfrm_main.h"

#include "app/qt/desktop_services.h"
#include "app/qt/program_icon.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScreen>
#include <QWindow>
#include <cstdio>
#include <optional>
#include <utility>

#if !defined(FROSTLUME_HOME_PAGE) || !defined(FROSTLUME_VERSION)
#error "FROSTLUME_HOME_PAGE names what the first item opens, FROSTLUME_VERSION the version"
#endif

namespace frostlume {
namespace {

// The one form, from the first line of its making to its end, for an end requested meanwhile.
TfrmMain* the_form = nullptr;

// Messages where no window can show them, or no one would be there to close it.
struct ToStandardError final : MessageSink {
  void ShowMessage(std::string_view message) override {
    std::fprintf(stderr, "frostlume: %.*s\n", static_cast<int>(message.size()), message.data());
  }
};

ScreenRect RectOf(const QRect& r) {
  return {r.x(), r.y(), r.width(), r.height()};
}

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
      host_(
          *this, std::move(scale_request), desktop, [this] { core_.WindowLost(); },
          [this](bool on) { core_.SetScreenDark(DarkScreen::kScreenSaver, on); },
          [this] { core_.StackingChanged(); }),
      core_(*this,
            DesktopSetup{.first_argument = std::move(first_argument),
                         .stored = std::move(stored),
                         .store = store_,
                         .autostart = autostart_,
                         .program_path = QCoreApplication::applicationFilePath().toStdString(),
                         .long_date = LongDate,
                         .held_on_top = desktop.unmanaged,
                         .version = FROSTLUME_VERSION,
                         .settings_place = store_.file().string()}),
      menu_(this, [this](MenuItem item) { core_.OnMenuItem(item); }),
      move_gesture_(
          *this, [this] { return host_.window_manager_move(); }, core_, *this),
      lock_watch_([this](DarkScreen reason, bool dark) { core_.SetScreenDark(reason, dark); }) {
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

DesktopScreens TfrmMain::Screens() const {
  QScreen* primary = QGuiApplication::primaryScreen();
  DesktopScreens screens{RectOf(primary->availableGeometry()),
                         RectOf(primary->virtualGeometry()),
                         {{RectOf(primary->geometry()), RectOf(primary->availableGeometry())}}};
  for (const QScreen* screen : QGuiApplication::screens()) {
    if (screen != primary)
      screens.monitors.push_back({RectOf(screen->geometry()), RectOf(screen->availableGeometry())});
  }
  return screens;
}

// ---------------------------------------------------------------------------------------------
// The close and the end

void TfrmMain::SaveAtExit() {
  if (closed_ || !core_.settings_loaded())
    return;
  closed_ = true;
  ToStandardError to_stderr;
  core_.Save(to_stderr);
}

void TfrmMain::EndOnRequest() {
  end_requested_ = true;
  // A message box waits for a click that will not come: it closes, and whatever opened it goes
  // on. Messages from here on go to stderr.
  if (open_box_ != nullptr)
    open_box_->done(QMessageBox::Ok);
  if (closing_)
    return;  // the close under way saves and ends the program
  close();
}

void TfrmMain::closeEvent(QCloseEvent* event) {
  if (closing_ || closed_) {
    event->ignore();
    return;
  }
  closing_ = true;
  core_.Save(*this);  // after an end request, ShowMessage writes to stderr
  closing_ = false;
  closed_ = true;
  event->accept();
  // The form is the program: with it closed, every message loop ends, and the main one does not
  // start when the close came before it.
  QCoreApplication::exit(exit_code_);
}

// ---------------------------------------------------------------------------------------------
// What the core asks of the desktop

void TfrmMain::SetStackingBand(bool on_top) {
  if (windowFlags().testFlag(Qt::WindowStaysOnTopHint) == on_top)
    return;  // already in that band
  Qt::WindowFlags flags = windowFlags();
  flags.setFlag(Qt::WindowStaysOnTopHint, on_top);
  // Changing the widget's flags would hide and re-create the window; the window handle changes
  // the stacking band in place, without a move or a resize.
  overrideWindowFlags(flags);
  if (QWindow* handle = windowHandle())
    handle->setFlags(flags);
}

void TfrmMain::PopMenu(ScreenPoint at) {
  if (menu_.menu()->isVisible())
    return;
  menu_.Show(core_.menu());
  menu_.menu()->popup(QPoint(at.x, at.y));
}

bool TfrmMain::OpenHomePage() {
  // The About window answers for an opener that fails once it has tried.
  return OpenInBrowser(QStringLiteral(FROSTLUME_HOME_PAGE), this,
                       [this] { ShowAbout(AboutText(FROSTLUME_VERSION, store_.file().string())); });
}

void TfrmMain::ShowAbout(std::string_view text) {
  const QString shown = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  if (!MessagesCanBeSeen()) {
    std::fprintf(stdout, "%s\n", shown.toLocal8Bit().constData());
    return;
  }
  // One About window, brought forward when it is asked for again; the ornament goes on meanwhile.
  if (about_ == nullptr) {
    about_ = new QMessageBox(QMessageBox::NoIcon, QString::fromStdString(AboutTitle()), shown,
                             QMessageBox::Ok, this);
    about_->setIconPixmap(MessageIcon(*about_));
    about_->setWindowIcon(ProgramIcon());
    about_->setWindowFlag(Qt::WindowStaysOnTopHint);
    about_->setAttribute(Qt::WA_DeleteOnClose);
    connect(about_, &QObject::destroyed, this, [this] { about_ = nullptr; });
  }
  about_->show();
  about_->raise();
  about_->activateWindow();
}

void TfrmMain::ShowMessage(std::string_view message) {
  // Once the program is asked to end, nobody is there to close a box.
  if (end_requested_) {
    ToStandardError().ShowMessage(message);
    return;
  }
  // On a platform no one looks at (offscreen, minimal) a box would wait for ever: the message goes
  // to stderr, and the program ends with the settings saved as for a signal.
  if (!MessagesCanBeSeen()) {
    ToStandardError().ShowMessage(message);
    exit_code_ = 1;
    EndOnRequest();
    return;
  }
  // Timers keep running while the message is open; further messages meanwhile are not stacked
  // on top of it.
  if (open_box_ != nullptr)
    return;
  QMessageBox box(QMessageBox::NoIcon, QGuiApplication::applicationDisplayName(),
                  QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size())),
                  QMessageBox::Ok);
  box.setIconPixmap(MessageIcon(box));
  box.setWindowIcon(ProgramIcon());
  box.setWindowFlag(Qt::WindowStaysOnTopHint);
  open_box_ = &box;
  box.exec();
  open_box_ = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Input and paint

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
  // On X11 the right button's menu opens when the button comes up, after the move it started.
  if (event->reason() == QContextMenuEvent::Mouse && host_.on_x11())
    return;
  const QPoint at = event->reason() == QContextMenuEvent::Mouse ? event->globalPos()
                                                                : mapToGlobal(rect().center());
  PopMenu({at.x(), at.y()});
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
