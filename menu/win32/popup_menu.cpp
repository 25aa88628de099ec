/*
 * Builds a native menu once from the model's tree, refreshes it from a model and reports the
 * user's choice as an item. Items and command identifiers convert by a fixed offset, and parents_
 * records which menu handle holds each item, so that later reads and writes go straight to it. The
 * constructor inserts the items with empty captions, then Show fills in captions and states. Track
 * blocks until the menu closes and gets the choice as a return value, not as a command message.
 */
#include "menu/win32/popup_menu.h"

#include <functional>
#include <vector>

#include "win32/system_text.h"

namespace frostlume {
namespace {

// Must stay above 0, which TrackPopupMenu returns when nothing was chosen. Item 0 becomes command
// 100, item 5 command 105.
constexpr UINT kFirstCommand = 100;

}  // namespace

UINT CommandOf(MenuItem item) {
  return kFirstCommand + static_cast<UINT>(item);
}

std::optional<MenuItem> ItemOfCommand(UINT command) {
  // The lower bound turns the 0 of a dismissed menu into no item, and keeps the subtraction below
  // from wrapping round.
  if (command < kFirstCommand || command >= kFirstCommand + kMenuItemCount)
    return std::nullopt;
  return static_cast<MenuItem>(command - kFirstCommand);
}

PopupMenu::PopupMenu() : menu_(CreatePopupMenu()) {
  const std::function<void(HMENU, const std::vector<MenuNode>&)> build =
      [&](HMENU into, const std::vector<MenuNode>& nodes) {
        for (const MenuNode& node : nodes) {
          if (node.kind == MenuNode::Kind::kSeparator) {
            AppendMenuW(into, MF_SEPARATOR, 0, nullptr);
          } else if (node.kind == MenuNode::Kind::kSubmenu) {
            // Once appended, the submenu belongs to the menu above it. It can be filled afterwards
            // because the handle stays the same.
            HMENU sub = CreatePopupMenu();
            AppendMenuW(into, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(sub),
                        Widen(node.text).c_str());
            build(sub, node.children);
          } else {
            MENUITEMINFOW info{};
            info.cbSize = sizeof info;
            info.fMask = MIIM_ID | MIIM_STRING | MIIM_FTYPE;
            // Radio items show a bullet for their mark, the others a tick.
            info.fType = MenuModel::Radio(node.item) ? MFT_STRING | MFT_RADIOCHECK : MFT_STRING;
            info.wID = CommandOf(node.item);
            wchar_t empty[] = L"";
            info.dwTypeData = empty;
            // TRUE means by position, and a position equal to the item count appends at the end.
            InsertMenuItemW(into, GetMenuItemCount(into), TRUE, &info);
            parents_[static_cast<std::size_t>(node.item)] = into;
          }
        }
      };
  build(menu_, MenuModel::Tree());
  SetMenuDefaultItem(menu_, CommandOf(MenuModel::kDefaultItem), FALSE);  // shown in bold
  Show(MenuModel(MenuPlatform::kWindows));
}

PopupMenu::~PopupMenu() {
  DestroyMenu(menu_);  // and every submenu with it
}

void PopupMenu::Show(const MenuModel& model) {
  for (std::size_t i = 0; i < kMenuItemCount; ++i) {
    const auto item = static_cast<MenuItem>(i);
    std::wstring text = Widen(model.MenuText(item));
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    // The type is left out of the mask, so the radio bullets set at construction survive. The
    // state is replaced as a whole, which is why the default mark is given again with every
    // update.
    info.fMask = MIIM_STRING | MIIM_STATE;
    info.dwTypeData = text.data();
    info.fState = (model.Checked(item) ? MFS_CHECKED : MFS_UNCHECKED) |
                  (model.Enabled(item) ? MFS_ENABLED : MFS_DISABLED) |
                  (item == MenuModel::kDefaultItem ? MFS_DEFAULT : 0);
    SetMenuItemInfoW(SubmenuOf(item), CommandOf(item), FALSE, &info);
  }
}

std::wstring PopupMenu::Caption(MenuItem item) const {
  wchar_t text[256] = {};
  // Takes up to 255 characters and a terminator; if the call fails, the zeroed buffer yields an
  // empty string.
  GetMenuStringW(SubmenuOf(item), CommandOf(item), text, 256, MF_BYCOMMAND);
  return text;
}

bool PopupMenu::Checked(MenuItem item) const {
  return (GetMenuState(SubmenuOf(item), CommandOf(item), MF_BYCOMMAND) & MF_CHECKED) != 0;
}

std::optional<MenuItem> PopupMenu::Track(HWND owner, POINT at) const {
  // The menu closes on a click elsewhere only when its owner is the foreground window.
  SetForegroundWindow(owner);
  const auto command = static_cast<UINT>(TrackPopupMenu(
      menu_, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, at.x, at.y, 0, owner, nullptr));
  // Goes with SetForegroundWindow above: an empty message gets the owner's message loop running
  // again, without which the menu may vanish at once the next time it opens.
  PostMessageW(owner, WM_NULL, 0, 0);
  return ItemOfCommand(command);
}

}  // namespace frostlume
