// The window's one popup menu on Qt: it shows the ornament's menu model, and hands each entry
// chosen back to the ornament. The marks live in the model; the menu takes them before it opens.
#pragma once

#include <QString>
#include <array>
#include <functional>

#include "menu/menu_model.h"

class QAction;
class QMenu;
class QWidget;

namespace frostlume {

// A menu text of the model's (see MenuModel::MenuText) as a Qt menu takes it.
QString MenuText(std::string_view text);

class PopupMenu {
 public:
  // Builds the model's tree; `chosen` runs for every entry the user chooses. The menu belongs to
  // parent.
  PopupMenu(QWidget* parent, std::function<void(MenuItem)> chosen);

  QMenu* menu() const { return menu_; }
  // The action of an item; its objectName is the item's name ("pmiSnow").
  QAction* item(MenuItem item) const { return items_[static_cast<std::size_t>(item)]; }

  // Takes the model's captions, marks and enabled states.
  void Show(const MenuModel& model);

 private:
  QMenu* menu_;
  std::array<QAction*, kMenuItemCount> items_{};
};

}  // namespace frostlume
