// The drag from anywhere on the window: a press of any button moves the window for as long as
// that button is held, and the right button's menu opens once its move is over, where the button
// came up. Only the decisions live here; the desktop reports the pointer and moves the window.
#pragma once

#include <optional>

#include "window/screen_geometry.h"

namespace frostlume {

enum class PointerButton { kLeft, kMiddle, kRight, kExtra };

class DragGesture {
 public:
  // A press at `at` on the window at `window`; ignored while another button's move goes on.
  // True when it starts a move.
  bool Press(PointerButton button, ScreenPoint at, WindowPosition window);

  // A motion to `at`. held: whether the move's button is still down; when it is not, the button
  // came up where the window did not hear it and the move ends there. The window's new place,
  // or none.
  std::optional<WindowPosition> Motion(ScreenPoint at, bool held);

  struct Ending {
    std::optional<WindowPosition> move_to;  // the window's last place, under the pointer
    bool open_menu = false;                 // at the release point
  };
  // A button comes up at `at`. Only the move's own button ends it.
  Ending Release(PointerButton button, ScreenPoint at);

  // Another window took the pointer: the move ends where it is.
  void Cancel() { button_.reset(); }

  bool moving() const { return button_.has_value(); }
  std::optional<PointerButton> button() const { return button_; }

  // Whether the end of a move by `button` opens the menu.
  static bool OpensMenu(PointerButton button) { return button == PointerButton::kRight; }

 private:
  std::optional<PointerButton> button_;
  ScreenPoint grip_;  // the pressed point's offset in the window
};

}  // namespace frostlume
