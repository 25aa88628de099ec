#include "app/win32/scene_tip.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <utility>

#include "app/win32/desktop_queries.h"
#include "win32/system_text.h"

namespace frostlume {
namespace {

constexpr UINT_PTR kTipWatchId = 1;
constexpr const wchar_t* kTipClass = L"FrostlumeTip";
constexpr WPARAM kButtons = MK_LBUTTON | MK_RBUTTON | MK_MBUTTON | MK_XBUTTON1 | MK_XBUTTON2;
// One line, wrapped only where the work area is narrower; an "&" is the text's own.
constexpr UINT kTextFormat = DT_LEFT | DT_WORDBREAK | DT_NOPREFIX;

// At 96 DPI: the space around the words inside the 1-pixel frame, and how far below the pointer's
// hot spot the tip starts, clear of the arrow that hangs below and right of it.
constexpr int kPaddingX = 4;
constexpr int kPaddingY = 2;
constexpr int kBelowPointer = 21;

int Scaled(int pixels, UINT dpi) {
  return MulDiv(pixels, static_cast<int>(dpi), 96);
}

// The system's font for status bars and tooltips, at `dpi`.
HFONT StatusFont(UINT dpi) {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  // Windows 10 1607 and later (and Wine) give the metrics at any DPI; before, at the system's.
  using ForDpiFunction = BOOL(WINAPI*)(UINT, UINT, PVOID, UINT, UINT);
  static const auto for_dpi = reinterpret_cast<ForDpiFunction>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"user32.dll"), "SystemParametersInfoForDpi")));
  if (for_dpi != nullptr &&
      for_dpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi) != FALSE) {
    return CreateFontIndirectW(&metrics.lfStatusFont);
  }
  if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0) == FALSE)
    return nullptr;
  const HDC screen = GetDC(nullptr);
  const int system_dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  if (system_dpi > 0)
    metrics.lfStatusFont.lfHeight = MulDiv(metrics.lfStatusFont.lfHeight, dpi, system_dpi);
  return CreateFontIndirectW(&metrics.lfStatusFont);
}

// Where a tip of `size` stands: below and right of the pointer, clear of its arrow; above it
// where the work area ends below, and moved in from the work area's right edge.
POINT BesidePointer(POINT pointer, SIZE size, const RECT& work, UINT dpi) {
  POINT place{std::max(work.left, std::min(pointer.x, work.right - size.cx)),
              pointer.y + Scaled(kBelowPointer, dpi)};
  if (place.y + size.cy > work.bottom)
    place.y = pointer.y - size.cy;
  place.y = std::max(work.top, place.y);
  return place;
}

}  // namespace

void SceneTip::Attach(HWND form) {
  form_ = form;
  // A window that comes up under a pointer at rest is told of a motion that is none: only a
  // pointer that moves brings a tip.
  GetCursorPos(&last_point_);
  SetWindowSubclass(form_, Watch, kTipWatchId, reinterpret_cast<DWORD_PTR>(this));
}

void SceneTip::Detach() {
  Hide();
  if (form_ == nullptr)
    return;
  RemoveWindowSubclass(form_, Watch, kTipWatchId);
  form_ = nullptr;
}

void SceneTip::Say(std::string_view sentence) {
  std::wstring text = Widen(sentence);
  if (text == text_)
    return;
  text_ = std::move(text);
  Hide();
}

void SceneTip::Hold(bool held) {
  held_ = held;
  if (held) {
    TrackRest(false);
    Hide();
  }
}

void SceneTip::Hide() {
  if (tip_ == nullptr)
    return;
  DestroyWindow(std::exchange(tip_, nullptr));
  DeleteObject(std::exchange(font_, nullptr));
}

void SceneTip::TrackRest(bool hover) {
  TRACKMOUSEEVENT track{};
  track.cbSize = sizeof track;
  track.dwFlags = hover ? TME_HOVER | TME_LEAVE : TME_CANCEL | TME_HOVER;
  track.hwndTrack = form_;
  track.dwHoverTime = HOVER_DEFAULT;  // the system's hover time (SPI_GETMOUSEHOVERTIME)
  TrackMouseEvent(&track);
}

void SceneTip::Moved(POINT at, WPARAM buttons) {
  const bool moved = at.x != last_point_.x || at.y != last_point_.y;
  last_point_ = at;
  // A button held is a drag under way: no tip while it lasts, nor after it until the pointer
  // moves again.
  if (moved && (buttons & kButtons) == 0 && !held_)
    TrackRest(true);
}

