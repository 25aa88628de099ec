/*
 * Answers a screen reader's request for the window's client area with a COM object that wraps the
 * system's standard one. AnswerClientObject makes the standard object, hands it to a
 * ClientAccessible and turns that into the message result. The wrapper answers get_accName and
 * get_accDescription itself when the window is asked about, and forwards the remaining IDispatch
 * and IAccessible calls. Reference counting decides its lifetime, which can outlast the request,
 * so it shares ownership of the description text.
 */
#include "app/win32/scene_accessible.h"

#include <oleacc.h>

#include <utility>

namespace frostlume {
namespace {

constexpr const wchar_t* kName = L"Frostlume";

// The standard client object with two answers of its own; everything else goes to it.
class ClientAccessible final : public IAccessible {
 public:
  // Takes over the caller's reference to `standard` without an AddRef; the destructor gives it
  // back.
  ClientAccessible(IAccessible* standard, std::shared_ptr<const std::wstring> description)
      : standard_(standard), description_(std::move(description)) {}
  // A copy would release the same standard object a second time.
  ClientAccessible(const ClientAccessible&) = delete;
  ClientAccessible& operator=(const ClientAccessible&) = delete;

  // IUnknown.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
    if (object == nullptr)
      return E_POINTER;
    // IAccessible derives from IDispatch and that from IUnknown, so one pointer serves all three.
    if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IDispatch) ||
        IsEqualIID(id, IID_IAccessible)) {
      *object = static_cast<IAccessible*>(this);
      // The pointer handed out carries a reference that the caller must release.
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    // The standard object is not asked for other interfaces: a pointer from it would lead round
    // this wrapper and break COM's rule of one identity per object.
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&references_); }
  ULONG STDMETHODCALLTYPE Release() override {
    // The count is kept in a local because `references_` is gone once the object deletes itself.
    const LONG left = InterlockedDecrement(&references_);
    if (left == 0)
      delete this;
    return static_cast<ULONG>(left);
  }

  // IDispatch.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    return standard_->GetTypeInfoCount(count);
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
    return standard_->GetTypeInfo(index, locale, info);
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID id, LPOLESTR* names, UINT count, LCID locale,
                                          DISPID* ids) override {
    return standard_->GetIDsOfNames(id, names, count, locale, ids);
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID id, LCID locale, WORD flags,
                                   DISPPARAMS* parameters, VARIANT* result, EXCEPINFO* exception,
                                   UINT* wrong) override {
    // The member ids come from the standard object's GetIDsOfNames, so the call has to go to that
    // same object.
    return standard_->Invoke(member, id, locale, flags, parameters, result, exception, wrong);
  }

  // IAccessible: the name and the description of the window itself are the program's.
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
    if (!Self(child))
      return standard_->get_accName(child, name);
    return Give(kName, name);
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
    if (!Self(child))
      return standard_->get_accDescription(child, description);
    if (description_->empty()) {
      *description = nullptr;
      // A success code that tells the client there is no description, as opposed to a failed call.
      return S_FALSE;
    }
    return Give(description_->c_str(), description);
  }
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
    return standard_->get_accParent(parent);
  }
  HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
    return standard_->get_accChildCount(count);
  }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** found) override {
    return standard_->get_accChild(child, found);
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
    return standard_->get_accValue(child, value);
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
    return standard_->get_accRole(child, role);
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
    return standard_->get_accState(child, state);
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
    return standard_->get_accHelp(child, help);
  }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override {
    return standard_->get_accHelpTopic(file, child, topic);
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
    return standard_->get_accKeyboardShortcut(child, shortcut);
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override {
    return standard_->get_accFocus(focus);
  }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
    return standard_->get_accSelection(selection);
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
    return standard_->get_accDefaultAction(child, action);
  }
  HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override {
    return standard_->accSelect(flags, child);
  }
  HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                        VARIANT child) override {
    return standard_->accLocation(left, top, width, height, child);
  }
  HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
    return standard_->accNavigate(direction, start, end);
  }
  HRESULT STDMETHODCALLTYPE accHitTest(LONG left, LONG top, VARIANT* child) override {
    return standard_->accHitTest(left, top, child);
  }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
    return standard_->accDoDefaultAction(child);
  }
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override {
    return standard_->put_accName(child, name);
  }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
    return standard_->put_accValue(child, value);
  }

 private:
  // Private, so that the object can end only through Release and not on the stack or by an outside
  // delete.
  ~ClientAccessible() { standard_->Release(); }

  // CHILDID_SELF is 0: a VT_I4 of 0 means the window itself, while a VT_I4 of 3 or another variant
  // type goes to the standard object.
  static bool Self(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }
  // Hands out a fresh BSTR that the caller frees, so later changes to the source text do not reach
  // it.
  static HRESULT Give(const wchar_t* text, BSTR* out) {
    if (out == nullptr)
      return E_POINTER;
    *out = SysAllocString(text);
    return *out != nullptr ? S_OK : E_OUTOFMEMORY;
  }

  // Starts at 1 for the creator. If marshalling keeps no reference, AnswerClientObject's Release
  // takes it from 1 to 0 and both objects go.
  LONG references_ = 1;
  IAccessible* standard_;
  // The same string that SceneDescription::Describe rewrites in place, so an object handed out
  // earlier gives the newest words.
  std::shared_ptr<const std::wstring> description_;
};

}  // namespace

LRESULT AnswerClientObject(HWND window, WPARAM w, std::shared_ptr<const std::wstring> description) {
  IAccessible* standard = nullptr;
  if (FAILED(CreateStdAccessibleObject(window, OBJID_CLIENT, IID_IAccessible,
                                       reinterpret_cast<void**>(&standard))) ||
      standard == nullptr) {
    return 0;
  }
  // From here the wrapper owns `standard`, which must not be released separately.
  auto* client = new ClientAccessible(standard, std::move(description));
  const LRESULT answer = LresultFromObject(IID_IAccessible, w, client);
  client->Release();  // the answer holds its own reference
  // Failure comes back as a negative HRESULT; as 0 it lets SceneDescription::Watch pass the
  // message on to the default handling.
  return answer > 0 ? answer : 0;
}

}  // namespace frostlume
