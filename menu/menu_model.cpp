#include "menu/menu_model.h"

#include <algorithm>

#include "language/translation.h"

namespace frostlume {
namespace {

bool In(std::span<const MenuItem> group, MenuItem item) {
  return std::find(group.begin(), group.end(), item) != group.end();
}

// A text as a menu shows it: every ampersand a plain character.
std::string ShownAsWritten(std::string_view text) {
  std::string shown;
  for (char c : text) {
    shown += c;
    if (c == '&')
      shown += '&';
  }
  return shown;
}

// Every caption the menu shows, in one place, in the menus' own form: "&&" is an ampersand, and
// "&" marks the letter that chooses the entry from the keyboard, one of its own in each menu. The
// countdown targets get their dates at start.
std::string InitialText(MenuItem item, MenuPlatform platform) {
  switch (item) {
    case MenuItem::pmiAbout:
      //: Opens the program's home page, or its About window.
      return Translate("Menu", "&More Christmas stuff...");
    case MenuItem::pmiSlow:
      //: A speed of the animation.
      return Translate("Menu", "&Slow");
    case MenuItem::pmiNormal:
      //: A speed of the animation.
      return Translate("Menu", "&Normal");
    case MenuItem::pmiFast:
      //: A speed of the animation.
      return Translate("Menu", "&Fast");
    case MenuItem::pmiQuickly:
      //: A speed of the animation, the fastest.
      return Translate("Menu", "&Quickly");
    case MenuItem::pmiSkyClock:
      //: In the speed submenu: day and night follow the real sun at the user's place instead
      //: of running round at the chosen speed.
      return Translate("Menu", "Follow the &real sun");
    case MenuItem::pmiCountdownShow:
      //: Whether the countdown's badge is shown.
      return Translate("Menu", "&Show");
    case MenuItem::pmiChristmas:
      //: A countdown target, 25 December; shown until the program has dated it.
      return Translate("Menu", "&Christmas");
    case MenuItem::pmiNewYear:
      //: A countdown target, 1 January; shown until the program has dated it.
      return Translate("Menu", "&New Year");
    case MenuItem::pmiJulian:
      //: A countdown target: Christmas of the Julian calendar, 7 January, as the Orthodox
      //: churches keep it; shown until the program has dated it.
      return Translate("Menu", "&Julian");
    case MenuItem::pmiSnow:
      return Translate("Menu", "&Snow");
    case MenuItem::pmiOnTop:
      //: Keeps the window above all others.
      return Translate("Menu", "Always &OnTop");
    case MenuItem::pmiStartUp:
      if (platform == MenuPlatform::kWindows) {
        //: Windows: whether the program starts when the user logs on to Windows.
        return Translate("Menu", "Start when I start &Windows");
      }
      //: Linux: whether the program starts when the user logs in to the desktop.
      return Translate("Menu", "Start when I &log in");
    case MenuItem::pmiExit:
      return Translate("Menu", "E&xit");
    default:
      break;
  }
  // The transparency levels "0%" .. "90%".
  const auto level = std::find(kTransparencyItems.begin(), kTransparencyItems.end(), item) -
                     kTransparencyItems.begin();
  //: A level of the window's transparency; %1 is 0, 10, ... 90. The number's first digit is the
  //: entry's key.
  return FillIn(Translate("Menu", "&%1%"), {std::to_string(level * 10)});
}

MenuNode Item(MenuItem item) {
  return {MenuNode::Kind::kItem, item, {}, {}};
}

MenuNode Separator() {
  return {};
}

MenuNode Submenu(std::string caption, std::vector<MenuNode> children) {
  return {MenuNode::Kind::kSubmenu, MenuItem::pmiAbout, std::move(caption), std::move(children)};
}

std::vector<MenuNode> Items(std::span<const MenuItem> items) {
  std::vector<MenuNode> nodes;
  for (MenuItem item : items)
    nodes.push_back(Item(item));
  return nodes;
}

std::vector<MenuNode> BuildTree() {
  std::vector<MenuNode> speed = Items(kSpeedItems);
  speed.push_back(Separator());
  speed.push_back(Item(MenuItem::pmiSkyClock));
  std::vector<MenuNode> countdown = {Item(MenuItem::pmiCountdownShow), Separator()};
  for (MenuItem target : kCountdownItems)
    countdown.push_back(Item(target));
  return {
      Item(MenuItem::pmiAbout),
      Separator(),
      Submenu(Translate("Menu", "&Speed of animation"), std::move(speed)),
      //: The submenu of the badge that counts the days to a holiday.
      Submenu(Translate("Menu", "&Countdown"), std::move(countdown)),
      Submenu(Translate("Menu", "&Options"),
              {Item(MenuItem::pmiSnow),
               //: The submenu of the window's transparency levels.
               Submenu(Translate("Menu", "&Transparent"), Items(kTransparencyItems)),
               Item(MenuItem::pmiOnTop), Item(MenuItem::pmiStartUp)}),
      Separator(),
      Item(MenuItem::pmiExit),
  };
}

}  // namespace

std::string_view MenuItemName(MenuItem item) {
  static constexpr std::array<std::string_view, kMenuItemCount> kNames = {
      // The first item, the speeds
      "pmiAbout", "pmiSlow", "pmiNormal", "pmiFast", "pmiQuickly", "pmiSkyClock",
      // Countdown
      "pmiCountdownShow", "pmiChristmas", "pmiNewYear", "pmiJulian",
      // Options
      "pmiSnow", "pmi0", "pmi10", "pmi20", "pmi30", "pmi40", "pmi50", "pmi60", "pmi70", "pmi80",
      "pmi90", "pmiOnTop", "pmiStartUp", "pmiExit"};
  static_assert(kMenuItemCount == 24, "a name for every item, in the order of MenuItem");
  return kNames[static_cast<std::size_t>(item)];
}

std::span<const MenuItem> GroupOf(MenuItem item) {
  for (std::span<const MenuItem> group :
       {std::span<const MenuItem>(kSpeedItems), std::span<const MenuItem>(kCountdownItems),
        std::span<const MenuItem>(kTransparencyItems)}) {
    if (In(group, item))
      return group;
  }
  return {};
}

std::string PlainCaption(std::string_view menu_text) {
  std::string plain;
  for (std::size_t i = 0; i < menu_text.size(); ++i) {
    if (menu_text[i] == '&' && i + 1 < menu_text.size())
      ++i;  // "&&" is one ampersand; "&x" is x
    plain += menu_text[i];
  }
  return plain;
}

std::string MenuModel::Caption(MenuItem item) const {
  return PlainCaption(MenuText(item));
}

std::vector<MenuNode> MenuModel::Tree() {
  return BuildTree();
}

bool MenuModel::Checkable(MenuItem item) {
  return item != MenuItem::pmiAbout && item != MenuItem::pmiExit;
}

MenuModel::MenuModel(MenuPlatform platform) {
  for (std::size_t i = 0; i < kMenuItemCount; ++i)
    texts_[i] = InitialText(static_cast<MenuItem>(i), platform);
  enabled_.fill(true);
  for (MenuItem item :
       {MenuItem::pmiNormal, MenuItem::pmiCountdownShow, MenuItem::pmiChristmas, MenuItem::pmiSnow,
        MenuItem::pmi0, MenuItem::pmiOnTop, MenuItem::pmiStartUp}) {
    checked_[Index(item)] = true;
  }
}

void MenuModel::SetCountdownCaptions(const CountdownLongDates& dates) {
  // A date's own ampersands are shown as they are.
  texts_[Index(MenuItem::pmiChristmas)] =
      //: The countdown target 25 December with its date in the user's long date format.
      FillIn(Translate("Menu", "&Christmas - %1"), {ShownAsWritten(dates.christmas)});
  texts_[Index(MenuItem::pmiNewYear)] =
      //: The countdown target 1 January with its date in the user's long date format.
      FillIn(Translate("Menu", "&New Year - %1"), {ShownAsWritten(dates.new_year)});
  texts_[Index(MenuItem::pmiJulian)] =
      //: The countdown target 7 January, Christmas of the Julian calendar as the Orthodox
      //: churches keep it, with its date in the user's long date format.
      FillIn(Translate("Menu", "&Julian Christmas - %1"), {ShownAsWritten(dates.julian)});
}

void MenuModel::SetChecked(MenuItem item, bool checked) {
  if (!Checkable(item))
    return;
  if (checked) {
    for (MenuItem other : GroupOf(item))
      checked_[Index(other)] = false;
  }
  checked_[Index(item)] = checked;
}

void MenuModel::Click(MenuItem item) {
  if (In(kSpeedItems, item) || In(kCountdownItems, item)) {
    SetChecked(item, true);
  } else if (Checkable(item)) {
    SetChecked(item, !Checked(item));
  }
}

}  // namespace frostlume
