// The Qt menu shows the ornament's menu model as it stands, and reports the entry chosen.
#include "menu/qt/popup_menu.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QMenu>
#include <QWidget>
#include <string>

#include <vector>
#include "tests/menu/changed_model.h"

namespace frostlume {
namespace {

// Each test gets a fresh window, list and menu. The menu is declared last because it takes the
// window's address and its callback writes to the list; being destroyed first, it never outlives
// either.
class PopupMenuTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // QApplication keeps a reference to argc and uses argv for as long as it lives, so all of
    // these are static. This runs before the first fixture is built, as a QWidget cannot be
    // created without an application.
    static int argc = 1;
    static char name[] = "popup_menu_test";
    static char* argv[] = {name, nullptr};
    static QApplication application(argc, argv);
  }

  QWidget window_;
  std::vector<MenuItem> chosen_;
  PopupMenu menu_{&window_, [this](MenuItem item) { chosen_.push_back(item); }};
};

// The menu's tree as the model's test writes it: items by name, submenus as "Caption[ ... ]".
std::string Outline(const QMenu& menu) {
  // Calls itself for each submenu. A separator becomes "|", so two groups read as "pmiAbout |
  // Speed of animation[...]".
  std::string text;
  for (const QAction* action : menu.actions()) {
    if (!text.empty())
      text += ' ';
    if (action->isSeparator())
      text += '|';
    else if (action->menu() != nullptr)
      text += PlainCaption(action->text().toStdString()) + "[" + Outline(*action->menu()) + "]";
    else
      text += action->objectName().toStdString();
  }
  return text;
}

TEST_F(PopupMenuTest, ItHasTheModelsTreeAndDefault) {
  EXPECT_EQ(Outline(*menu_.menu()),
            "pmiAbout | Speed of animation[pmiSlow pmiNormal pmiFast pmiQuickly | pmiSkyClock] "
            "Countdown[pmiCountdownShow | pmiChristmas pmiNewYear pmiJulian] "
            "Options[pmiSnow Transparent[pmi0 pmi10 pmi20 pmi30 pmi40 pmi50 pmi60 pmi70 pmi80 "
            "pmi90] pmiOnTop pmiStartUp] | pmiExit");
  EXPECT_EQ(menu_.menu()->defaultAction(), menu_.item(MenuItem::pmiAbout));
  // Radio items show a bullet, which Qt draws for an exclusive group's actions.
  for (std::size_t i = 0; i < kMenuItemCount; ++i) {
    // Relies on the items being numbered from zero without gaps up to kMenuItemCount.
    const auto item = static_cast<MenuItem>(i);
    const QActionGroup* group = menu_.item(item)->actionGroup();
    // An action in no group, or in a group that is not exclusive, must not be a radio item in the
    // model.
    EXPECT_EQ(group != nullptr && group->isExclusive(), MenuModel::Radio(item))
        << MenuItemName(item);
    EXPECT_EQ(menu_.item(item)->isCheckable(), MenuModel::Checkable(item)) << MenuItemName(item);
  }
}

TEST_F(PopupMenuTest, ItShowsTheModelsCaptionsMarksAndEnabledStates) {
  // This model has no transparency level checked, so the menu must show that whole group without a
  // mark.
  const MenuModel model = ChangedModel(MenuPlatform::kLinux);
  menu_.Show(model);
  for (std::size_t i = 0; i < kMenuItemCount; ++i) {
    const auto item = static_cast<MenuItem>(i);
    const QAction* action = menu_.item(item);
    EXPECT_EQ(action->isChecked(), model.Checked(item)) << MenuItemName(item);
    EXPECT_EQ(action->isEnabled(), model.Enabled(item)) << MenuItemName(item);
  }
  for (std::size_t i = 0; i < kMenuItemCount; ++i) {
    const auto item = static_cast<MenuItem>(i);
    EXPECT_EQ(menu_.item(item)->text().toStdString(), model.MenuText(item)) << MenuItemName(item);
  }
  // The first "&" marks N as the shortcut; the one from the caption is doubled, which Qt draws as
  // a single ampersand.
  EXPECT_EQ(menu_.item(MenuItem::pmiNewYear)->text(), QStringLiteral("&New Year - 1 January && Co"))
      << "an ampersand is shown, not taken as a shortcut's mark";
}

TEST_F(PopupMenuTest, ChoosingAnEntryReportsItsItemOnce) {
  for (MenuItem item :
       {MenuItem::pmiAbout, MenuItem::pmi0, MenuItem::pmiJulian, MenuItem::pmiExit}) {
    // Triggers the action directly, so the menu need not be open on a screen.
    menu_.item(item)->trigger();
  }
  // Comparing the whole list checks the order too, and an entry reported twice would make it
  // longer.
  EXPECT_EQ(chosen_, (std::vector<MenuItem>{MenuItem::pmiAbout, MenuItem::pmi0, MenuItem::pmiJulian,
                                            MenuItem::pmiExit}));
}

}  // namespace
}  // namespace frostlume
