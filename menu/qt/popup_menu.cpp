#include "menu/qt/popup_menu.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

namespace frostlume {
namespace {

// A caption as the menu shows it: an ampersand would otherwise mark a shortcut letter.
QString Literal(const std::string& text) {
  return QString::fromStdString(text).replace(QLatin1Char('&'), QLatin1String("&&"));
}

}  // namespace

QString InitialCaption(MenuItem item) {
  switch (item) {
    case MenuItem::pmiAbout:
      return QStringLiteral("More Christmas stuff...");
    case MenuItem::pmiSlow:
      return QStringLiteral("Slow");
    case MenuItem::pmiNormal:
      return QStringLiteral("Normal");
    case MenuItem::pmiFast:
      return QStringLiteral("Fast");
    case MenuItem::pmiQuickly:
      return QStringLiteral("Quickly");
    case MenuItem::pmiCountdownShow:
      return QStringLiteral("Show");
    case MenuItem::pmiChristmas:
      return QStringLiteral("Christmas");
    case MenuItem::pmiNewYear:
      return QStringLiteral("New Year");
    case MenuItem::pmiJulian:
      return QStringLiteral("Julian");
    case MenuItem::pmiSnow:
      return QStringLiteral("Snow");
    case MenuItem::pmiOnTop:
      return QStringLiteral("Always OnTop");
    case MenuItem::pmiStartUp:
      return QStringLiteral("Start when I log in");
    case MenuItem::pmiExit:
      return QStringLiteral("Exit");
    default:
      break;
  }
  // The transparency levels "0%" .. "90%".
  for (std::size_t level = 0; level < kTransparencyItems.size(); ++level) {
    if (kTransparencyItems[level] == item)
      return QStringLiteral("%1%").arg(level * 10);
  }
  return {};
}

PopupMenu::PopupMenu(QWidget* parent) : menu_(new QMenu(parent)) {
  menu_->setObjectName(QStringLiteral("PopupMenu"));
  static constexpr const char* kNames[kMenuItemCount] = {
      "pmiAbout",     "pmiSlow",    "pmiNormal", "pmiFast",    "pmiQuickly", "pmiCountdownShow",
      "pmiChristmas", "pmiNewYear", "pmiJulian", "pmiSnow",    "pmi0",       "pmi10",
      "pmi20",        "pmi30",      "pmi40",     "pmi50",      "pmi60",      "pmi70",
      "pmi80",        "pmi90",      "pmiOnTop",  "pmiStartUp", "pmiExit"};
  static_assert(kMenuItemCount == 23, "a name for every item, in the order of MenuItem");
  const auto add = [this](QMenu* into, MenuItem which, bool checkable, bool checked) {
    QAction* action = into->addAction(InitialCaption(which));
    action->setObjectName(QString::fromLatin1(kNames[static_cast<std::size_t>(which)]));
    action->setCheckable(checkable);
    action->setChecked(checked);
    items_[static_cast<std::size_t>(which)] = action;
    return action;
  };
  // Radio items: a speed or a countdown target stays checked when clicked again; a transparency
  // level clicked again loses its mark, so that none of the ten is checked.
  const auto group = [this](QActionGroup::ExclusionPolicy policy) {
    auto* radio = new QActionGroup(menu_);
    radio->setExclusionPolicy(policy);
    return radio;
  };

  menu_->setDefaultAction(add(menu_, MenuItem::pmiAbout, false, false));
  menu_->addSeparator();

  QMenu* speed = menu_->addMenu(QStringLiteral("Speed of animation"));
  QActionGroup* speeds = group(QActionGroup::ExclusionPolicy::Exclusive);
  for (MenuItem which : kSpeedItems) {
    speeds->addAction(add(speed, which, true, which == MenuItem::pmiNormal));
  }

  QMenu* countdown = menu_->addMenu(QStringLiteral("Countdown"));
  add(countdown, MenuItem::pmiCountdownShow, true, true);
  countdown->addSeparator();
  QActionGroup* targets = group(QActionGroup::ExclusionPolicy::Exclusive);
  for (MenuItem which : kCountdownItems) {
    targets->addAction(add(countdown, which, true, which == MenuItem::pmiChristmas));
  }

  QMenu* options = menu_->addMenu(QStringLiteral("Options"));
  add(options, MenuItem::pmiSnow, true, true);
  QMenu* transparent = options->addMenu(QStringLiteral("Transparent"));
  QActionGroup* levels = group(QActionGroup::ExclusionPolicy::ExclusiveOptional);
  for (MenuItem which : kTransparencyItems) {
    levels->addAction(add(transparent, which, true, which == MenuItem::pmi0));
  }
  add(options, MenuItem::pmiOnTop, true, true);
  add(options, MenuItem::pmiStartUp, true, true);

  menu_->addSeparator();
  add(menu_, MenuItem::pmiExit, false, false);
}

bool PopupMenu::Checked(MenuItem which) const {
  return item(which)->isChecked();
}

void PopupMenu::SetChecked(MenuItem which, bool checked) {
  item(which)->setChecked(checked);
}

void PopupMenu::SetCountdownCaptions(const CountdownCaptions& captions) {
  item(MenuItem::pmiChristmas)->setText(Literal(captions.christmas));
  item(MenuItem::pmiNewYear)->setText(Literal(captions.new_year));
  item(MenuItem::pmiJulian)->setText(Literal(captions.julian));
}

}  // namespace frostlume
