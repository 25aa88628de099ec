// The window's one popup menu on Windows: it shows the ornament's menu model, and says which
// entry the user chose. The marks live in the model; the menu takes them before it opens.
#pragma once

#include <windows.h>

#include <array>
#include <optional>
#include <string>

#include "menu/menu_model.h"

namespace frostlume {

// The command identifier of an item, and the item of a command.
UINT CommandOf(MenuItem item);
std::optional<MenuItem> ItemOfCommand(UINT command);

class PopupMenu {
 public:
  // Builds the model's tree.
  PopupMenu();
  ~PopupMenu();
  PopupMenu(const PopupMenu&) = delete;
  PopupMenu& operator=(const PopupMenu&) = delete;

  HMENU menu() const { return menu_; }

  // Takes the model's captions, marks and enabled states.
  void Show(const MenuModel& model);

  // The caption and mark an item shows now.
  std::wstring Caption(MenuItem item) const;
  bool Checked(MenuItem item) const;

  // Shows the menu at a screen point for `owner` and returns the item chosen, if any.
  std::optional<MenuItem> Track(HWND owner, POINT at) const;

 private:
  HMENU SubmenuOf(MenuItem item) const { return parents_[static_cast<std::size_t>(item)]; }

  HMENU menu_;
  std::array<HMENU, kMenuItemCount> parents_{};  // the (sub)menu that holds each item
};

}  // namespace frostlume
