// The user's language: the translator the texts go through, the placeholders a translation
// moves, the choice of a catalogue for the user's languages, and the catalogues compiled in.
#include "language/translation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "app/desktop_core.h"
#include "language/catalogue.h"
#include "language/plural_rule.h"

namespace frostlume {
namespace {

// Back to English when a test ends, however it ends.
struct EnglishAgain {
  ~EnglishAgain() { InstallTranslator({}); }
};

TEST(Translation, TextsAreEnglishUnlessTheInstalledTranslatorHasThem) {
  const EnglishAgain english_again;
  EXPECT_EQ(Translate("Menu", "E&xit"), "E&xit");
  std::vector<std::pair<std::string, std::string>> asked;
  InstallTranslator([&](std::string_view context, std::string_view source,
                        std::optional<std::int64_t>) -> std::optional<std::string> {
    asked.emplace_back(context, source);
    if (context == "Menu" && source == "E&xit")
      return "&Beenden";
    return std::nullopt;
  });
  EXPECT_EQ(Translate("Menu", "E&xit"), "&Beenden");
  EXPECT_EQ(Translate("Other", "E&xit"), "E&xit") << "a text is known by its context too";
  EXPECT_EQ(Translate("Menu", "&Snow"), "&Snow") << "a text without translation";
  EXPECT_EQ(asked.size(), 3u);
  InstallTranslator({});
  EXPECT_EQ(Translate("Menu", "E&xit"), "E&xit");
}

TEST(Translation, ATextWithACountTakesTheFormForItWithTheCountFilledIn) {
  const EnglishAgain english_again;
  // English: the text as written, the count in it.
  EXPECT_EQ(Translate("Countdown", "%n days to go, %1", nullptr, 4), "4 days to go, %1");
  EXPECT_EQ(Translate("Countdown", "%n and %n", nullptr, 367), "367 and 367");
  std::vector<std::optional<std::int64_t>> counts;
  InstallTranslator([&](std::string_view, std::string_view source,
                        std::optional<std::int64_t> count) -> std::optional<std::string> {
    counts.push_back(count);
    if (source == "%n days to go, %1")
      return count == 1 ? "noch %n Tag, %1" : "noch %n Tage, %1";
    return std::nullopt;
  });
  EXPECT_EQ(Translate("Countdown", "%n days to go, %1", nullptr, 21), "noch 21 Tage, %1");
  EXPECT_EQ(Translate("Countdown", "%n days to go, %1", nullptr, 1), "noch 1 Tag, %1");
  EXPECT_EQ(Translate("Countdown", "%n gone", nullptr, 8), "8 gone") << "a text it lacks";
  EXPECT_EQ(Translate("Countdown", "100%n"), "100%n") << "no count, nothing filled in";
  EXPECT_EQ(counts, (std::vector<std::optional<std::int64_t>>{21, 1, 8, std::nullopt}));
}

// CLDR's cardinal rules for whole numbers, form by form as a catalogue orders them.
TEST(PluralRule, EachShippedLanguageChoosesItsFormForACount) {
  struct Case {
    const char* language;
    int forms;
    std::vector<std::int64_t> counts;
    std::vector<int> chosen;
  };
  const std::vector<std::int64_t> counts = {0,  1,  2,  3,   4,   5,   11,  12,      14, 15,
                                            21, 22, 25, 101, 111, 112, 122, 1000001, -1, -22};
  const Case cases[] = {
      {"en", 2, counts, {1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1}},
      {"de", 2, counts, {1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1}},
      {"es", 2, counts, {1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1}},
      {"fr", 2, counts, {0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1}},
      {"ru", 3, counts, {2, 0, 1, 1, 1, 2, 2, 2, 2, 2, 0, 1, 2, 0, 2, 2, 1, 0, 0, 1}},
      {"uk", 3, counts, {2, 0, 1, 1, 1, 2, 2, 2, 2, 2, 0, 1, 2, 0, 2, 2, 1, 0, 0, 1}},
      {"sr", 3, counts, {2, 0, 1, 1, 1, 2, 2, 2, 2, 2, 0, 1, 2, 0, 2, 2, 1, 0, 0, 1}},
      {"sr_RS@latin", 3, counts, {2, 0, 1, 1, 1, 2, 2, 2, 2, 2, 0, 1, 2, 0, 2, 2, 1, 0, 0, 1}},
      {"pt-BR", 0, {1, 2}, {0, 0}},  // no rule known
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PluralFormCount(c.language), c.forms) << c.language;
    ASSERT_EQ(c.counts.size(), c.chosen.size());
    for (std::size_t i = 0; i < c.counts.size(); ++i)
      EXPECT_EQ(PluralForm(c.language, c.counts[i]), c.chosen[i])
          << c.language << " " << c.counts[i];
  }
  EXPECT_EQ(PluralForm("ru", std::numeric_limits<std::int64_t>::min()), 2)
      << "...808: the magnitude's last digits";
}

TEST(Translation, FillInPutsEachValueWhereTheTextAsksForIt) {
  struct Case {
    const char* text;
    std::vector<std::string_view> values;
    const char* filled;
  };
  const Case cases[] = {
      {"%1 is not read: %2", {"a.ini", "it is a folder"}, "a.ini is not read: it is a folder"},
      {"Не удаётся прочитать %1: %2",
       {"a.ini", "это папка"},
       "Не удаётся прочитать a.ini: это папка"},
      {"%2 (%1)", {"one", "two"}, "two (one)"},
      {"%1 and %1", {"x"}, "x and x"},
      {"&%1%", {"50"}, "&50%"},
      {"&%1\u00a0%", {"50"}, "&50\u00a0%"},
      {"%1", {"%2 stays"}, "%2 stays"},  // a value is never read for placeholders
      {"%1 %3", {"a", "b"}, "a %3"},     // one without a value stays as written
      {"100% %0 %", {"a"}, "100% %0 %"},
      {"", {"a"}, ""},
  };
  for (const Case& c : cases) {
    std::string filled;
    switch (c.values.size()) {
      case 1:
        filled = FillIn(c.text, {c.values[0]});
        break;
      case 2:
        filled = FillIn(c.text, {c.values[0], c.values[1]});
        break;
    }
    EXPECT_EQ(filled, c.filled) << c.text;
  }
}

TEST(Translation, TheFirstPreferredLanguageWithACatalogueIsChosen) {
  const std::vector<std::string> shipped = {"de", "es", "fr", "ru", "sr", "uk", "pt-BR"};
  struct Case {
    std::vector<std::string> preferred;
    const char* chosen;
  };
  const Case cases[] = {
      {{"de-DE"}, "de"},
      {{"de"}, "de"},
      {{"DE_at.UTF-8"}, "de"},
      {{"ja-JP", "fr-CA", "de"}, "fr"},  // the first that has a catalogue
      {{"en-US", "de-DE"}, ""},          // English first: the texts as written
      {{"en"}, ""},
      {{"ja", "ko"}, ""},  // none of them has one
      {{}, ""},
      {{"C", "ru-RU"}, "ru"},  // "C" names no language
      {{"POSIX"}, ""},
      {{"sr-Cyrl-RS"}, "sr"},
      {{"sr-Latn-RS"}, "sr"},  // Serbian in either script reads the catalogue
      {{"sr_RS@latin"}, "sr"},
      {{"uk_UA.UTF-8"}, "uk"},
      {{"es-419"}, "es"},
      {{"pt-BR"}, "pt-BR"},  // a catalogue of a region
      {{"pt_BR"}, "pt-BR"},
      {{"pt-PT", "pt"}, ""},  // another region's catalogue is not the language's
  };
  for (const Case& c : cases) {
    std::string list;
    for (const std::string& language : c.preferred)
      list += language + " ";
    EXPECT_EQ(ChooseLanguage(c.preferred, shipped), c.chosen) << list;
  }
}

// "%1", "%2", ... as a text holds them, sorted.
std::multiset<std::string> Placeholders(std::string_view text) {
  std::multiset<std::string> found;
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] == '%' && text[i + 1] >= '1' && text[i + 1] <= '9')
      found.insert(std::string(text.substr(i, 2)));
  }
  return found;
}

