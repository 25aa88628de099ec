// The popup menu's check marks as the user changes them: radio groups that keep their item, the
// transparency group that can be cleared, and the handlers that run.
#include "menu/qt/popup_menu.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QWidget>
#include <vector>

namespace frostlume {
namespace {

class PopupMenuTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "popup_menu_test";
    static char* argv[] = {name, nullptr};
    static QApplication application(argc, argv);
  }

  std::vector<MenuItem> CheckedOf(const auto& items) const {
    std::vector<MenuItem> checked;
    for (MenuItem item : items) {
      if (menu_.Checked(item))
        checked.push_back(item);
    }
    return checked;
  }

  QWidget window_;
  PopupMenu menu_{&window_};
};

TEST_F(PopupMenuTest, AtCreationTheDefaultsAreChecked) {
  for (MenuItem item :
       {MenuItem::pmiNormal, MenuItem::pmiCountdownShow, MenuItem::pmiChristmas, MenuItem::pmiSnow,
        MenuItem::pmi0, MenuItem::pmiOnTop, MenuItem::pmiStartUp}) {
    EXPECT_TRUE(menu_.Checked(item)) << menu_.item(item)->objectName().toStdString();
  }
  EXPECT_EQ(CheckedOf(kSpeedItems).size(), 1u);
  EXPECT_EQ(menu_.menu()->defaultAction(), menu_.item(MenuItem::pmiAbout));
  EXPECT_EQ(menu_.item(MenuItem::pmiStartUp)->text(), QStringLiteral("Start when I log in"));
  EXPECT_EQ(menu_.item(MenuItem::pmi90)->text(), QStringLiteral("90%"));
}

TEST_F(PopupMenuTest, AClickedRadioItemTakesTheMarkAndSpeedsAndTargetsKeepIt) {
  menu_.item(MenuItem::pmiQuickly)->trigger();
  EXPECT_EQ(CheckedOf(kSpeedItems), std::vector<MenuItem>{MenuItem::pmiQuickly});
  menu_.item(MenuItem::pmiQuickly)->trigger();
  EXPECT_EQ(CheckedOf(kSpeedItems), std::vector<MenuItem>{MenuItem::pmiQuickly})
      << "a speed clicked again stays checked";
  menu_.item(MenuItem::pmiJulian)->trigger();
  menu_.item(MenuItem::pmiJulian)->trigger();
  EXPECT_EQ(CheckedOf(kCountdownItems), std::vector<MenuItem>{MenuItem::pmiJulian});
}

TEST_F(PopupMenuTest, TheCheckedTransparencyLevelClickedAgainLeavesNoneChecked) {
  int handled = 0;
  QObject::connect(menu_.item(MenuItem::pmi50), &QAction::triggered, [&handled] { ++handled; });
  menu_.item(MenuItem::pmi50)->trigger();
  EXPECT_EQ(CheckedOf(kTransparencyItems), std::vector<MenuItem>{MenuItem::pmi50});
  menu_.item(MenuItem::pmi50)->trigger();
  EXPECT_TRUE(CheckedOf(kTransparencyItems).empty());
  EXPECT_EQ(handled, 2) << "its handler runs both times";
}

TEST_F(PopupMenuTest, SettingAMarkClearsTheRestOfItsGroupAndNothingElse) {
  menu_.SetChecked(MenuItem::pmi30, true);
  EXPECT_EQ(CheckedOf(kTransparencyItems), std::vector<MenuItem>{MenuItem::pmi30});
  menu_.SetChecked(MenuItem::pmiFast, true);
  EXPECT_EQ(CheckedOf(kSpeedItems), std::vector<MenuItem>{MenuItem::pmiFast});
  EXPECT_TRUE(menu_.Checked(MenuItem::pmiChristmas)) << "another group keeps its mark";
  menu_.SetChecked(MenuItem::pmiSnow, false);
  EXPECT_FALSE(menu_.Checked(MenuItem::pmiSnow));
  EXPECT_TRUE(menu_.Checked(MenuItem::pmiOnTop));
}

}  // namespace
}  // namespace frostlume
