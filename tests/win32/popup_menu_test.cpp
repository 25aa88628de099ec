// The Windows menu shows the ornament's menu model as it stands: its tree, captions, marks,
// enabled states and bullets, and each command names its item.
#include "menu/win32/popup_menu.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/menu/changed_model.h"

#include "win32/system_text.h"

namespace frostlume {
namespace {

// The tree as the model's test writes it, read back from the menu handles.
std::string Outline(HMENU menu) {
  std::string text;
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    if (!text.empty())
      text += ' ';
    // GetMenuItemInfoW fails unless cbSize holds the structure's size, and it fills in just the
    // members that fMask asks for.
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_SUBMENU;
    // TRUE looks the entry up by position, which also reaches separators and submenus, entries
    // without a command of their own.
    GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info);
    if (info.fType & MFT_SEPARATOR) {
      text += '|';
    } else if (info.hSubMenu != nullptr) {
      wchar_t caption[64] = {};
      GetMenuStringW(menu, static_cast<UINT>(i), caption, 64, MF_BYPOSITION);
      text += PlainCaption(Narrow(caption)) + "[" + Outline(info.hSubMenu) + "]";
    } else {
      // An id that maps to no item is written as "?", so a stray command shows up as a difference
      // in the compared outline instead of an empty optional being read.
      const std::optional<MenuItem> item = ItemOfCommand(info.wID);
      text += item ? std::string(MenuItemName(*item)) : "?";
    }
  }
  return text;
}

TEST(Win32PopupMenu, ItHasTheModelsTreeAndBullets) {
  PopupMenu menu;
  EXPECT_EQ(Outline(menu.menu()),
            "pmiAbout | Speed of animation[pmiSlow pmiNormal pmiFast pmiQuickly | pmiSkyClock] "
            "Countdown[pmiCountdownShow | pmiChristmas pmiNewYear pmiJulian] "
            "Options[pmiSnow Transparent[pmi0 pmi10 pmi20 pmi30 pmi40 pmi50 pmi60 pmi70 pmi80 "
            "pmi90] pmiOnTop pmiStartUp] | pmiExit");
  // FALSE asks for the default entry's command id rather than its position, so it can be compared
  // with CommandOf directly.
  EXPECT_EQ(GetMenuDefaultItem(menu.menu(), FALSE, 0), CommandOf(MenuItem::pmiAbout));
  EXPECT_EQ(menu.Caption(MenuItem::pmiStartUp), L"Start when I start &Windows");
}

// A model changed from its defaults is shown first, so the values compared must have come through
// Show and not from the menu's construction.
TEST(Win32PopupMenu, ItShowsTheModelsCaptionsMarksAndEnabledStates) {
  PopupMenu menu;
  const MenuModel model = ChangedModel(MenuPlatform::kWindows);
  menu.Show(model);
  for (std::size_t i = 0; i < kMenuItemCount; ++i) {
    const auto item = static_cast<MenuItem>(i);
    EXPECT_EQ(menu.Checked(item), model.Checked(item)) << MenuItemName(item);
    // MF_BYCOMMAND also searches the submenus, so the top menu's handle is enough for items at any
    // depth.
    const UINT state = GetMenuState(menu.menu(), CommandOf(item), MF_BYCOMMAND);
    EXPECT_EQ((state & MF_GRAYED) == 0, model.Enabled(item)) << MenuItemName(item);
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE;
    GetMenuItemInfoW(menu.menu(), CommandOf(item), FALSE, &info);
    // Radio is asked of the class, not of this model: whether an item's mark is a bullet does not
    // depend on the model's state.
    EXPECT_EQ((info.fType & MFT_RADIOCHECK) != 0, MenuModel::Radio(item)) << MenuItemName(item);
  }
  for (std::size_t i = 0; i < kMenuItemCount; ++i) {
    const auto item = static_cast<MenuItem>(i);
    EXPECT_EQ(menu.Caption(item), Widen(model.MenuText(item))) << MenuItemName(item);
  }
  EXPECT_EQ(menu.Caption(MenuItem::pmiNewYear), L"&New Year - 1 January && Co")
      << "an ampersand is shown, not taken as a shortcut's mark";
}

TEST(Win32PopupMenu, CommandsAndItemsMapBothWays) {
  for (std::size_t i = 0; i < kMenuItemCount; ++i) {
    const auto item = static_cast<MenuItem>(i);
    // Going to the command and back for each item also proves that no two items share an id.
    EXPECT_EQ(ItemOfCommand(CommandOf(item)), item);
  }
  // TrackPopupMenu with TPM_RETURNCMD gives 0 when nothing is chosen, so 0 must not name an item.
  EXPECT_EQ(ItemOfCommand(0), std::nullopt) << "a menu closed without a choice";
  // The id just past pmiExit checks the upper end of the range.
  EXPECT_EQ(ItemOfCommand(CommandOf(MenuItem::pmiExit) + 1), std::nullopt);
}

}  // namespace
}  // namespace frostlume
