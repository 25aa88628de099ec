#include "app/win32/input_messages.h"

#include <windowsx.h>

#include <cstring>

namespace frostlume {

ScreenPoint MessagePoint() {
  // Both halves are signed 16-bit values: left of the primary monitor, 0xFFF6 must read as -10,
  // not 65526.
  const DWORD at = GetMessagePos();
  return {GET_X_LPARAM(at), GET_Y_LPARAM(at)};
}

PointerButton ButtonOf(UINT button_message) {
  switch (button_message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
      return PointerButton::kLeft;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
      return PointerButton::kRight;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
      return PointerButton::kMiddle;
    default:
      return PointerButton::kExtra;
  }
}

WPARAM HeldFlag(UINT button_message, WPARAM state) {
  switch (button_message) {
    case WM_LBUTTONDOWN:
      return MK_LBUTTON;
    case WM_RBUTTONDOWN:
      return MK_RBUTTON;
    case WM_MBUTTONDOWN:
      return MK_MBUTTON;
    default:
      // Only the side buttons need state: its high word says which of the two went down.
      return GET_XBUTTON_WPARAM(state) == XBUTTON1 ? MK_XBUTTON1 : MK_XBUTTON2;
  }
}

std::optional<Key> KeyOf(WPARAM virtual_key) {
  switch (virtual_key) {
    case VK_LEFT:
      return Key::kLeft;
    case VK_RIGHT:
      return Key::kRight;
    case VK_UP:
      return Key::kUp;
    case VK_DOWN:
      return Key::kDown;
    case VK_ESCAPE:
      return Key::kEscape;
    default:
      return std::nullopt;
  }
}

std::optional<bool> DisplayOff(LPARAM setting) {
  const auto* change = reinterpret_cast<const POWERBROADCAST_SETTING*>(setting);
  if (change == nullptr || change->PowerSetting != GUID_CONSOLE_DISPLAY_STATE ||
      change->DataLength < sizeof(DWORD)) {
    return std::nullopt;
  }
  // 0 off, 1 on, 2 dimmed.
  DWORD state = 0;
  // Data is declared as bytes, so the value is copied out rather than read through a DWORD
  // pointer.
  std::memcpy(&state, change->Data, sizeof state);
  return state == 0;
}

LRESULT PointerMessages::Handle(HWND window, DesktopCore& core, LateMoveGuard& late_moves,
                                UINT message, WPARAM w) {
  if (message == WM_MOUSEMOVE) {
    if (core.drag().moving()) {
      core.PointerMoved(MessagePoint(), (w & drag_held_) != 0);
      if (!core.drag().moving())
        ReleaseCapture();  // the button came up where this window did not hear it
    }
    return 0;
  }
  const PointerButton button = ButtonOf(message);
  const bool extra = message == WM_XBUTTONDOWN || message == WM_XBUTTONUP;
  if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN ||
      message == WM_XBUTTONDOWN) {
    // The window moves itself rather than through the system's move command: that command's
    // loop follows the left button alone, and under Wine it hands the move to the window
    // manager, which loses a click that is over before the move begins.
    if (!core.drag().moving()) {
      late_moves.Forget();
      core.PointerPressed(button, MessagePoint());
      drag_held_ = HeldFlag(message, w);
      SetCapture(window);
    }
  } else if (core.drag().button() == button) {
    // The capture goes before the right button's menu takes the pointer.
    ReleaseCapture();
    core.PointerReleased(button, MessagePoint());
  }
  return extra ? TRUE : 0;
}

}  // namespace frostlume