// How many keys a menu text marks: its single "&"s.
int KeyMarks(std::string_view text) {
  int marks = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '&')
      continue;
    if (i + 1 < text.size() && text[i + 1] == '&') {
      ++i;
      continue;
    }
    ++marks;
  }
  return marks;
}

// The catalogues the program carries (the Windows program speaks from these very tables; the
// Linux program from Qt's files of the same sources): the six languages, each for the same
// texts, each translation with its text's placeholders and, in a menu, its one key.
TEST(Catalogues, EveryShippedLanguageIsCompiledInForTheSameTexts) {
  EXPECT_EQ(CompiledLanguages(), (std::vector<std::string>{"de", "es", "fr", "ru", "sr", "uk"}));
  std::map<std::string, std::set<std::pair<std::string_view, std::string_view>>> texts;
  for (const Catalogue& catalogue : CompiledCatalogues()) {
    SCOPED_TRACE(catalogue.language);
    auto& keys = texts[std::string(catalogue.language)];
    for (const CatalogueText& text : catalogue.texts) {
      keys.emplace(text.context, text.source);
      EXPECT_FALSE(text.translation.empty()) << text.source;
      EXPECT_EQ(Placeholders(text.translation), Placeholders(text.source))
          << text.source << " -> " << text.translation;
      if (text.context == "Menu") {
        EXPECT_EQ(KeyMarks(text.translation), KeyMarks(text.source))
            << text.source << " -> " << text.translation;
      }
      EXPECT_EQ(FindTranslation(catalogue, text.context, text.source), text.translation);
      // A text with a count: a form for each of the language's, each with the count and the
      // text's placeholders, and the form the rule gives a count is the one found for it.
      if (text.source.find("%n") != std::string_view::npos) {
        EXPECT_FALSE(text.plural_forms.empty()) << text.source << " has a count";
      }
      if (text.plural_forms.empty())
        continue;
      EXPECT_EQ(text.plural_forms.size(),
                static_cast<std::size_t>(PluralFormCount(catalogue.language)))
          << text.source;
      for (const std::string_view form : text.plural_forms) {
        EXPECT_NE(form.find("%n"), std::string_view::npos) << text.source << " -> " << form;
        EXPECT_EQ(Placeholders(form), Placeholders(text.source)) << text.source << " -> " << form;
      }
      for (const std::int64_t n : {2, 5, 21, 22, 111}) {
        EXPECT_EQ(
            FindTranslation(catalogue, text.context, text.source, n),
            std::string(
                text.plural_forms[static_cast<std::size_t>(PluralForm(catalogue.language, n))]))
            << text.source << " for " << n;
      }
    }
    EXPECT_EQ(keys.size(), catalogue.texts.size()) << "no text twice";
    EXPECT_FALSE(FindTranslation(catalogue, "Menu", "No such text"));
    EXPECT_FALSE(FindTranslation(catalogue, "No such context", "E&xit"));
  }
  for (const auto& [language, keys] : texts)
    EXPECT_EQ(keys, texts.begin()->second) << language << " and " << texts.begin()->first;
}

