// The window's one popup menu on Windows. Its check marks, kept in the menu itself, are the live
// settings: the form reads them on every tick and the settings store them; nothing keeps a copy.
#pragma once

#include <windows.h>

#include <array>
#include <cstddef>
#include <optional>
#include <string>

#include "countdown/countdown.h"
#include "menu/menu_items.h"

namespace frostlume {

inline constexpr std::size_t kMenuItemCount = static_cast<std::size_t>(MenuItem::pmiExit) + 1;

// The command identifier of an item, and the item of a command.
UINT CommandOf(MenuItem item);
std::optional<MenuItem> ItemOfCommand(UINT command);

class PopupMenu {
 public:
  // Builds the whole tree with the check marks it has at creation.
  PopupMenu();
  ~PopupMenu();
  PopupMenu(const PopupMenu&) = delete;
  PopupMenu& operator=(const PopupMenu&) = delete;

  HMENU menu() const { return menu_; }

  bool Checked(MenuItem item) const;
  // Sets a check mark without running any handler; a radio item that becomes checked clears the
  // others of its group, as a click would.
  void SetChecked(MenuItem item, bool checked);

  // What a click does to the check marks before the item's handler runs: an auto item turns its
  // mark over, and a transparency level that becomes checked clears the other nine (one clicked
  // again loses its mark, so that none is checked). Speed and countdown items are checked by
  // their handlers.
  void Click(MenuItem item);

  // "Christmas - <long date>", "New Year - <long date>", "Julian Christmas - <long date>".
  void SetCountdownCaptions(const CountdownCaptions& captions);

  // The caption an item shows now.
  std::wstring Caption(MenuItem item) const;

  // Shows the menu at a screen point for `owner` and returns the item chosen, if any.
  std::optional<MenuItem> Track(HWND owner, POINT at) const;

 private:
  HMENU SubmenuOf(MenuItem item) const { return parents_[static_cast<std::size_t>(item)]; }

  HMENU menu_;
  std::array<HMENU, kMenuItemCount> parents_{};  // the (sub)menu that holds each item
};

}  // namespace frostlume
