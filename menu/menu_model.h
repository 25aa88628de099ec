// The popup menu as the ornament holds it: the tree, every caption, which items carry a mark and
// how a click moves the marks. The marks are the live settings: the tick reads them, the settings
// store them, and the desktop's own menu only shows them. Nothing else keeps a copy.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "countdown/countdown.h"
#include "menu/menu_items.h"

namespace frostlume {

inline constexpr std::size_t kMenuItemCount = static_cast<std::size_t>(MenuItem::pmiExit) + 1;

// The item's name, as the desktop's menu names its entries ("pmiSnow").
std::string_view MenuItemName(MenuItem item);

// The radio group an item belongs to (kSpeedItems, kCountdownItems or kTransparencyItems); empty
// for the others.
std::span<const MenuItem> GroupOf(MenuItem item);

// One entry of the tree: an item, a submenu with its entries, or a separator.
struct MenuNode {
  enum class Kind { kItem, kSubmenu, kSeparator };
  Kind kind = Kind::kSeparator;
  MenuItem item = MenuItem::pmiAbout;  // for kItem
  std::string text;                    // for kSubmenu, in the menus' form (see MenuText)
  std::vector<MenuNode> children;      // for kSubmenu
};

// A menu text as the user reads it, without its key marks.
std::string PlainCaption(std::string_view menu_text);

// Where the ornament runs: the autostart item speaks of the desktop's own log-in.
enum class MenuPlatform { kLinux, kWindows };

class MenuModel {
 public:
  // The menu as it is at creation: every caption undated and in the user's language, the
  // defaults checked.
  explicit MenuModel(MenuPlatform platform = MenuPlatform::kLinux);

  // The whole tree, top level first, in the order the menu shows it, with the submenus' captions
  // in the user's language.
  static std::vector<MenuNode> Tree();
  // The item shown in bold, which a double click would choose.
  static constexpr MenuItem kDefaultItem = MenuItem::pmiAbout;

  // Whether an item carries a mark at all, and whether that mark is a radio bullet.
  static bool Checkable(MenuItem item);
  static bool Radio(MenuItem item) { return !GroupOf(item).empty(); }

  // The item's text in the form both desktops' menus take: "&&" shows an ampersand, and "&"
  // marks the letter that chooses the entry from the keyboard. Each menu's entries have letters
  // of their own, in every language (the catalogues' translators place the "&").
  const std::string& MenuText(MenuItem item) const { return texts_[Index(item)]; }
  // The caption as the user reads it.
  std::string Caption(MenuItem item) const;
  // "Christmas - <long date>", "New Year - <long date>", "Julian Christmas - <long date>", in the
  // user's language.
  void SetCountdownCaptions(const CountdownLongDates& dates);

  bool Checked(MenuItem item) const { return checked_[Index(item)]; }
  // Sets a mark without running any command; a radio item that becomes checked clears the others
  // of its group, as a click would.
  void SetChecked(MenuItem item, bool checked);

  bool Enabled(MenuItem item) const { return enabled_[Index(item)]; }
  void SetEnabled(MenuItem item, bool enabled) { enabled_[Index(item)] = enabled; }

  // What a click does to the marks before its command runs: a plain checkable item turns its mark
  // over; a speed or a countdown target takes its group's mark and keeps it when clicked again;
  // a transparency level takes the mark, and clicked again loses it, so that none of the ten is
  // checked.
  void Click(MenuItem item);

 private:
  static std::size_t Index(MenuItem item) { return static_cast<std::size_t>(item); }

  std::array<std::string, kMenuItemCount> texts_;
  std::array<bool, kMenuItemCount> checked_{};
  std::array<bool, kMenuItemCount> enabled_{};
};

}  // namespace frostlume
