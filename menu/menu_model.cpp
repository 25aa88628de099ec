#include "menu/menu_model.h"

#include <algorithm>

namespace frostlume {
namespace {

bool In(std::span<const MenuItem> group, MenuItem item) {
  return std::find(group.begin(), group.end(), item) != group.end();
}

// A caption as a menu shows it: an ampersand is a plain character, and the one before the first
// character marks that as the entry's key.
std::string MenuTextOf(std::string_view caption) {
  std::string text = "&";
  for (char c : caption) {
    text += c;
    if (c == '&')
      text += '&';
  }
  return text;
}

// Every caption the menu shows, in one place, in the menus' own form: "&&" is an ampersand, and
// "&" marks the letter that chooses the entry from the keyboard, one of its own in each menu. The
// countdown targets get their dates at start.
std::string InitialText(MenuItem item, MenuPlatform platform) {
  switch (item) {
    case MenuItem::pmiAbout:
      return "&More Christmas stuff...";
    case MenuItem::pmiSlow:
      return "&Slow";
    case MenuItem::pmiNormal:
      return "&Normal";
    case MenuItem::pmiFast:
      return "&Fast";
    case MenuItem::pmiQuickly:
      return "&Quickly";
    case MenuItem::pmiCountdownShow:
      return "&Show";
    case MenuItem::pmiChristmas:
      return "&Christmas";
    case MenuItem::pmiNewYear:
      return "&New Year";
    case MenuItem::pmiJulian:
      return "&Julian";
    case MenuItem::pmiSnow:
      return "&Snow";
    case MenuItem::pmiOnTop:
      return "Always &OnTop";
    case MenuItem::pmiStartUp:
      return platform == MenuPlatform::kWindows ? "Start when I start &Windows"
                                                : "Start when I &log in";
    case MenuItem::pmiExit:
      return "E&xit";
    default:
      break;
  }
  // The transparency levels "0%" .. "90%".
  const auto level = std::find(kTransparencyItems.begin(), kTransparencyItems.end(), item) -
                     kTransparencyItems.begin();
  return "&" + std::to_string(level * 10) + "%";
}

MenuNode Item(MenuItem item) {
  return {MenuNode::Kind::kItem, item, {}, {}};
}

MenuNode Separator() {
  return {};
}

MenuNode Submenu(std::string_view caption, std::vector<MenuNode> children) {
  return {MenuNode::Kind::kSubmenu, MenuItem::pmiAbout, caption, std::move(children)};
}

std::vector<MenuNode> Items(std::span<const MenuItem> items) {
  std::vector<MenuNode> nodes;
  for (MenuItem item : items)
    nodes.push_back(Item(item));
  return nodes;
}

std::vector<MenuNode> BuildTree() {
  std::vector<MenuNode> countdown = {Item(MenuItem::pmiCountdownShow), Separator()};
  for (MenuItem target : kCountdownItems)
    countdown.push_back(Item(target));
  return {
      Item(MenuItem::pmiAbout),
      Separator(),
      Submenu("&Speed of animation", Items(kSpeedItems)),
      Submenu("&Countdown", std::move(countdown)),
      Submenu("&Options",
              {Item(MenuItem::pmiSnow), Submenu("&Transparent", Items(kTransparencyItems)),
               Item(MenuItem::pmiOnTop), Item(MenuItem::pmiStartUp)}),
      Separator(),
      Item(MenuItem::pmiExit),
  };
}

}  // namespace

std::string_view MenuItemName(MenuItem item) {
  static constexpr std::array<std::string_view, kMenuItemCount> kNames = {
      "pmiAbout",     "pmiSlow",    "pmiNormal", "pmiFast",    "pmiQuickly", "pmiCountdownShow",
      "pmiChristmas", "pmiNewYear", "pmiJulian", "pmiSnow",    "pmi0",       "pmi10",
      "pmi20",        "pmi30",      "pmi40",     "pmi50",      "pmi60",      "pmi70",
      "pmi80",        "pmi90",      "pmiOnTop",  "pmiStartUp", "pmiExit"};
  static_assert(kMenuItemCount == 23, "a name for every item, in the order of MenuItem");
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

const std::vector<MenuNode>& MenuModel::Tree() {
  static const std::vector<MenuNode> tree = BuildTree();
  return tree;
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

void MenuModel::SetCountdownCaptions(const CountdownCaptions& captions) {
  texts_[Index(MenuItem::pmiChristmas)] = MenuTextOf(captions.christmas);
  texts_[Index(MenuItem::pmiNewYear)] = MenuTextOf(captions.new_year);
  texts_[Index(MenuItem::pmiJulian)] = MenuTextOf(captions.julian);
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
