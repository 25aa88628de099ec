#include "menu/win32/popup_menu.h"

#include <algorithm>
#include <span>

#include "win32/system_text.h"

namespace frostlume {
namespace {

constexpr UINT kFirstCommand = 100;

const wchar_t* InitialCaption(MenuItem item) {
  switch (item) {
    case MenuItem::pmiAbout:
      return L"More Christmas stuff...";
    case MenuItem::pmiSlow:
      return L"Slow";
    case MenuItem::pmiNormal:
      return L"Normal";
    case MenuItem::pmiFast:
      return L"Fast";
    case MenuItem::pmiQuickly:
      return L"Quickly";
    case MenuItem::pmiCountdownShow:
      return L"Show";
    case MenuItem::pmiChristmas:
      return L"Christmas";
    case MenuItem::pmiNewYear:
      return L"New Year";
    case MenuItem::pmiJulian:
      return L"Julian";
    case MenuItem::pmiSnow:
      return L"Snow";
    case MenuItem::pmiOnTop:
      return L"Always OnTop";
    case MenuItem::pmiStartUp:
      return L"Start when I start Windows";
    case MenuItem::pmiExit:
      return L"Exit";
    default:
      break;
  }
  static constexpr const wchar_t* kLevels[] = {L"0%",  L"10%", L"20%", L"30%", L"40%",
                                               L"50%", L"60%", L"70%", L"80%", L"90%"};
  for (std::size_t level = 0; level < kTransparencyItems.size(); ++level) {
    if (kTransparencyItems[level] == item)
      return kLevels[level];
  }
  return L"";
}

// The radio group an item belongs to; empty for the others.
std::span<const MenuItem> GroupOf(MenuItem item) {
  for (std::span<const MenuItem> group :
       {std::span<const MenuItem>(kSpeedItems), std::span<const MenuItem>(kCountdownItems),
        std::span<const MenuItem>(kTransparencyItems)}) {
    if (std::find(group.begin(), group.end(), item) != group.end())
      return group;
  }
  return {};
}

bool IsTransparencyItem(MenuItem item) {
  return std::find(kTransparencyItems.begin(), kTransparencyItems.end(), item) !=
         kTransparencyItems.end();
}

// An ampersand in a caption would otherwise mark a shortcut letter.
std::wstring Literal(const std::string& text) {
  std::wstring caption;
  for (wchar_t c : Widen(text)) {
    caption += c;
    if (c == L'&')
      caption += L'&';
  }
  return caption;
}

}  // namespace

UINT CommandOf(MenuItem item) {
  return kFirstCommand + static_cast<UINT>(item);
}

std::optional<MenuItem> ItemOfCommand(UINT command) {
  if (command < kFirstCommand || command >= kFirstCommand + kMenuItemCount)
    return std::nullopt;
  return static_cast<MenuItem>(command - kFirstCommand);
}

PopupMenu::PopupMenu() : menu_(CreatePopupMenu()) {
  const auto add = [this](HMENU into, MenuItem which, bool checked) {
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_ID | MIIM_STRING | MIIM_FTYPE | MIIM_STATE;
    // Radio items show a bullet for their mark, the others a tick.
    info.fType = GroupOf(which).empty() ? MFT_STRING : MFT_STRING | MFT_RADIOCHECK;
    info.fState = checked ? MFS_CHECKED : MFS_UNCHECKED;
    info.wID = CommandOf(which);
    info.dwTypeData = const_cast<wchar_t*>(InitialCaption(which));
    InsertMenuItemW(into, GetMenuItemCount(into), TRUE, &info);
    parents_[static_cast<std::size_t>(which)] = into;
  };
  const auto submenu = [](HMENU into, const wchar_t* caption) {
    HMENU sub = CreatePopupMenu();
    AppendMenuW(into, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(sub), caption);
    return sub;
  };

  add(menu_, MenuItem::pmiAbout, false);
  SetMenuDefaultItem(menu_, CommandOf(MenuItem::pmiAbout), FALSE);  // shown in bold
  AppendMenuW(menu_, MF_SEPARATOR, 0, nullptr);

  HMENU speed = submenu(menu_, L"Speed of animation");
  for (MenuItem which : kSpeedItems)
    add(speed, which, which == MenuItem::pmiNormal);

  HMENU countdown = submenu(menu_, L"Countdown");
  add(countdown, MenuItem::pmiCountdownShow, true);
  AppendMenuW(countdown, MF_SEPARATOR, 0, nullptr);
  for (MenuItem which : kCountdownItems)
    add(countdown, which, which == MenuItem::pmiChristmas);

  HMENU options = submenu(menu_, L"Options");
  add(options, MenuItem::pmiSnow, true);
  HMENU transparent = submenu(options, L"Transparent");
  for (MenuItem which : kTransparencyItems)
    add(transparent, which, which == MenuItem::pmi0);
  add(options, MenuItem::pmiOnTop, true);
  add(options, MenuItem::pmiStartUp, true);

  AppendMenuW(menu_, MF_SEPARATOR, 0, nullptr);
  add(menu_, MenuItem::pmiExit, false);
}

PopupMenu::~PopupMenu() {
  DestroyMenu(menu_);  // and every submenu with it
}

bool PopupMenu::Checked(MenuItem item) const {
  return (GetMenuState(SubmenuOf(item), CommandOf(item), MF_BYCOMMAND) & MF_CHECKED) != 0;
}

void PopupMenu::SetChecked(MenuItem item, bool checked) {
  if (checked) {
    for (MenuItem other : GroupOf(item)) {
      if (other != item)
        CheckMenuItem(SubmenuOf(other), CommandOf(other), MF_BYCOMMAND | MF_UNCHECKED);
    }
  }
  CheckMenuItem(SubmenuOf(item), CommandOf(item),
                MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

void PopupMenu::Click(MenuItem item) {
  const bool auto_item = item == MenuItem::pmiCountdownShow || item == MenuItem::pmiSnow ||
                         item == MenuItem::pmiOnTop || item == MenuItem::pmiStartUp ||
                         IsTransparencyItem(item);
  if (auto_item)
    SetChecked(item, !Checked(item));
}

void PopupMenu::SetCountdownCaptions(const CountdownCaptions& captions) {
  const std::pair<MenuItem, const std::string*> items[] = {
      {MenuItem::pmiChristmas, &captions.christmas},
      {MenuItem::pmiNewYear, &captions.new_year},
      {MenuItem::pmiJulian, &captions.julian}};
  for (const auto& [item, caption] : items) {
    std::wstring text = Literal(*caption);
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STRING;
    info.dwTypeData = text.data();
    SetMenuItemInfoW(SubmenuOf(item), CommandOf(item), FALSE, &info);
  }
}

std::wstring PopupMenu::Caption(MenuItem item) const {
  wchar_t text[256] = {};
  GetMenuStringW(SubmenuOf(item), CommandOf(item), text, 256, MF_BYCOMMAND);
  return text;
}

std::optional<MenuItem> PopupMenu::Track(HWND owner, POINT at) const {
  // The menu closes on a click elsewhere only when its owner is the foreground window.
  SetForegroundWindow(owner);
  const auto command = static_cast<UINT>(TrackPopupMenu(
      menu_, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, at.x, at.y, 0, owner, nullptr));
  PostMessageW(owner, WM_NULL, 0, 0);
  return ItemOfCommand(command);
}

}  // namespace frostlume
