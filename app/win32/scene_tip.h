// The countdown in words as a tooltip on Windows, in a window of the program's own: a small plain
// popup made once the pointer has rested on the form for the system's hover time and destroyed
// as soon as it goes, so that no window stands beside the form while no tip is shown. Under Wine
// the common controls' tooltip control changed how the form itself was shown, even never shown;
// this one is not owned by the form (Wine hands a window that owns popups to the window manager)
// and never takes the focus or the pointer.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace frostlume {

class SceneTip {
 public:
  SceneTip() = default;
  SceneTip(const SceneTip&) = delete;
  SceneTip& operator=(const SceneTip&) = delete;
  ~SceneTip() { Detach(); }

  // Once the form's window exists, before it is shown: its pointer messages are watched.
  void Attach(HWND form);
  void Detach();

  // The words, as the core tells them; empty for none. A tip up with other words goes, and the
  // next rest shows the new ones.
  void Say(std::string_view sentence);
  // While held (the menu is open) no tip comes, and one up goes.
  void Hold(bool held);
  // Takes a tip down at once: the form steps aside.
  void Hide();

 private:
  static LRESULT CALLBACK Watch(HWND window, UINT message, WPARAM w, LPARAM l, UINT_PTR id,
                                DWORD_PTR self);
  static LRESULT CALLBACK TipProcedure(HWND window, UINT message, WPARAM w, LPARAM l);
  // The pointer moved over the form, to `at` on the screen.
  void Moved(POINT at, WPARAM buttons);
  // Asks the system for WM_MOUSEHOVER and WM_MOUSELEAVE, or stops the hover's count.
  void TrackRest(bool hover);
  void Show();
  void Paint();

  HWND form_ = nullptr;
  HWND tip_ = nullptr;
  HFONT font_ = nullptr;  // the tip's, at its monitor's DPI; made and deleted with it
  std::wstring text_;
  RECT text_box_{};     // where the words stand in the tip's window
  RECT form_rect_{};    // the form's window when the tip came: a move or resize takes it down
  POINT last_point_{};  // where the pointer last was over the form, on the screen
  bool held_ = false;
};

}  // namespace frostlume
