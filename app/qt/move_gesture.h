// The drag from anywhere on the window, on X11. A press of any button moves the window for as
// long as the button is held: the window manager moves it where it offers to
// (_NET_WM_MOVERESIZE), and the desktop core moves it with the pointer where none does. The
// right button's menu opens once the move is over, at the pointer.
#pragma once

#include <QObject>
#include <QPoint>
#include <QTimer>
#include <functional>

#include "app/desktop_core.h"

class QMouseEvent;
class QWidget;

namespace frostlume {

class WindowManagerMove;

class MoveGesture final : public QObject {
 public:
  // wm_move: the window manager's move of the window as it is now (null off X11).
  MoveGesture(QWidget& window, std::function<WindowManagerMove*()> wm_move, DesktopCore& core);

  void Press(Qt::MouseButton button, QPoint root_position);
  // Motion and release of the mouse on the window; true when the gesture took them.
  bool Motion(const QMouseEvent& event);
  bool Release(const QMouseEvent& event);

 private:
  // While a button that started a window manager's move is down, nothing else happens; once it
  // is up, a move the window manager may still be waiting on is ended, and the right button opens
  // the menu as soon as the window manager has let the pointer go.
  void WatchButton();

  QWidget& window_;
  std::function<WindowManagerMove*()> wm_move_;
  DesktopCore& core_;
  QTimer button_watch_;
  int wm_button_ = 0;          // the X button of the window manager's move under way
  bool wm_move_over_ = false;  // its button is up; waiting for the pointer to open the menu
  int menu_waits_ = 0;
  Qt::MouseButton own_button_ = Qt::NoButton;  // the button of the core's move under way
};

}  // namespace frostlume
