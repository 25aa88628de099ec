#include "app/qt/tfrm_main.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QUrl>
#include <QWindow>
#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <utility>

#include "countdown/local_clock.h"
#include "settings/desktop/autostart_entry.h"
#include "settings/desktop/ini_file_store.h"
#include "settings/settings.h"

#if !defined(FROSTLUME_HOME_PAGE) || !defined(FROSTLUME_ABOUT_FROM_PROGRAM)
#error "FROSTLUME_HOME_PAGE and FROSTLUME_ABOUT_FROM_PROGRAM name what the first item opens"
#endif

namespace frostlume {
namespace {

// WindowBuffer's bytes B, G, R, A are QImage's premultiplied ARGB32 on a little-endian machine,
// so the buffer is shown as it is, without a conversion.
static_assert(std::endian::native == std::endian::little);

// The user's long date format, as the locale stands when the captions are written.
std::string LongDate(int year, int month, int day) {
  const QString text = QLocale::system().toString(QDate(year, month, day), QLocale::LongFormat);
  return text.isEmpty() ? FallbackLongDate(year, month, day) : text.toStdString();
}

// The home page the program was built with, or else the About page installed with it (or, run
// from its build folder, the one beside it).
QUrl AboutPage() {
  if (const QString home = QStringLiteral(FROSTLUME_HOME_PAGE); !home.isEmpty())
    return QUrl(home);
  const QDir folder(QCoreApplication::applicationDirPath());
  for (const QString& candidate : {folder.filePath(QStringLiteral(FROSTLUME_ABOUT_FROM_PROGRAM)),
                                   folder.filePath(QStringLiteral("about.html"))}) {
    if (QFileInfo::exists(candidate))
      return QUrl::fromLocalFile(QFileInfo(candidate).canonicalFilePath());
  }
  return {};
}

// Whether the X server is XWayland, which names its outputs so.
bool OnXWayland() {
  const QList<QScreen*> screens = QGuiApplication::screens();
  return std::any_of(screens.begin(), screens.end(), [](const QScreen* screen) {
    return screen->name().startsWith(QStringLiteral("XWAYLAND"));
  });
}

// The one form, from the first line of its making to its end, for an end requested meanwhile.
TfrmMain* the_form = nullptr;

// Whether a window of this platform can be seen by anyone: not offscreen, minimal or the like.
bool MessagesCanBeSeen() {
  const QString platform = QGuiApplication::platformName();
  return platform == QStringLiteral("xcb") || platform.startsWith(QStringLiteral("wayland"));
}

}  // namespace

void RequestEnd() {
  if (the_form != nullptr)
    the_form->EndOnRequest();
}

DesktopTraits ReadDesktopTraits() {
  DesktopTraits traits;
  if (!OnXWayland())
    return traits;
  traits.weigh_opacity = true;
  traits.unmanaged = X11WindowSystem::WindowManagerName() == "wlroots wm";
  return traits;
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

TfrmMain::TfrmMain(std::string first_argument, ScaleRequest scale_request, DesktopTraits desktop,
                   StoredSettings stored)
    : QWidget(nullptr, InitialWindowFlags(desktop, stored)),
      menu_(this),
      first_argument_(std::move(first_argument)),
      scale_request_(std::move(scale_request)),
      desktop_(desktop),
      move_gesture_(
          *this, [this] { return x11_.get(); }, [this](QPoint at) { PopupAt(at); }),
      stored_(std::move(stored)) {
  the_form = this;
  setObjectName(QStringLiteral("frmMain"));
  setWindowTitle(QStringLiteral("frmMain"));
  // Everything the window shows comes from the present: no background of its own.
  setAttribute(Qt::WA_TranslucentBackground);
  setAttribute(Qt::WA_NoSystemBackground);
  setFocusPolicy(Qt::StrongFocus);
  setContextMenuPolicy(Qt::DefaultContextMenu);
  scale_ = ScaleOfScreen(QGuiApplication::primaryScreen());
  winId();  // the native window, with its alpha visual, exists from here on
  FollowNativeWindow();

  ConnectMenu();
  if (desktop_.unmanaged) {
    menu_.SetChecked(MenuItem::pmiOnTop, true);
    menu_.item(MenuItem::pmiOnTop)->setEnabled(false);
  }
  TimerGarland.setTimerType(Qt::PreciseTimer);
  TimerGarland.setInterval(kCreationIntervalMs);
  connect(&TimerGarland, &QTimer::timeout, this, [this] { TimerGarlandTimer(); });
  timerCountSnow.setInterval(kSnowCountIntervalMs);
  connect(&timerCountSnow, &QTimer::timeout, this, [this] { timerCountSnowTimer(); });
  TimerGarland.start();
  timerCountSnow.start();

  FormCreate();

  // Presses reach the window only where it shows something, as on a layered window; the
  // rest of its rectangle belongs to what lies beneath.
  if (const Bitmap* surface = ornament_.surface().window_buffer(); surface != nullptr) {
    const PixelRect scene{kSceneInset, kSceneInset, surface->width() - 2 * kSceneInset,
                          surface->height() - 2 * kSceneInset};
    shapes_.SetRegions(UniteWith(PixelsWhereAlpha(surface->view(), [](auto a) { return a != 0; }),
                                 scene, surface->width(), surface->height()),
                       UniteWith(PixelsWhereAlpha(surface->view(), [](auto a) { return a == 255; }),
                                 scene, surface->width(), surface->height()));
    ApplyShapes();
  }
  if (QWindow* handle = windowHandle()) {
    connect(handle, &QWindow::screenChanged, this, [this] { FollowScreenScale(); });
  }
}

TfrmMain::~TfrmMain() {
  FormDestroy();
  the_form = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

void TfrmMain::FormCreate() {
  ornament_.Create(*this);
}

void TfrmMain::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The window is shown once; this runs before it is mapped.
  if (!shown_) {
    shown_ = true;
    FormShow();
  }
}

void TfrmMain::FormShow() {
  menu_.SetCountdownCaptions(ornament_.Start(LocalClockNow(), LongDate));
  LoadSettings();
  FollowScreenScale();  // the settings may have placed the window on another screen
  // No task-bar entry. The window manager reads the states when the window is mapped, which
  // happens right after this.
  if (x11_)
    x11_->SkipTaskbarAndPager();
  RenderFrame();
}

bool TfrmMain::event(QEvent* event) {
  const bool handled = QWidget::event(event);
  if (event->type() == QEvent::WinIdChange || event->type() == QEvent::PlatformSurface ||
      event->type() == QEvent::Show) {
    FollowNativeWindow();
  }
  return handled;
}

void TfrmMain::FollowNativeWindow() {
  QWindow* handle = windowHandle();
  if (handle == nullptr || handle->handle() == nullptr)
    return;  // no native window now; the next one is followed when it comes
  const auto window = static_cast<std::uint32_t>(handle->winId());
  if (x11_ && x11_->window() == window)
    return;
  const bool first = x11_ == nullptr;
  x11_ = X11WindowSystem::ForWindow(window);
  if (!x11_)
    return;
  x11_->WatchReparenting([this] { ApplyShapes(); });
  x11_->WatchCompositor([this] {
    if (x11_)
      shapes_.FitToCompositor(*x11_);
  });
  if (first)
    return;  // the constructor shapes it once the surface is built
  ApplyShapes();
  if (shown_)
    x11_->SkipTaskbarAndPager();
  // Qt keeps the opacity it was given and sets it again only when it changes.
  const qreal opacity = handle->opacity();
  handle->setOpacity(opacity < 1 ? 1 : 0.5);
  handle->setOpacity(opacity);
  present_policy_.WindowLost();
}

void TfrmMain::ApplyShapes() {
  if (x11_)
    shapes_.Apply(*x11_, scale_);
}

int TfrmMain::ScaleOfScreen(const QScreen* screen) const {
  if (screen == nullptr)
    return 1;
  const std::string name = screen->name().toStdString();
  return WholeDisplayScale({scale_request_.scale_factor, scale_request_.screen_scale_factors, name,
                            static_cast<int>(QGuiApplication::screens().indexOf(screen)),
                            screen->logicalDotsPerInchY()});
}

void TfrmMain::FollowScreenScale() {
  const QWindow* handle = windowHandle();
  const int scale = ScaleOfScreen(handle != nullptr ? handle->screen() : screen());
  if (scale == scale_)
    return;
  scale_ = scale;
  if (const Bitmap* surface = ornament_.surface().window_buffer())
    ResizeWindow(surface->width(), surface->height());
  ApplyShapes();
  present_policy_.WindowLost();
}

namespace {

// Messages where no window can show them, or no one would be there to close it.
struct ToStandardError final : MessageSink {
  void ShowMessage(std::string_view message) override {
    std::fprintf(stderr, "frostlume: %.*s\n", static_cast<int>(message.size()), message.data());
  }
};

}  // namespace

void TfrmMain::SaveAtExit() {
  if (closed_ || !settings_loaded_)
    return;
  closed_ = true;
  ToStandardError to_stderr;
  SaveSettings(to_stderr);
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
  FormCloseQuery();
  closing_ = false;
  closed_ = true;
  event->accept();
  // The form is the program: with it closed, every message loop ends, and the main one does not
  // start when the close came before it.
  QCoreApplication::exit(exit_code_);
}

void TfrmMain::FormCloseQuery() {
  // Settings the start has not loaded yet are not the user's: they are left as they are.
  if (!settings_loaded_)
    return;
  if (end_requested_) {
    ToStandardError to_stderr;
    SaveSettings(to_stderr);
  } else {
    SaveSettings(*this);
  }
}

void TfrmMain::FormDestroy() {
  ornament_.Destroy();
}

void TfrmMain::TimerGarlandTimer() {
  RenderFrame();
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
  const auto rect = [](const QRect& r) { return ScreenRect{r.x(), r.y(), r.width(), r.height()}; };
  QScreen* primary = QGuiApplication::primaryScreen();
  StartEnvironment environment{first_argument_,
                               rect(primary->availableGeometry()),
                               rect(primary->virtualGeometry()),
                               {},
                               WindowLayout{scale_},
                               ornament_.random()};
  environment.monitors.push_back({rect(primary->geometry()), rect(primary->availableGeometry())});
  for (const QScreen* screen : QGuiApplication::screens()) {
    if (screen != primary)
      environment.monitors.push_back({rect(screen->geometry()), rect(screen->availableGeometry())});
  }
  XdgAutostartEntry autostart;
  // The message comes once everything is applied: a close while it is open saves the settings
  // as loaded.
  struct Kept final : MessageSink {
    std::string text;
    void ShowMessage(std::string_view message) override { text = message; }
  } message;
  loaded_ = ApplySettings(stored_, autostart, *this, environment, message);
  settings_loaded_ = true;
  if (!message.text.empty())
    ShowMessage(message.text);
}

void TfrmMain::SaveSettings(MessageSink& messages) {
  IniFileStore store;
  XdgAutostartEntry autostart;
  frostlume::SaveSettings(store, autostart, *this,
                          QCoreApplication::applicationFilePath().toStdString(), messages,
                          &loaded_);
}

// ---------------------------------------------------------------------------------------------
// Menu

void TfrmMain::ConnectMenu() {
  const auto on = [this](MenuItem item, auto handler) {
    connect(menu_.item(item), &QAction::triggered, this, handler);
  };
  on(MenuItem::pmiAbout, [this] { pmiAboutClick(); });
  for (MenuItem speed : kSpeedItems) {
    on(speed, [this, speed] { RunSpeedHandler(speed); });
  }
  for (MenuItem target : kCountdownItems) {
    on(target, [this, target] { pmiCountdownTargetClick(target); });
  }
  on(MenuItem::pmiSnow, [this] { pmiSnowClick(); });
  for (std::size_t level = 0; level < kTransparencyItems.size(); ++level) {
    on(kTransparencyItems[level], [this, level] { pmiTransparencyClick(level); });
  }
  on(MenuItem::pmiOnTop, [this] { pmiOnTopClick(); });
  on(MenuItem::pmiExit, [this] { pmiExitClick(); });
}

void TfrmMain::pmiAboutClick() {
  if (const QUrl page = AboutPage(); page.isValid())
    QDesktopServices::openUrl(page);
}

void TfrmMain::RunSpeedHandler(MenuItem speed_item) {
  for (std::size_t i = 0; i < kSpeedItems.size(); ++i) {
    if (kSpeedItems[i] == speed_item) {
      menu_.SetChecked(speed_item, true);
      TimerGarland.setInterval(kSpeedIntervalMs[i]);
    }
  }
}

void TfrmMain::pmiCountdownTargetClick(MenuItem target) {
  menu_.SetChecked(target, true);
}

void TfrmMain::pmiSnowClick() {
  ornament_.SetSnowOn(menu_.Checked(MenuItem::pmiSnow));
}

void TfrmMain::pmiTransparencyClick(std::size_t level) {
  SetWindowOpacity(kTransparencyAlpha[level]);
}

void TfrmMain::SetWindowOpacity(std::uint8_t alpha) {
  ornament_.SetWindowOpacity(*this, alpha);
}

bool TfrmMain::Checked(MenuItem item) const {
  if (item == MenuItem::pmiOnTop && desktop_.unmanaged)
    return on_top_preference_;
  return menu_.Checked(item);
}

void TfrmMain::SetChecked(MenuItem item, bool checked) {
  if (item == MenuItem::pmiOnTop && desktop_.unmanaged) {
    on_top_preference_ = checked;
    return;
  }
  menu_.SetChecked(item, checked);
}

void TfrmMain::pmiOnTopClick() {
  if (desktop_.unmanaged)
    return;  // on top whatever is asked
  const bool on_top = menu_.Checked(MenuItem::pmiOnTop);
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

void TfrmMain::pmiExitClick() {
  close();
}

void TfrmMain::PopupAt(QPoint position) {
  if (!menu_.menu()->isVisible())
    menu_.menu()->popup(position);
}

// ---------------------------------------------------------------------------------------------
// Input

void TfrmMain::mousePressEvent(QMouseEvent* event) {
  event->accept();
  FormMouseDown(event->button(), event->globalPosition().toPoint());
}

void TfrmMain::FormMouseDown(Qt::MouseButton button, QPoint root_position) {
  // Whatever the button, a press moves the window for as long as it is held.
  FollowNativeWindow();
  move_gesture_.Press(button, root_position);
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
  if (event->reason() == QContextMenuEvent::Mouse && x11_)
    return;
  PopupAt(event->reason() == QContextMenuEvent::Mouse ? event->globalPos()
                                                      : mapToGlobal(rect().center()));
}

void TfrmMain::keyPressEvent(QKeyEvent* event) {
  const bool menu_key = event->key() == Qt::Key_Menu ||
                        (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier);
  if (!menu_key) {
    QWidget::keyPressEvent(event);
    return;
  }
  event->accept();
  PopupAt(mapToGlobal(rect().center()));
}

// ---------------------------------------------------------------------------------------------
// The window as the engine sees it

std::string TfrmMain::MakeLayered() {
  // The per-pixel alpha comes from the window's visual, chosen when the window was made for its
  // translucent background; a display without an alpha visual cannot give it.
  const bool has_alpha = x11_ ? x11_->WindowDepth() == 32
                              : windowHandle() != nullptr && windowHandle()->format().hasAlpha();
  if (has_alpha)
    return {};
  return "The display offers no window visual with an alpha channel";
}

void TfrmMain::ResizeWindow(int width, int height) {
  setFixedSize(width * scale_, height * scale_);
}

std::shared_ptr<PixelMemory> TfrmMain::SurfaceMemory(std::size_t bytes) {
  // The surface goes to the server as it is only at one pixel a pixel and without weighing;
  // otherwise the present copies it into a screen surface anyway.
  X11Present* presenter = x11_ ? x11_->Presenter() : nullptr;
  if (presenter == nullptr || scale_ != 1 || desktop_.weigh_opacity)
    return nullptr;
  return presenter->SurfaceMemory(bytes);
}

bool TfrmMain::SceneVisible() {
  // The compositor shows an unmanaged window above all others, whatever the X stacking order
  // says; and windows of the compositor's own clients are not in that order at all.
  if (desktop_.unmanaged)
    return true;
  return x11_ ? x11_->UppermostAt(kProbeX * scale_, kProbeY * scale_) : true;
}

bool TfrmMain::Present(ConstBitmapView surface, std::uint8_t constant_alpha,
                       const SurfaceDamage& damage, PresentKind kind) {
  QWindow* handle = windowHandle();
  if (handle == nullptr)
    return false;
  FollowNativeWindow();
  // The present shows the surface at its own size, also when it comes before the build has
  // sized the window (a tick while the build's failure message is open).
  if (surface.width() * scale_ != width() || surface.height() * scale_ != height()) {
    ResizeWindow(surface.width(), surface.height());
  }
  // The compositor weighs the whole window with ConstantAlpha / 255, or the present does.
  const qreal opacity = desktop_.weigh_opacity ? 1.0 : constant_alpha / 255.0;
  if (handle->opacity() != opacity)
    handle->setOpacity(opacity);
  const std::uint8_t weight = desktop_.weigh_opacity ? constant_alpha : 255;

  const PresentTarget target{constant_alpha, x(), y(), width(), height(), scale_};
  const PresentPolicy::Send send = present_policy_.Decide(kind, target, damage);
  if (send == PresentPolicy::Send::kNothing)
    return true;
  bool shown = false;
  if (X11Present* presenter = x11_ ? x11_->Presenter() : nullptr) {
    // Straight into the window; a window not yet mapped is painted by Qt when it is exposed.
    const SurfaceDamage& changed =
        send == PresentPolicy::Send::kDamage ? damage : SurfaceDamage::Whole();
    if (scale_ == 1 && weight == 255) {
      shown = presenter->Put(surface, changed);
    } else {
      const SurfaceDamage on_screen = screen_surface_.Update(surface, scale_, weight, changed);
      shown = presenter->Put(screen_surface_.view(), on_screen);
    }
  } else {
    paint_failed_ = false;
    repaint();  // a window not yet mapped paints when it is
    shown = !paint_failed_;
  }
  present_policy_.Presented(target, shown);
  if (shown)
    ReportFirstFrame();
  return shown;
}

void TfrmMain::ReportFirstFrame() {
  // The first present that reaches a window on the screen, for the desktop benchmark: stamped
  // on the clock the benchmark reads too, once the server has carried it out.
  if (first_frame_reported_ || !windowHandle()->isExposed())
    return;
  first_frame_reported_ = true;
  if (std::getenv("FROSTLUME_REPORT_FIRST_FRAME") == nullptr)
    return;
  if (x11_)
    x11_->Sync();
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  std::fprintf(stderr, "frostlume: first frame presented at %lld.%09ld\n",
               static_cast<long long>(now.tv_sec), now.tv_nsec);
}

void TfrmMain::paintEvent(QPaintEvent*) {
  // Exposed, resized or shown: Qt's own buffer of the window is painted now, from the surface as
  // it stands; the next tick presents whatever it finds.
  present_policy_.WindowLost();
  QPainter painter(this);
  if (!painter.isActive()) {
    paint_failed_ = true;
    return;
  }
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  // The surface as it stands now: a paint between a free and the rebuild's present (a failure
  // message of the rebuild is open) shows nothing rather than a buffer that is gone.
  const Bitmap* buffer = ornament_.surface().window_buffer();
  if (buffer == nullptr) {
    painter.fillRect(rect(), Qt::transparent);
    return;
  }
  ConstBitmapView shown = buffer->view();
  const std::uint8_t weight =
      desktop_.weigh_opacity ? ornament_.surface().constant_alpha() : std::uint8_t{255};
  if (scale_ > 1 || weight != 255) {
    screen_surface_.Update(shown, scale_, weight, SurfaceDamage::Whole());
    shown = screen_surface_.view();
  }
  const QImage image(shown.data(), shown.width(), shown.height(),
                     static_cast<qsizetype>(shown.stride()), QImage::Format_ARGB32_Premultiplied);
  painter.drawImage(0, 0, image);
  // The first paint of the exposed window shows the first frame once Qt has sent it on, without
  // waiting for the next tick.
  if (!first_frame_reported_)
    QTimer::singleShot(0, this, [this] { ReportFirstFrame(); });
}

void TfrmMain::ShowFailure(std::string_view message) {
  ShowModalMessage(message);
}

void TfrmMain::ShowMessage(std::string_view message) {
  ShowModalMessage(message);
}

void TfrmMain::ShowModalMessage(std::string_view message) {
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
  box.setWindowFlag(Qt::WindowStaysOnTopHint);
  open_box_ = &box;
  box.exec();
  open_box_ = nullptr;
}

}  // namespace frostlume
