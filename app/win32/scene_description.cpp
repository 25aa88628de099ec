#include "app/win32/scene_description.h"

#include <commctrl.h>
#include <objbase.h>
#include <oleacc.h>

#include "app/win32/scene_accessible.h"
#include "win32/system_text.h"

namespace frostlume {
namespace {

constexpr UINT_PTR kWatchId = 1;

}  // namespace

void SceneDescription::Attach(HWND form) {
  form_ = form;
  // The accessible object is handed to its client through COM.
  com_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
  SetWindowSubclass(form_, Watch, kWatchId, reinterpret_cast<DWORD_PTR>(this));
}

void SceneDescription::Detach() {
  if (form_ == nullptr)
    return;
  RemoveWindowSubclass(form_, Watch, kWatchId);
  if (com_)
    CoUninitialize();
  form_ = nullptr;
  com_ = false;
}

void SceneDescription::Describe(std::string_view sentence) {
  *text_ = Widen(sentence);
  if (form_ != nullptr)
    NotifyWinEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, form_, OBJID_CLIENT, CHILDID_SELF);
}

LRESULT CALLBACK SceneDescription::Watch(HWND window, UINT message, WPARAM w, LPARAM l, UINT_PTR,
                                         DWORD_PTR self) {
  auto& description = *reinterpret_cast<SceneDescription*>(self);
  switch (message) {
    case WM_GETOBJECT:
      if (static_cast<LONG>(l) == OBJID_CLIENT) {
        if (const LRESULT answer = AnswerClientObject(window, w, description.text_))
          return answer;
      }
      break;
    case WM_NCDESTROY:
      description.Detach();
      break;
    default:
      break;
  }
  return DefSubclassProc(window, message, w, l);
}

}  // namespace frostlume
