#include "app/qt/move_gesture.h"

#include <QCursor>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>
#include <bit>
#include <utility>

#include "window/x11/window_manager_move.h"

namespace frostlume {
namespace {

// How often the gesture looks for the end of a window manager's move.
constexpr int kButtonWatchMs = 15;
// How long the menu waits for a pointer another client holds before it opens all the same.
constexpr int kMenuWaits = 1000 / kButtonWatchMs;

// The X button number of a Qt button: 1 left, 2 middle, 3 right, 8 and up for the extra buttons
// (4 to 7 are the wheel's).
int XButton(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton:
      return 1;
    case Qt::MiddleButton:
      return 2;
    case Qt::RightButton:
      return 3;
    default:
      break;
  }
  const auto bit = static_cast<unsigned>(button);
  return bit >= static_cast<unsigned>(Qt::ExtraButton1) ? std::countr_zero(bit) + 5 : 0;
}

PointerButton ButtonOf(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton:
      return PointerButton::kLeft;
    case Qt::MiddleButton:
      return PointerButton::kMiddle;
    case Qt::RightButton:
      return PointerButton::kRight;
    default:
      return PointerButton::kExtra;
  }
}

ScreenPoint PointOf(QPoint point) {
  return {point.x(), point.y()};
}

}  // namespace

MoveGesture::MoveGesture(QWidget& window, std::function<WindowManagerMove*()> wm_move,
                         DesktopCore& core)
    : window_(window), wm_move_(std::move(wm_move)), core_(core) {
  button_watch_.setInterval(kButtonWatchMs);
  connect(&button_watch_, &QTimer::timeout, this, [this] { WatchButton(); });
}

void MoveGesture::Press(Qt::MouseButton button, QPoint root_position) {
  WindowManagerMove* wm = wm_move_();
  if (wm != nullptr && XButton(button) == 0)
    return;
  if (wm != nullptr && wm->Offered()) {
    wm_button_ = XButton(button);
    wm->Start(root_position.x(), root_position.y(), wm_button_);
    wm_move_over_ = false;
    button_watch_.start();
  } else if (wm != nullptr) {
    // On the motion the press's implicit grab brings in.
    if (core_.drag().moving())
      return;
    own_button_ = button;
    core_.PointerPressed(ButtonOf(button), PointOf(root_position));
  } else if (QWindow* handle = window_.windowHandle(); handle && button == Qt::LeftButton) {
    handle->startSystemMove();
  }
}

bool MoveGesture::Motion(const QMouseEvent& event) {
  if (own_button_ == Qt::NoButton)
    return false;
  const bool held = (event.buttons() & own_button_) != 0;
  core_.PointerMoved(PointOf(event.globalPosition().toPoint()), held);
  if (!held)
    own_button_ = Qt::NoButton;  // it came up where the window did not hear it
  return held;
}

bool MoveGesture::Release(const QMouseEvent& event) {
  if (own_button_ == Qt::NoButton || event.button() != own_button_)
    return false;
  own_button_ = Qt::NoButton;
  core_.PointerReleased(ButtonOf(event.button()), PointOf(event.globalPosition().toPoint()));
  return true;
}

void MoveGesture::WatchButton() {
  WindowManagerMove* wm = wm_move_();
  if (wm == nullptr) {
    button_watch_.stop();
    return;
  }
  if (!wm_move_over_) {
    if (wm->ButtonHeld(wm_button_))
      return;
    wm->Cancel();
    wm_move_over_ = true;
    menu_waits_ = 0;
    if (!DragGesture::OpensMenu(wm_button_ == XButton(Qt::RightButton) ? PointerButton::kRight
                                                                       : PointerButton::kLeft)) {
      button_watch_.stop();
      return;
    }
  }
  // A popup that cannot take the pointer closes at once.
  if (!wm->PointerFree() && ++menu_waits_ < kMenuWaits)
    return;
  button_watch_.stop();
  core_.OpenMenu(PointOf(QCursor::pos()));
}

}  // namespace frostlume
