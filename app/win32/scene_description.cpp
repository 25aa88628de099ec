#include "app/win32/scene_description.h"

#include <commctrl.h>
#include <objbase.h>
#include <oleacc.h>

#include "app/win32/scene_accessible.h"
#include "win32/system_text.h"

namespace frostlume {
namespace {

constexpr UINT_PTR kWatchId = 1;

TTTOOLINFOW ToolOf(HWND form, const std::wstring& text) {
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  // The whole window is the tool, and the control follows its mouse messages itself.
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = form;
  tool.uId = reinterpret_cast<UINT_PTR>(form);
  tool.lpszText = const_cast<wchar_t*>(text.c_str());
  return tool;
}

}  // namespace

void SceneDescription::Attach(HWND form) {
  form_ = form;
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES};
  InitCommonControlsEx(&controls);
  // Shown whether or not the ornament is the active window, as it seldom is.
  tip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                         WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                         CW_USEDEFAULT, CW_USEDEFAULT, form, nullptr, GetModuleHandleW(nullptr),
                         nullptr);
  if (tip_ != nullptr) {
    TTTOOLINFOW tool = ToolOf(form_, *text_);
    SendMessageW(tip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    SendMessageW(tip_, TTM_ACTIVATE, FALSE, 0);  // until there are words
  }
  // The accessible object is handed to its client through COM.
  com_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
  SetWindowSubclass(form_, Watch, kWatchId, reinterpret_cast<DWORD_PTR>(this));
}

void SceneDescription::Detach() {
  if (form_ == nullptr)
    return;
  RemoveWindowSubclass(form_, Watch, kWatchId);
  if (tip_ != nullptr)
    DestroyWindow(tip_);
  if (com_)
    CoUninitialize();
  form_ = tip_ = nullptr;
  com_ = false;
}

void SceneDescription::Describe(std::string_view sentence) {
  *text_ = Widen(sentence);
  if (form_ != nullptr)
    NotifyWinEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, form_, OBJID_CLIENT, CHILDID_SELF);
  if (tip_ == nullptr)
    return;
  TTTOOLINFOW tool = ToolOf(form_, *text_);
  SendMessageW(tip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
  SendMessageW(tip_, TTM_ACTIVATE, !text_->empty() && !held_, 0);
}

void SceneDescription::Hold(bool held) {
  held_ = held;
  if (tip_ == nullptr)
    return;
  if (held)
    SendMessageW(tip_, TTM_POP, 0, 0);
  SendMessageW(tip_, TTM_ACTIVATE, !text_->empty() && !held_, 0);
}

LRESULT CALLBACK SceneDescription::Watch(HWND window, UINT message, WPARAM w, LPARAM l, UINT_PTR,
                                         DWORD_PTR self) {
  auto& description = *reinterpret_cast<SceneDescription*>(self);
  switch (message) {
    // A press starts a drag, or the right button's menu: no tip until every button is up.
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_XBUTTONDOWN:
    case WM_ENTERMENULOOP:
      description.Hold(true);
      break;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
    case WM_XBUTTONUP:
      if ((w & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON | MK_XBUTTON1 | MK_XBUTTON2)) == 0)
        description.Hold(false);
      break;
    case WM_EXITMENULOOP:
      description.Hold(false);
      break;
    case WM_GETOBJECT:
      if (static_cast<LONG>(l) == OBJID_CLIENT) {
        if (const LRESULT answer = AnswerClientObject(window, w, description.text_))
          return answer;
      }
      break;
    case WM_NCDESTROY:
      description.form_ = nullptr;  // the tip, its owned window, goes with it
      description.tip_ = nullptr;
      RemoveWindowSubclass(window, Watch, kWatchId);
      break;
    default:
      break;
  }
  return DefSubclassProc(window, message, w, l);
}

}  // namespace frostlume
