/*
 * Builds a QMenu once from the model's tree and afterwards only refreshes it. The constructor
 * walks the tree recursively and keeps each item's action in items_, indexed by the item's enum
 * value; Show then writes captions, enabled states and marks through that array. A choice travels
 * the other way: the action's triggered signal calls the callback given at construction, and the
 * model itself is not changed here.
 */
#include "menu/qt/popup_menu.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <utility>

namespace frostlume {

QString MenuText(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

PopupMenu::PopupMenu(QWidget* parent, std::function<void(MenuItem)> chosen)
    : menu_(new QMenu(parent)) {
  menu_->setObjectName(QStringLiteral("PopupMenu"));
  const MenuModel initial;
  // Radio items show a bullet: Qt draws one for the actions of an exclusive group. The group
  // lets none be checked, as a cleared transparency leaves it; which one is, the model says.
  std::array<QActionGroup*, 3> groups{};
  // Finds or creates the action group of a radio item; an item outside any group gets null. Groups
  // are told apart by the address of the list GroupOf returns, not by its contents. Whatever is
  // neither the speed nor the countdown list takes slot 2, so a further group needs a slot of its
  // own.
  const auto group_of = [&](MenuItem item) -> QActionGroup* {
    const std::span<const MenuItem> group = GroupOf(item);
    if (group.empty())
      return nullptr;
    const std::size_t index = group.data() == kSpeedItems.data()       ? 0
                              : group.data() == kCountdownItems.data() ? 1
                                                                       : 2;
    if (groups[index] == nullptr) {
      groups[index] = new QActionGroup(menu_);
      groups[index]->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    }
    return groups[index];
  };
  // A named std::function, because the lambda calls itself for the children of a submenu.
  const std::function<void(QMenu*, const std::vector<MenuNode>&)> build =
      [&](QMenu* into, const std::vector<MenuNode>& nodes) {
        for (const MenuNode& node : nodes) {
          if (node.kind == MenuNode::Kind::kSeparator) {
            into->addSeparator();
          } else if (node.kind == MenuNode::Kind::kSubmenu) {
            build(into->addMenu(MenuText(node.text)), node.children);
          } else {
            const MenuItem which = node.item;
            QAction* action = into->addAction(MenuText(initial.MenuText(which)));
            action->setObjectName(QString::fromLatin1(MenuItemName(which)));
            action->setCheckable(MenuModel::Checkable(which));
            if (QActionGroup* group = group_of(which))
              group->addAction(action);
            // The callback is captured by value, as the connection outlives the constructor. Qt
            // emits triggered when the user activates an entry but not on setChecked, so Show can
            // set marks without calling back.
            QObject::connect(action, &QAction::triggered, menu_,
                             [chosen, which] { chosen(which); });
            items_[static_cast<std::size_t>(which)] = action;
          }
        }
      };
  build(menu_, MenuModel::Tree());
  menu_->setDefaultAction(item(MenuModel::kDefaultItem));
  // Show dereferences every slot of items_, so the tree must have placed every item by now.
  Show(initial);
}

void PopupMenu::Show(const MenuModel& model) {
  for (std::size_t i = 0; i < kMenuItemCount; ++i) {
    const auto which = static_cast<MenuItem>(i);
    QAction* action = items_[i];
    const QString text = MenuText(model.MenuText(which));
    if (action->text() != text)
      action->setText(text);
    action->setEnabled(model.Enabled(which));
    if (action->isCheckable())
      action->setChecked(model.Checked(which));
  }
}

}  // namespace frostlume
