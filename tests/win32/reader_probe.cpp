// For the end-to-end tests under Wine: what a screen reader and the eye find of the ornament's
// window, asked as another program asks.
//   reader_probe tooltip   ->  the text of each visible tooltip the ornament's window owns, a
//                              line each
//   reader_probe read      ->  "NAME|DESCRIPTION" of the window's client object (MSAA), or exit
//                              code 1 when there is none
// Texts are UTF-8.
#include <windows.h>

#include <oleacc.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

std::string Utf8(const wchar_t* wide) {
  if (wide == nullptr)
    return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  std::string text(size > 0 ? size - 1 : 0, '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, -1, text.data(), size, nullptr, nullptr);
  return text;
}

struct Search {
  HWND form;
  int found;
};

BOOL CALLBACK EachWindow(HWND window, LPARAM search_address) {
  auto& search = *reinterpret_cast<Search*>(search_address);
  wchar_t class_name[64] = {};
  GetClassNameW(window, class_name, 64);
  if (_wcsicmp(class_name, L"tooltips_class32") != 0 || !IsWindowVisible(window) ||
      GetWindow(window, GW_OWNER) != search.form) {
    return TRUE;
  }
  // A tooltip answers WM_GETTEXT with the text of the tip it shows.
  wchar_t text[512] = {};
  SendMessageW(window, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text));
  std::printf("%s\n", Utf8(text).c_str());
  ++search.found;
  return TRUE;
}

int Tooltips(HWND form) {
  Search search{form, 0};
  EnumWindows(EachWindow, reinterpret_cast<LPARAM>(&search));
  return 0;
}

int Read(HWND form) {
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  IAccessible* accessible = nullptr;
  const HRESULT found = AccessibleObjectFromWindow(form, OBJID_CLIENT, IID_IAccessible,
                                                   reinterpret_cast<void**>(&accessible));
  if (FAILED(found) || accessible == nullptr) {
    std::fprintf(stderr, "no client object: 0x%08lx\n", static_cast<unsigned long>(found));
    return 1;
  }
  VARIANT self{};
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  BSTR name = nullptr, description = nullptr;
  const HRESULT named = accessible->get_accName(self, &name);
  const HRESULT described = accessible->get_accDescription(self, &description);
  std::printf("%s|%s\n", SUCCEEDED(named) ? Utf8(name).c_str() : "",
              SUCCEEDED(described) ? Utf8(description).c_str() : "");
  SysFreeString(name);
  SysFreeString(description);
  accessible->Release();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  HWND form = FindWindowW(L"TfrmMain", nullptr);
  if (form == nullptr || argc != 2)
    return 1;
  if (std::strcmp(argv[1], "tooltip") == 0)
    return Tooltips(form);
  if (std::strcmp(argv[1], "read") == 0)
    return Read(form);
  return 1;
}
