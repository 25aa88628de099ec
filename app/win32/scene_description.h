// The countdown in words on Windows: the window's description to screen readers (MSAA, through
// WM_GETOBJECT). The tooltip with the same words is the form's SceneTip.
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

  // Once the form's window exists: its messages are watched.
  void Attach(HWND form);
  void Detach();

  // The words, as the core tells them; empty for none.
  void Describe(std::string_view sentence);

 private:
  static LRESULT CALLBACK Watch(HWND window, UINT message, WPARAM w, LPARAM l, UINT_PTR id,
                                DWORD_PTR self);

  HWND form_ = nullptr;
  bool com_ = false;  // the thread joined a COM apartment, for the accessible object's answers
  std::shared_ptr<std::wstring> text_ = std::make_shared<std::wstring>();
};

}  // namespace frostlume