TEST(Catalogues, TheAboutWindowSpeaksTheInstalledCatalogue) {
  const EnglishAgain english_again;
  const Catalogue* german = FindCatalogue("de");
  ASSERT_NE(german, nullptr);
  InstallTranslator(CatalogueTranslator(*german));
  const auto german_of = [&](std::string_view source) {
    return FindTranslation(*german, "About", source).value_or("(missing)");
  };
  EXPECT_EQ(AboutTitle(), german_of("About Frostlume"));
  const std::string text = AboutText("1.2.3", "/home/u/.config/Frostlume/Frostlume.ini");
  EXPECT_EQ(text.rfind("Frostlume 1.2.3\n\n", 0), 0u) << text;
  EXPECT_NE(
      text.find(FillIn(german_of("Settings: %1"), {"/home/u/.config/Frostlume/Frostlume.ini"})),
      std::string::npos)
      << text;
  for (const CatalogueText& paragraph : german->texts) {
    if (paragraph.context == "About" && Placeholders(paragraph.source).empty() &&
        paragraph.source != "About Frostlume") {
      EXPECT_NE(text.find(paragraph.translation), std::string::npos) << paragraph.source;
      EXPECT_EQ(text.find(paragraph.source), std::string::npos) << paragraph.source;
    }
  }
}

}  // namespace
}  // namespace frostlume
