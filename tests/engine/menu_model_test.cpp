// The menu's rules, whichever desktop shows it: the tree, the captions, the marks at creation,
// and how clicks and settings move the marks.
#include "menu/menu_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "language/catalogue.h"
#include "language/translation.h"

namespace frostlume {
namespace {

// The result follows the order of the items passed in, so expected lists must be written in group
// order.
std::vector<MenuItem> CheckedOf(const MenuModel& menu, std::span<const MenuItem> items) {
  std::vector<MenuItem> checked;
  for (MenuItem item : items) {
    if (menu.Checked(item))
      checked.push_back(item);
  }
  return checked;
}

// The tree as one line: items by name, submenus as "Caption[ ... ]", separators as "|".
std::string Outline(const std::vector<MenuNode>& nodes) {
  std::string text;
  for (const MenuNode& node : nodes) {
    // The space goes before each node but the first. A submenu's children start from an empty text
    // of their own, so no space follows the opening bracket.
    if (!text.empty())
      text += ' ';
    if (node.kind == MenuNode::Kind::kSeparator)
      text += '|';
    else if (node.kind == MenuNode::Kind::kItem)
      text += MenuItemName(node.item);
    else
      text += PlainCaption(node.text) + "[" + Outline(node.children) + "]";
  }
  return text;
}

// A multiset keeps repeats, so an item placed twice in the tree is counted twice instead of
// vanishing.
void CollectItems(const std::vector<MenuNode>& nodes, std::multiset<MenuItem>& items) {
  for (const MenuNode& node : nodes) {
    if (node.kind == MenuNode::Kind::kItem)
      items.insert(node.item);
    CollectItems(node.children, items);
  }
}

TEST(MenuModel, TheTreeHoldsEveryItemOnceInItsPlace) {
  // The whole tree is compared as one string, so a moved item, a lost separator or a renamed
  // submenu fails here.
  EXPECT_EQ(Outline(MenuModel::Tree()),
            "pmiAbout | Speed of animation[pmiSlow pmiNormal pmiFast pmiQuickly | pmiSkyClock] "
            "Countdown[pmiCountdownShow | pmiChristmas pmiNewYear pmiJulian] "
            "Options[pmiSnow Transparent[pmi0 pmi10 pmi20 pmi30 pmi40 pmi50 pmi60 pmi70 pmi80 "
            "pmi90] pmiOnTop pmiStartUp] | pmiExit");
  std::multiset<MenuItem> items;
  CollectItems(MenuModel::Tree(), items);
  // The right total alone could hide one item missing and another doubled, so each is counted too.
  // The casts need MenuItem values to run from 0 to kMenuItemCount - 1 without gaps.
  ASSERT_EQ(items.size(), kMenuItemCount);
  for (std::size_t i = 0; i < kMenuItemCount; ++i)
    EXPECT_EQ(items.count(static_cast<MenuItem>(i)), 1u) << MenuItemName(static_cast<MenuItem>(i));
}

TEST(MenuModel, AtCreationTheDefaultsAreCheckedAndCaptioned) {
  const MenuModel linux_menu(MenuPlatform::kLinux);
  std::vector<MenuItem> checked;
  for (std::size_t i = 0; i < kMenuItemCount; ++i) {
    if (linux_menu.Checked(static_cast<MenuItem>(i)))
      checked.push_back(static_cast<MenuItem>(i));
    EXPECT_TRUE(linux_menu.Enabled(static_cast<MenuItem>(i)));
  }
  // The marks come in the order of the enum's values, as the loop collects them. Each of the three
  // groups starts with one mark; the other four marks are items that turn over on their own.
  EXPECT_EQ(checked,
            (std::vector<MenuItem>{MenuItem::pmiNormal, MenuItem::pmiCountdownShow,
                                   MenuItem::pmiChristmas, MenuItem::pmiSnow, MenuItem::pmi0,
                                   MenuItem::pmiOnTop, MenuItem::pmiStartUp}));
  EXPECT_EQ(linux_menu.Caption(MenuItem::pmiAbout), "More Christmas stuff...");
  EXPECT_EQ(linux_menu.Caption(MenuItem::pmi0), "0%");
  EXPECT_EQ(linux_menu.Caption(MenuItem::pmi90), "90%");
  EXPECT_EQ(linux_menu.Caption(MenuItem::pmiStartUp), "Start when I log in");
  // This caption depends on the platform given to the constructor, so both wordings are checked.
  EXPECT_EQ(MenuModel(MenuPlatform::kWindows).Caption(MenuItem::pmiStartUp),
            "Start when I start Windows");
  EXPECT_EQ(MenuModel::kDefaultItem, MenuItem::pmiAbout);
  EXPECT_FALSE(MenuModel::Checkable(MenuItem::pmiAbout));
  EXPECT_FALSE(MenuModel::Checkable(MenuItem::pmiExit));
  // A transparency level counts as radio although a second click can leave its group without a
  // mark.
  EXPECT_TRUE(MenuModel::Radio(MenuItem::pmi50));
  EXPECT_FALSE(MenuModel::Radio(MenuItem::pmiSnow));
}

// Clicks in order, and the marks of the clicked item's group (or the item itself) afterwards.
struct ClickCase {
  const char* name;
  std::vector<MenuItem> clicks;
  // The span only refers to an array, which must outlive the case. The loop below also tells
  // groups apart by the array's address.
  std::span<const MenuItem> group;
  std::vector<MenuItem> checked_after;
};

TEST(MenuModel, ClicksMoveTheMarksByTheGroupsRules) {
  // Items outside the shared groups get a group of one, so that the same comparison serves them.
  static constexpr std::array<MenuItem, 1> kSnow = {MenuItem::pmiSnow};
  static constexpr std::array<MenuItem, 1> kExit = {MenuItem::pmiExit};
  // Groups differ on a repeated click: a speed or countdown target keeps its mark, while a
  // transparency level loses it. pmi0 is checked at creation, so a single click on it already
  // empties its group.
  const ClickCase cases[] = {
      {"a speed takes its group's mark",
       {MenuItem::pmiQuickly},
       kSpeedItems,
       {MenuItem::pmiQuickly}},
      {"a speed clicked again keeps it",
       {MenuItem::pmiQuickly, MenuItem::pmiQuickly},
       kSpeedItems,
       {MenuItem::pmiQuickly}},
      {"the checked speed clicked keeps it",
       {MenuItem::pmiNormal},
       kSpeedItems,
       {MenuItem::pmiNormal}},
      {"a target clicked twice keeps it",
       {MenuItem::pmiJulian, MenuItem::pmiJulian},
       kCountdownItems,
       {MenuItem::pmiJulian}},
      {"a level takes the mark", {MenuItem::pmi50}, kTransparencyItems, {MenuItem::pmi50}},
      {"a level clicked again leaves none",
       {MenuItem::pmi50, MenuItem::pmi50},
       kTransparencyItems,
       {}},
      {"the checked level clicked leaves none", {MenuItem::pmi0}, kTransparencyItems, {}},
      {"a level after none takes it",
       {MenuItem::pmi0, MenuItem::pmi70},
       kTransparencyItems,
       {MenuItem::pmi70}},
      {"a plain item turns over", {MenuItem::pmiSnow}, kSnow, {}},
      {"and back", {MenuItem::pmiSnow, MenuItem::pmiSnow}, kSnow, {MenuItem::pmiSnow}},
      {"a command carries no mark", {MenuItem::pmiExit}, kExit, {}},
  };
  for (const ClickCase& test : cases) {
    // Each case starts from a new menu, so its clicks act on the marks of creation and not on
    // those of the case before.
    MenuModel menu;
    for (MenuItem click : test.clicks)
      menu.Click(click);
    EXPECT_EQ(CheckedOf(menu, test.group), test.checked_after) << test.name;
    // No click reaches into another group.
    if (test.group.data() != kSpeedItems.data()) {
      EXPECT_EQ(CheckedOf(menu, kSpeedItems), std::vector<MenuItem>{MenuItem::pmiNormal})
          << test.name;
    }
    // A group other than the one clicked must still show its mark from creation.
    if (test.group.data() != kCountdownItems.data()) {
      EXPECT_EQ(CheckedOf(menu, kCountdownItems), std::vector<MenuItem>{MenuItem::pmiChristmas})
          << test.name;
    }
  }
}

TEST(MenuModel, SettingAMarkClearsTheRestOfItsGroupAndNothingElse) {
  MenuModel menu;
  // pmi0 holds the mark at creation, so this must both set pmi30 and clear pmi0.
  menu.SetChecked(MenuItem::pmi30, true);
  EXPECT_EQ(CheckedOf(menu, kTransparencyItems), std::vector<MenuItem>{MenuItem::pmi30});
  menu.SetChecked(MenuItem::pmiFast, true);
  EXPECT_EQ(CheckedOf(menu, kSpeedItems), std::vector<MenuItem>{MenuItem::pmiFast});
  EXPECT_TRUE(menu.Checked(MenuItem::pmiChristmas)) << "another group keeps its mark";
  menu.SetChecked(MenuItem::pmiSnow, false);
  EXPECT_FALSE(menu.Checked(MenuItem::pmiSnow));
  EXPECT_TRUE(menu.Checked(MenuItem::pmiOnTop));
  // Clearing the checked level leaves the group empty; the mark does not fall back to pmi0.
  menu.SetChecked(MenuItem::pmi30, false);
  EXPECT_TRUE(CheckedOf(menu, kTransparencyItems).empty());
  menu.SetChecked(MenuItem::pmiExit, true);
  EXPECT_FALSE(menu.Checked(MenuItem::pmiExit)) << "a command never carries a mark";
}

TEST(MenuModel, TheCountdownCaptionsTakeTheirDatesAndNothingElseChanges) {
  MenuModel menu;
  // The dates go in the order Christmas, New Year, Julian Christmas. One holds an ampersand to
  // show that Caption gives it plain while MenuText doubles it.
  menu.SetCountdownCaptions(
      {"Friday, 25 December 2026", "Friday, 1 January & more", "Thursday, 7 January 2027"});
  EXPECT_EQ(menu.Caption(MenuItem::pmiChristmas), "Christmas - Friday, 25 December 2026");
  EXPECT_EQ(menu.Caption(MenuItem::pmiNewYear), "New Year - Friday, 1 January & more");
  EXPECT_EQ(menu.MenuText(MenuItem::pmiNewYear), "&New Year - Friday, 1 January && more")
      << "the date's ampersand is shown, and the first letter chooses the entry";
  EXPECT_EQ(menu.Caption(MenuItem::pmiJulian), "Julian Christmas - Thursday, 7 January 2027");
  // This entry sits in the same submenu but takes no date.
  EXPECT_EQ(menu.Caption(MenuItem::pmiCountdownShow), "Show");
}

// The key a menu text marks: the character after its first single "&", in lower case as the
// menus compare keys (Latin, Latin-1 and Cyrillic letters), or 0 when it marks none. Keys are
// whole UTF-8 characters: "&Выход" marks "в".
char32_t KeyOf(std::string_view text) {
  // A doubled "&" is a literal ampersand, so the search steps over both characters. In "Tom &&
  // &Jerry" it passes the pair and stops at the "&" before J.
  std::size_t mark = 0;
  while ((mark = text.find('&', mark)) != std::string_view::npos && mark + 1 < text.size() &&
         text[mark + 1] == '&')
    mark += 2;
  // Either no single "&" was found, or it is the last character and marks nothing.
  if (mark == std::string_view::npos || mark + 1 >= text.size())
    return 0;
  // Reads past the end give 0, so a UTF-8 sequence cut short cannot lead outside the text.
  const auto byte = [&](std::size_t i) {
    return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u;
  };
  const unsigned lead = byte(mark + 1);
  char32_t key = lead;
  // The lead byte tells the length of the character. The longest form is tested first because its
  // lead bytes would pass the shorter forms' tests too. "В" is the bytes D0 92: 0x10 shifted by 6,
  // with 0x12, makes 0x412.
  if (lead >= 0xf0) {
    key = ((lead & 0x07u) << 18) | ((byte(mark + 2) & 0x3fu) << 12) |
          ((byte(mark + 3) & 0x3fu) << 6) | (byte(mark + 4) & 0x3fu);
  } else if (lead >= 0xe0) {
    key = ((lead & 0x0fu) << 12) | ((byte(mark + 2) & 0x3fu) << 6) | (byte(mark + 3) & 0x3fu);
  } else if (lead >= 0xc0) {
    key = ((lead & 0x1fu) << 6) | (byte(mark + 2) & 0x3fu);
  }
  // In these ranges the small letter lies 0x20 above the capital, so 0x412 becomes 0x432, "в".
  // 0xd7 is left out because it is the multiplication sign, not a letter.
  if ((key >= U'A' && key <= U'Z') || (key >= 0xc0 && key <= 0xde && key != 0xd7) ||
      (key >= 0x410 && key <= 0x42f))
    return key + 0x20;
  // This row of capitals lies 0x50 below its small letters: "Ј" at 0x408 becomes 0x458.
  if (key >= 0x400 && key <= 0x40f)  // Ѐ .. Џ, as ѐ .. џ
    return key + 0x50;
  // Small letters, digits and signs stay as they are, as with "%" in "&%1%".
  return key;
}

// Every menu's entries, submenus included, are chosen from the keyboard by keys of their own.
void ExpectOwnKeys(const std::vector<MenuNode>& nodes, const MenuModel& menu) {
  // The list belongs to this one menu. A submenu gets a new list through the recursion, so it may
  // use a letter its parent uses.
  std::vector<char32_t> keys;
  for (const MenuNode& node : nodes) {
    if (node.kind == MenuNode::Kind::kSeparator)
      continue;
    // An item's text comes from the menu, where its platform and date have their say; a submenu's
    // caption comes from its tree node.
    const std::string_view text =
        node.kind == MenuNode::Kind::kItem ? std::string_view(menu.MenuText(node.item)) : node.text;
    const char32_t key = KeyOf(text);
    EXPECT_NE(key, 0u) << text << " has no key";
    EXPECT_EQ(std::count(keys.begin(), keys.end(), key), 0)
        << text << " shares its key with another entry of its menu";
    // The key is added only after the count, or each entry would clash with itself.
    keys.push_back(key);
    ExpectOwnKeys(node.children, menu);
  }
}

TEST(MenuModel, KeyOfReadsTheMarkedCharacterAsTheMenusCompareIt) {
  // The rows cover a key in mid-text, doubled and trailing ampersands, and capitals from each
  // range that KeyOf folds.
  const std::pair<const char*, char32_t> cases[] = {
      {"E&xit", U'x'},        {"&More", U'm'},   {"Tom && &Jerry", U'j'},
      {"a && b", 0},          {"trailing &", 0}, {"&Выход", U'в'},
      {"Поверх &всех", U'в'}, {"&Über", U'ü'},   {"Божић (&јулијански)", U'ј'},
      {"&Још", U'ј'},         {"&Ёлка", U'ё'},   {"&%1%", U'%'},
  };
  for (const auto& [text, key] : cases)
    EXPECT_EQ(KeyOf(text), key) << text;
}

// English, and the language of every catalogue the program carries: each menu, undated and
// dated, has keys of its own, so that a translator's clash fails here.
TEST(MenuModel, EachMenusEntriesHaveKeysOfTheirOwnInEveryLanguage) {
  // The translator is shared by the whole process. The destructor puts English back however the
  // test ends, so later tests still find the English captions.
  struct EnglishAgain {
    ~EnglishAgain() { InstallTranslator({}); }
  } english_again;
  // The null pointer stands for English, which has no catalogue of its own.
  std::vector<const Catalogue*> catalogues = {nullptr};
  for (const Catalogue& catalogue : CompiledCatalogues())
    catalogues.push_back(&catalogue);
  for (const Catalogue* catalogue : catalogues) {
    const std::string language = catalogue != nullptr ? std::string(catalogue->language) : "en";
    SCOPED_TRACE(language);
    // The language is installed before the menu is built and the tree is read, so that both give
    // their texts in it.
    InstallTranslator(catalogue != nullptr ? CatalogueTranslator(*catalogue) : Translator());
    // The start-up item is worded differently on each platform, so its key may clash on one and
    // not on the other.
    for (MenuPlatform platform : {MenuPlatform::kLinux, MenuPlatform::kWindows}) {
      MenuModel menu(platform);
      if (catalogue != nullptr) {
        EXPECT_EQ(menu.MenuText(MenuItem::pmiExit), FindTranslation(*catalogue, "Menu", "E&xit"))
            << "the menu speaks the catalogue's language";
      }
      ExpectOwnKeys(MenuModel::Tree(), menu);
      // Dating rebuilds three captions, and their marked letters must survive that, so the keys
      // are checked a second time.
      menu.SetCountdownCaptions({"25 December", "1 January", "7 January"});
      ExpectOwnKeys(MenuModel::Tree(), menu);
    }
  }
}

// The item stands in the speed submenu but outside the speed group: neither a click on it nor a
// click on a speed may move the other's mark.
TEST(MenuModel, TheSkyClockItemTurnsOverAndLeavesTheSpeedAlone) {
  MenuModel menu;
  EXPECT_FALSE(menu.Checked(MenuItem::pmiSkyClock)) << "off at creation: the cycle runs free";
  EXPECT_TRUE(MenuModel::Checkable(MenuItem::pmiSkyClock));
  EXPECT_FALSE(MenuModel::Radio(MenuItem::pmiSkyClock));
  menu.Click(MenuItem::pmiFast);
  menu.Click(MenuItem::pmiSkyClock);
  EXPECT_TRUE(menu.Checked(MenuItem::pmiSkyClock));
  EXPECT_TRUE(menu.Checked(MenuItem::pmiFast)) << "the speed still sets the tick";
  // The same rule the other way round: changing the speed leaves the sky clock on.
  menu.Click(MenuItem::pmiSlow);
  EXPECT_TRUE(menu.Checked(MenuItem::pmiSkyClock));
  menu.Click(MenuItem::pmiSkyClock);
  EXPECT_FALSE(menu.Checked(MenuItem::pmiSkyClock));
  EXPECT_TRUE(menu.Checked(MenuItem::pmiSlow));
  EXPECT_EQ(menu.Caption(MenuItem::pmiSkyClock), "Follow the real sun");
}

}  // namespace
}  // namespace frostlume
