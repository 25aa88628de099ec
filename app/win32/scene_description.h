// The countdown in words on Windows: a tooltip control over the form, shown while the pointer
// rests on the scene and never during a drag or while the menu is open, and the words as the
// window's description to screen readers (MSAA, through WM_GETOBJECT).
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <string_view>

namespace frostlume {

class SceneDescription {
 public:
  SceneDescription() = default;
  SceneDescription(const SceneDescription&) = delete;
  SceneDescription& operator=(const SceneDescription&) = delete;
  ~SceneDescription() { Detach(); }

  // Once the form's window exists: the tooltip is made for it and its messages are watched.
  void Attach(HWND form);
  void Detach();

  // The words, as the core tells them; empty for none.
  void Describe(std::string_view sentence);

 private:
  static LRESULT CALLBACK Watch(HWND window, UINT message, WPARAM w, LPARAM l, UINT_PTR id,
                                DWORD_PTR self);
  // Takes the tip down and keeps it down, or lets it come again.
  void Hold(bool held);

  HWND form_ = nullptr;
  HWND tip_ = nullptr;
  bool com_ = false;  // the thread joined a COM apartment, for the accessible object's answers
  bool held_ = false;
  std::shared_ptr<std::wstring> text_ = std::make_shared<std::wstring>();
};

}  // namespace frostlume
