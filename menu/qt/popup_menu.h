// The window's one popup menu. Its check marks are the live settings: the form reads them on
// every tick and the settings store them; nothing else keeps a copy.
#pragma once

#include <QString>
#include <array>
#include <cstddef>

#include "countdown/countdown.h"
#include "menu/menu_items.h"

class QAction;
class QActionGroup;
class QMenu;
class QWidget;

namespace frostlume {

inline constexpr std::size_t kMenuItemCount = static_cast<std::size_t>(MenuItem::pmiExit) + 1;

// The caption of an item as the menu is built; the countdown targets get their dates at start.
QString InitialCaption(MenuItem item);

class PopupMenu {
 public:
  // Builds the whole tree with the check marks it has at creation. The menu belongs to parent.
  explicit PopupMenu(QWidget* parent);

  QMenu* menu() const { return menu_; }
  // The action of an item; its objectName is the item's name ("pmiSnow").
  QAction* item(MenuItem item) const { return items_[static_cast<std::size_t>(item)]; }

  bool Checked(MenuItem item) const;
  // Sets a check mark without running any handler; a radio item that becomes checked clears the
  // others of its group, as a click would.
  void SetChecked(MenuItem item, bool checked);

  // "Christmas - <long date>", "New Year - <long date>", "Julian Christmas - <long date>".
  void SetCountdownCaptions(const CountdownCaptions& captions);

 private:
  QMenu* menu_;
  std::array<QAction*, kMenuItemCount> items_{};
};

}  // namespace frostlume
