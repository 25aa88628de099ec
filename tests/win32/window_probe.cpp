// For the end-to-end tests under Wine: what Windows itself says of the ornament's window.
//   window_probe  ->  "exstyle 0x... rect LEFT TOP RIGHT BOTTOM", or exit code 1 without one
#include <windows.h>

#include <cstdio>

int main() {
  HWND form = FindWindowW(L"TfrmMain", L"frmMain");
  if (form == nullptr)
    return 1;
  RECT rect{};
  GetWindowRect(form, &rect);
  std::printf("exstyle 0x%lx rect %ld %ld %ld %ld\n",
              static_cast<unsigned long>(GetWindowLongPtrW(form, GWL_EXSTYLE)), rect.left, rect.top,
              rect.right, rect.bottom);
  return 0;
}
