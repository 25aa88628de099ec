// The window's input messages as the desktop core takes them: where the pointer was, which
// button, its flag in a motion's key state, the drag they make, and the ornament's keys.
#pragma once

#include <windows.h>

#include <optional>

#include "app/desktop_core.h"
#include "app/drag_gesture.h"
#include "app/win32/late_move_guard.h"

namespace frostlume {

// Where the pointer was when the message being handled was sent: a later cursor read can be a
// motion or two behind (Wine) or ahead, and a quick release would end the move short of it.
ScreenPoint MessagePoint();

// The button of a button-down or button-up message.
PointerButton ButtonOf(UINT button_message);

// A pressed button's flag in a motion's key state.
WPARAM HeldFlag(UINT button_message, WPARAM state);

// The ornament's key for a virtual key, if it is one.
std::optional<Key> KeyOf(WPARAM virtual_key);

// The drag from the pointer's messages: any button moves the window for as long as it is held.
class PointerMessages {
 public:
  // A button's press, motion or release on `window`; the value the window procedure returns.
  // A press forgets the places the last drag left behind.
  LRESULT Handle(HWND window, DesktopCore& core, LateMoveGuard& late_moves, UINT message, WPARAM w);

 private:
  WPARAM drag_held_ = 0;  // the key-state flag of the button moving the window
};

// From WM_POWERBROADCAST's PBT_POWERSETTINGCHANGE: whether the console's display is off (dimmed
// is still seen); none for another setting.
std::optional<bool> DisplayOff(LPARAM setting);

}  // namespace frostlume
