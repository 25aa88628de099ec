#include "app/qt/x11_window_host.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QSocketNotifier>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string_view>
#include <utility>

#include "language/translation.h"
#include "scene/scene.h"
#include "window/pixel_region.h"
#include "window/window_surface.h"

namespace frostlume {
namespace {

// The surface's bytes B, G, R, A are QImage's premultiplied ARGB32 on a little-endian machine,
// so it is shown as it is, without a conversion.
static_assert(std::endian::native == std::endian::little);

// Whether the X server is XWayland: XWayland 22.1 names its outputs XWAYLAND0, ...; from 23.1
// on they bear the Wayland outputs' names (HEADLESS-1 on a headless sway 1.10), and the server
// says what it is by an extension of its own.
bool OnXWayland() {
  const QList<QScreen*> screens = QGuiApplication::screens();
  return std::any_of(screens.begin(), screens.end(),
                     [](const QScreen* screen) {
                       return screen->name().startsWith(QStringLiteral("XWAYLAND"));
                     }) ||
         X11Window::ServerHasXWaylandExtension();
}

}  // namespace

DesktopTraits ReadDesktopTraits() {
  DesktopTraits traits;
  if (!OnXWayland())
    return traits;
  traits.weigh_opacity = true;
  traits.unmanaged = X11Window::WindowManagerName() == "wlroots wm";
  return traits;
}

X11WindowHost::X11WindowHost(QWidget& window, ScaleRequest scale_request, DesktopTraits desktop,
                             HostReports reports)
    : window_(window),
      scale_request_(std::move(scale_request)),
      desktop_(desktop),
      reports_(std::move(reports)),
      // The scaled or weighed surface lives where the server reads it, so a present puts it
      // from there without another copy.
      screen_surface_([this](int width, int height) -> std::shared_ptr<PixelMemory> {
        X11Present* presenter = Presenter();
        return presenter != nullptr ? presenter->SurfaceMemory(static_cast<std::size_t>(width) *
                                                               height * kBytesPerPixel)
                                    : nullptr;
      }) {
  scale_ = ScaleOfScreen(QGuiApplication::primaryScreen());
}

void X11WindowHost::FollowNativeWindow() {
  QWindow* handle = window_.windowHandle();
  if (handle == nullptr || handle->handle() == nullptr)
    return;  // no native window now; the next one is followed when it comes
  const auto native = static_cast<std::uint32_t>(handle->winId());
  if (x11_ && x11_->window() == native)
    return;
  const bool first = x11_ == nullptr;
  // The screen surface is made again in memory the new window's server reads.
  screen_surface_.Forget();
  presenter_.reset();
  presenter_tried_ = false;
  wm_move_.reset();
  stacking_notifier_.reset();
  probe_.reset();
  side_.reset();
  x11_ = X11Window::ForWindow(native);
  if (!x11_)
    return;
  // The probe's view and the present share a second connection, unless the probe is asked to
  // use round trips (FROSTLUME_PROBE=query).
  const char* probe = std::getenv("FROSTLUME_PROBE");
  if (probe == nullptr || std::string_view(probe) != "query")
    side_ = SideConnection::Open(*x11_);
  probe_ = std::make_unique<StackingProbe>(*x11_, side_.get());
  if (!probe_->by_view())
    side_.reset();  // nothing would read its events
  FollowStacking();
  wm_move_ = std::make_unique<WindowManagerMove>(*x11_);
  x11_->WatchReparenting([this] { ApplyShapes(); });
  x11_->WatchScreenSaver(reports_.screen_saver);
  x11_->WatchActiveWindow([this](std::uint32_t active) {
    if (x11_ && active != x11_->window())
      previous_active_ = active;
  });
  x11_->WatchActiveFullScreen(
      [this](std::optional<X11Window::FullScreenWindow> active) { FollowFullScreen(active); });
  composited_ = x11_->CompositorRunning();
  x11_->WatchCompositor([this] {
    if (!x11_)
      return;
    composited_ = x11_->CompositorRunning();
    shapes_.FitToCompositor(*x11_);
  });
  if (first)
    return;  // shaped once the surface is built
  ApplyShapes();
  if (skips_taskbar_)
    x11_->SkipTaskbarAndPager();
  // Qt keeps the opacity it was given and sets it again only when it changes.
  const qreal opacity = handle->opacity();
  handle->setOpacity(opacity < 1 ? 1 : 0.5);
  handle->setOpacity(opacity);
  reports_.window_lost();
}

int X11WindowHost::ScaleOfScreen(const QScreen* screen) const {
  if (screen == nullptr)
    return 1;
  const std::string name = screen->name().toStdString();
  return WholeDisplayScale({scale_request_.scale_factor, scale_request_.screen_scale_factors, name,
                            static_cast<int>(QGuiApplication::screens().indexOf(screen)),
                            screen->logicalDotsPerInchY()});
}

void X11WindowHost::FollowScreenScale() {
  const QWindow* handle = window_.windowHandle();
  const int scale = ScaleOfScreen(handle != nullptr ? handle->screen() : window_.screen());
  if (scale == scale_)
    return;
  scale_ = scale;
  reports_.scale_changed();
}

void X11WindowHost::FollowFullScreen(std::optional<X11Window::FullScreenWindow> active) {
  bool in_front = false;
  if (active) {
    // In front on the window's monitor: the full-screen window's middle is on it.
    const PixelRect& rect = active->rect;
    const QScreen* monitor = QGuiApplication::screenAt(window_.geometry().center());
    in_front = monitor == nullptr || monitor->geometry().contains(
                                         QPoint(rect.x + rect.width / 2, rect.y + rect.height / 2));
  }
  full_screen_window_ = in_front ? active->window : 0;
  reports_.full_screen(in_front);
}

void X11WindowHost::SetStackingBand(bool on_top) {
  if (window_.windowFlags().testFlag(Qt::WindowStaysOnTopHint) == on_top)
    return;  // already in that band
  Qt::WindowFlags flags = window_.windowFlags();
  flags.setFlag(Qt::WindowStaysOnTopHint, on_top);
  // Changing the widget's flags would hide and re-create the window; the window handle changes
  // the stacking band in place, without a move or a resize.
  window_.overrideWindowFlags(flags);
  if (QWindow* handle = window_.windowHandle())
    handle->setFlags(flags);
}

void X11WindowHost::StepAside(bool aside) {
  if (!x11_)
    return;
  if (desktop_.unmanaged) {
    // The compositor shows an unmanaged window above everything, whatever its stacking: it
    // leaves the screen for as long as the full-screen window is in front.
    x11_->SetMapped(!aside);
    if (!aside)
      reports_.window_lost();
  } else if (aside) {
    // Out of the band above, and beneath the program: some window managers keep a focused
    // full-screen window beneath that band, and raise a window that leaves it (mutter).
    SetStackingBand(false);
    if (full_screen_window_ != 0)
      x11_->StackBeneath(full_screen_window_);
  }
}

void X11WindowHost::ShapeTo(const Bitmap& surface) {
  // Presses reach the window only where it shows something, as on a layered window; the rest
  // of its rectangle belongs to what lies beneath.
  const PixelRect scene{kSceneInset, kSceneInset, surface.width() - 2 * kSceneInset,
                        surface.height() - 2 * kSceneInset};
  shapes_.SetRegions(UniteWith(PixelsWhereAlpha(surface.view(), [](auto a) { return a != 0; }),
                               scene, surface.width(), surface.height()),
                     UniteWith(PixelsWhereAlpha(surface.view(), [](auto a) { return a == 255; }),
                               scene, surface.width(), surface.height()));
  shaped_ = true;
  ApplyShapes();
}

void X11WindowHost::ApplyShapes() {
  if (x11_ && shaped_)
    shapes_.Apply(*x11_, scale_);
}

void X11WindowHost::SkipTaskbarAndPager() {
  skips_taskbar_ = true;
  if (x11_)
    x11_->SkipTaskbarAndPager();
}

void X11WindowHost::TakeFocus() {
  window_.raise();
  if (x11_) {
    x11_->Activate(x11_->window(), !desktop_.unmanaged);
  } else {
    window_.activateWindow();
  }
}

void X11WindowHost::GiveBackFocus() {
  if (x11_) {
    x11_->Activate(previous_active_, previous_active_ != 0);
  } else {
    window_.clearFocus();
  }
}

std::string X11WindowHost::MakeLayered() {
  // The per-pixel alpha comes from the window's visual, chosen when the window was made for its
  // translucent background; a display without an alpha visual cannot give it.
  const QWindow* handle = window_.windowHandle();
  const bool has_alpha =
      x11_ ? x11_->WindowDepth() == 32 : handle != nullptr && handle->format().hasAlpha();
  if (has_alpha)
    return {};
  //: Linux: the X display cannot show the window's see-through parts.
  return Translate("Window", "The display offers no window visual with an alpha channel");
}

void X11WindowHost::ResizeWindow(int width, int height) {
  if (window_.width() == width * scale_ && window_.height() == height * scale_)
    return;
  window_.setFixedSize(width * scale_, height * scale_);
  ApplyShapes();
}

std::shared_ptr<PixelMemory> X11WindowHost::SurfaceMemory(std::size_t bytes) {
  // The surface goes to the server as it is only at one pixel a pixel and without weighing;
  // otherwise the present copies it into a screen surface anyway.
  X11Present* presenter = Presenter();
  if (presenter == nullptr || scale_ != 1 || desktop_.weigh_opacity)
    return nullptr;
  return presenter->SurfaceMemory(bytes);
}

bool X11WindowHost::UppermostAt(int x, int y) {
  // The compositor shows an unmanaged window above all others, whatever the X stacking order
  // says; and windows of the compositor's own clients are not in that order at all.
  if (desktop_.unmanaged)
    return true;
  return probe_ ? probe_->UppermostAt(x, y) : true;
}

bool X11WindowHost::WatchStacking(bool watch) {
  watching_stacking_ = watch;
  FollowStacking();
  return stacking_notifier_ != nullptr;
}

void X11WindowHost::FollowStacking() {
  const int socket = watching_stacking_ && probe_ ? probe_->event_descriptor() : -1;
  if (socket < 0) {
    stacking_notifier_.reset();
    return;
  }
  if (stacking_notifier_ && stacking_notifier_->socket() == socket)
    return;
  stacking_notifier_ = std::make_unique<QSocketNotifier>(socket, QSocketNotifier::Read);
  QObject::connect(stacking_notifier_.get(), &QSocketNotifier::activated, stacking_notifier_.get(),
                   [this] {
                     if (probe_->DrainEvents() < 0) {
                       stacking_notifier_->setEnabled(false);  // the display has gone
                       return;
                     }
                     reports_.stacking_changed();
                   });
  // Only what comes from now on makes the socket readable; what the connection read while it
  // sent the last requests waits in its queue, and is told of once the watch is in place.
  if (probe_->DrainEvents() > 0)
    QTimer::singleShot(0, stacking_notifier_.get(), [this] { reports_.stacking_changed(); });
}

std::optional<PresentTarget> X11WindowHost::ReadyToPresent(ConstBitmapView surface,
                                                           std::uint8_t constant_alpha) {
  QWindow* handle = window_.windowHandle();
  if (handle == nullptr)
    return std::nullopt;
  FollowNativeWindow();
  // The present shows the surface at its own size, also when it comes before the build has
  // sized the window (a tick while the build's failure message is open).
  if (surface.width() * scale_ != window_.width() || surface.height() * scale_ != window_.height())
    ResizeWindow(surface.width(), surface.height());
  // The compositor weighs the whole window with ConstantAlpha / 255, or the present does.
  const qreal opacity = desktop_.weigh_opacity ? 1.0 : constant_alpha / 255.0;
  if (handle->opacity() != opacity)
    handle->setOpacity(opacity);
  return PresentTarget{constant_alpha,  window_.x(),      window_.y(),
                       window_.width(), window_.height(), scale_};
}

X11Present* X11WindowHost::Presenter() {
  if (presenter_tried_ || !x11_)
    return presenter_.get();
  presenter_tried_ = true;
  // FROSTLUME_PRESENT=qt leaves the window to Qt's painting, =put sends the bytes over the
  // connection even where memory could be shared: for comparing the ways.
  const char* chosen = std::getenv("FROSTLUME_PRESENT");
  const std::string_view present = chosen != nullptr ? chosen : "";
  if (present != "qt") {
    presenter_ = X11Present::ForWindow(side_ ? side_->get() : x11_->connection(), x11_->window(),
                                       present != "put");
  }
  // What the presenter puts, Qt need not paint: without a buffer of its own for the window (as
  // large as the screen surface) it hands each expose to Paint, which puts the surface again.
  window_.setAttribute(Qt::WA_PaintOnScreen, presenter_ != nullptr);
  return presenter_.get();
}

bool X11WindowHost::Put(ConstBitmapView surface, std::uint8_t constant_alpha,
                        const SurfaceDamage& changed) {
  const std::uint8_t weight = desktop_.weigh_opacity ? constant_alpha : 255;
  bool shown = false;
  if (X11Present* presenter = Presenter()) {
    // Under a compositor the whole window travels at each present, not just what changed:
    // picom 12 (Debian 13), after a tick that changed only a few small rectangles of the
    // window, shows the desktop instead of the window's unchanged pixels beside them, and goes
    // on doing so while such ticks follow. Most ticks change the whole scene anyway, so the
    // margin is most of what this adds; without a compositor only the damage is sent.
    // Straight into the window; a window not yet mapped is painted by Qt when it is exposed.
    const ScreenSurface::Frame frame = screen_surface_.Show(surface, scale_, weight, changed);
    shown = presenter->Put(frame.pixels, composited_ ? SurfaceDamage::Whole() : frame.damage);
  } else {
    paint_failed_ = false;
    window_.repaint();  // a window not yet mapped paints when it is
    shown = !paint_failed_;
  }
  if (shown)
    ReportFirstFrame();
  return shown;
}

void X11WindowHost::Paint(const Bitmap* surface, std::uint8_t constant_alpha) {
  // Exposed, resized or shown: the window is given the surface as it stands, put by the
  // presenter where there is one, else painted into Qt's own buffer of the window; the next tick
  // presents whatever it finds.
  reports_.window_lost();
  if (window_.testAttribute(Qt::WA_PaintOnScreen)) {
    FollowNativeWindow();  // the expose may be a re-made window's first
    if (X11Present* presenter = Presenter(); presenter != nullptr && surface != nullptr) {
      const std::uint8_t weight = desktop_.weigh_opacity ? constant_alpha : std::uint8_t{255};
      const ScreenSurface::Frame frame =
          screen_surface_.Show(surface->view(), scale_, weight, SurfaceDamage::Whole());
      paint_failed_ = !presenter->Put(frame.pixels, SurfaceDamage::Whole());
      if (!paint_failed_)
        QTimer::singleShot(0, &window_, [this] { ReportFirstFrame(); });
    }
    return;
  }
  QPainter painter(&window_);
  if (!painter.isActive()) {
    paint_failed_ = true;
    return;
  }
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  // A paint between a free and the rebuild's present (a failure message of the rebuild is open)
  // shows nothing rather than a buffer that is gone.
  if (surface == nullptr) {
    painter.fillRect(window_.rect(), Qt::transparent);
    return;
  }
  const std::uint8_t weight = desktop_.weigh_opacity ? constant_alpha : std::uint8_t{255};
  const ConstBitmapView shown =
      screen_surface_.Show(surface->view(), scale_, weight, SurfaceDamage::Whole()).pixels;
  const QImage image(shown.data(), shown.width(), shown.height(),
                     static_cast<qsizetype>(shown.stride()), QImage::Format_ARGB32_Premultiplied);
  painter.drawImage(0, 0, image);
  // The first paint of the exposed window shows the first frame once Qt has sent it on, without
  // waiting for the next tick.
  if (!first_frame_reported_)
    QTimer::singleShot(0, &window_, [this] { ReportFirstFrame(); });
}

void X11WindowHost::ReportFirstFrame() {
  // The first present that reaches a window on the screen, for the desktop benchmark: stamped
  // on the clock the benchmark reads too, once the server has carried it out.
  if (first_frame_reported_ || !window_.windowHandle()->isExposed())
    return;
  first_frame_reported_ = true;
  if (std::getenv("FROSTLUME_REPORT_FIRST_FRAME") == nullptr)
    return;
  if (x11_)
    x11_->Sync();
  if (side_)
    SyncConnection(side_->get());
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  std::fprintf(stderr, "frostlume: first frame presented at %lld.%09ld\n",
               static_cast<long long>(now.tv_sec), now.tv_nsec);
}

QPoint X11WindowHost::Position() const {
  // Until the window is on the screen the server still has it where it was made, and Qt has the
  // place the settings gave it.
  const QWindow* handle = window_.windowHandle();
  if (x11_ != nullptr && handle != nullptr && handle->isExposed()) {
    if (const std::optional<std::pair<int, int>> at = x11_->RootPosition())
      return {at->first, at->second};
  }
  return window_.pos();
}

}  // namespace frostlume