void SceneTip::Show() {
  if (text_.empty() || held_ || tip_ != nullptr || !IsWindowVisible(form_) ||
      !IsWindowEnabled(form_)) {
    return;
  }
  static const bool registered = [] {
    WNDCLASSEXW tip_class{};
    tip_class.cbSize = sizeof tip_class;
    tip_class.lpfnWndProc = TipProcedure;
    tip_class.hInstance = GetModuleHandleW(nullptr);
    tip_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    tip_class.lpszClassName = kTipClass;
    return RegisterClassExW(&tip_class) != 0;
  }();
  if (!registered)
    return;
  POINT pointer{};
  GetCursorPos(&pointer);
  // Made where it will stand, so that its DPI is that monitor's; not owned by the form.
  tip_ = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, kTipClass,
                         text_.c_str(), WS_POPUP, pointer.x, pointer.y, 1, 1, nullptr, nullptr,
                         GetModuleHandleW(nullptr), this);
  if (tip_ == nullptr)
    return;
  const UINT dpi = WindowDpi(tip_);
  font_ = StatusFont(dpi);

  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromPoint(pointer, MONITOR_DEFAULTTONEAREST), &monitor);
  const RECT& work = monitor.rcWork;
  const int inset_x = 1 + Scaled(kPaddingX, dpi);
  const int inset_y = 1 + Scaled(kPaddingY, dpi);
  RECT words{0, 0, std::max(1, static_cast<int>(work.right - work.left) - 2 * inset_x), 0};
  const HDC context = GetDC(tip_);
  const HGDIOBJ old_font = SelectObject(context, font_ ? font_ : GetStockObject(DEFAULT_GUI_FONT));
  DrawTextW(context, text_.c_str(), static_cast<int>(text_.size()), &words,
            DT_CALCRECT | kTextFormat);
  SelectObject(context, old_font);
  ReleaseDC(tip_, context);
  text_box_ = {inset_x, inset_y, inset_x + words.right, inset_y + words.bottom};
  const SIZE size{words.right + 2 * inset_x, words.bottom + 2 * inset_y};
  const POINT place = BesidePointer(pointer, size, work, dpi);
  GetWindowRect(form_, &form_rect_);
  SetWindowPos(tip_, HWND_TOPMOST, place.x, place.y, size.cx, size.cy,
               SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void SceneTip::Paint() {
  PAINTSTRUCT paint{};
  const HDC context = BeginPaint(tip_, &paint);
  RECT whole{};
  GetClientRect(tip_, &whole);
  FillRect(context, &whole, GetSysColorBrush(COLOR_INFOBK));
  FrameRect(context, &whole, GetSysColorBrush(COLOR_INFOTEXT));
  const HGDIOBJ old_font = SelectObject(context, font_ ? font_ : GetStockObject(DEFAULT_GUI_FONT));
  SetTextColor(context, GetSysColor(COLOR_INFOTEXT));
  SetBkMode(context, TRANSPARENT);
  RECT words = text_box_;
  DrawTextW(context, text_.c_str(), static_cast<int>(text_.size()), &words, kTextFormat);
  SelectObject(context, old_font);
  EndPaint(tip_, &paint);
}

LRESULT CALLBACK SceneTip::TipProcedure(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_NCCREATE) {
    SetWindowLongPtrW(
        window, GWLP_USERDATA,
        reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(l)->lpCreateParams));
  }
  auto* tip = reinterpret_cast<SceneTip*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  switch (message) {
    case WM_NCHITTEST:
      // The pointer goes through to the form or whatever is beneath, and the form's probe of
      // what is uppermost over its scene looks through it too.
      return HTTRANSPARENT;
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    case WM_ERASEBKGND:
      return 1;  // painted whole in WM_PAINT
    case WM_PAINT:
      if (tip != nullptr && tip->tip_ == window) {
        tip->Paint();
        return 0;
      }
      break;
    default:
      break;
  }
  return DefWindowProcW(window, message, w, l);
}

LRESULT CALLBACK SceneTip::Watch(HWND window, UINT message, WPARAM w, LPARAM l, UINT_PTR,
                                 DWORD_PTR self) {
  auto& tip = *reinterpret_cast<SceneTip*>(self);
  switch (message) {
    case WM_MOUSEMOVE: {
      const DWORD at = GetMessagePos();
      tip.Moved(POINT{GET_X_LPARAM(at), GET_Y_LPARAM(at)}, w);
      break;
    }
    case WM_MOUSEHOVER:
      if ((w & kButtons) == 0)
        tip.Show();
      break;
    case WM_MOUSELEAVE:
      tip.Hide();
      break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_XBUTTONDOWN:
      // A press starts a drag, or the right button's menu.
      tip.TrackRest(false);
      tip.Hide();
      break;
    case WM_ENABLE:
      if (w == FALSE)
        tip.Hide();  // a message box the form owns is open
      break;
    case WM_WINDOWPOSCHANGED:
      if (tip.tip_ != nullptr) {
        const auto& place = *reinterpret_cast<const WINDOWPOS*>(l);
        RECT now{};
        GetWindowRect(window, &now);
        if ((place.flags & SWP_HIDEWINDOW) != 0 || !EqualRect(&now, &tip.form_rect_))
          tip.Hide();
      }
      break;
    case WM_NCDESTROY:
      tip.Detach();
      break;
    default:
      break;
  }
  return DefSubclassProc(window, message, w, l);
}

}  // namespace frostlume
