// The catalogues as the Linux program ships them: each Qt Linguist file holds a finished
// translation of every text the program has, as lupdate finds them in the sources of both
// desktops, and of no other; and what lrelease compiled into the program says what the table of
// the Windows program says.
#include <gtest/gtest.h>

#include <QString>
#include <QTranslator>
#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "language/catalogue.h"
#include "language/qt/user_language.h"
#include "tools/embed_translations/ts_file.h"

namespace frostlume {
namespace {

namespace fs = std::filesystem;
using TextKey = std::pair<std::string, std::string>;  // context, source

// The path is a macro the build defines. The context belongs to the key, so one source text in two
// contexts counts as two texts, while repeats within a context fall together in the set.
std::set<TextKey> ProgramTexts() {
  std::set<TextKey> texts;
  for (const TsMessage& message : ReadTsFile(FROSTLUME_PROGRAM_TEXTS).messages)
    texts.emplace(message.context, message.source);
  return texts;
}

// A directory is listed in no promised order, so the paths are sorted. The last test relies on
// this when it compares the languages with CompiledLanguages, which it does not sort.
std::vector<fs::path> CatalogueFiles() {
  std::vector<fs::path> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(FROSTLUME_CATALOGUE_FOLDER)) {
    if (entry.path().extension() == ".ts")
      files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

TEST(CatalogueFiles, LupdateFindsTheTextsOfEveryPartOfTheProgram) {
  const std::set<TextKey> texts = ProgramTexts();
  // One of each context: the engine's menu, About and settings, the failure messages, the Linux
  // desktop's files and the Windows desktop's registry.
  for (const TextKey& text : std::vector<TextKey>{
           {"Menu", "E&xit"},
           {"Menu", "&Julian Christmas - %1"},
           {"About", "About Frostlume"},
           {"Settings", "Invalid data type for %1"},
           {"Window", "No!!!!!"},
           {"File", "%1 is not read, and is left as it is: %2"},
           {"Registry", "The settings key HKEY_CURRENT_USER\\%1 cannot be opened: %2"},
           {"Windows", "System error %1"}}) {
    EXPECT_EQ(texts.count(text), 1u) << text.first << ": " << text.second;
  }
}

TEST(CatalogueFiles, EachHoldsAFinishedTranslationOfEveryTextAndOfNoOther) {
  const std::set<TextKey> texts = ProgramTexts();
  const std::vector<fs::path> files = CatalogueFiles();
  // Without this an empty folder would pass, as the loop would have nothing to check.
  ASSERT_FALSE(files.empty());
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.filename().string());
    const std::string language = LanguageOfFileName(file);
    ASSERT_FALSE(language.empty()) << "a catalogue is named frostlume_LANG.ts";
    const TsFile catalogue = ReadTsFile(file);
    // The file may name a region that its file name leaves out: for "de" both "de" and "de_DE"
    // pass. The underscore keeps a longer code that merely begins with the same letters from
    // passing.
    EXPECT_TRUE(catalogue.language == language || catalogue.language.starts_with(language + "_"))
        << "the file's language is " << catalogue.language;
    std::set<TextKey> translated;
    for (const TsMessage& message : catalogue.messages) {
      // The translator's comment is not part of the key, so two messages that differ only in their
      // comment count as the same text and fail as a duplicate below.
      const TextKey key{message.context, message.source};
      EXPECT_EQ(texts.count(key), 1u)
          << message.source << ": a text the program does not have (update_translations)";
      // This also turns away vanished and obsolete entries, which a catalogue can keep after their
      // text has left the sources.
      EXPECT_EQ(message.state, TsMessage::State::kFinished) << message.source;
      EXPECT_FALSE(message.translation.empty()) << message.source;
      EXPECT_TRUE(translated.insert(key).second) << message.source << " is there twice";
    }
    // The loop above finds texts too many, this one finds texts missing; together they make the
    // two sets equal.
    for (const TextKey& text : texts) {
      EXPECT_EQ(translated.count(text), 1u)
          << text.first << ": " << text.second << " is not translated (update_translations)";
    }
  }
}

TEST(CatalogueFiles, TheProgramCarriesEachAsLreleaseCompiledItAndAsTheTableHasIt) {
  std::vector<std::string> languages;
  for (const fs::path& file : CatalogueFiles())
    languages.push_back(LanguageOfFileName(file));
  std::vector<std::string> shipped = ShippedLanguages();
  std::sort(shipped.begin(), shipped.end());
  EXPECT_EQ(shipped, languages);
  EXPECT_EQ(CompiledLanguages(), languages);
  const std::set<TextKey> texts = ProgramTexts();
  for (const std::string& language : languages) {
    SCOPED_TRACE(language);
    QTranslator compiled;
    ASSERT_TRUE(compiled.load(QString::fromStdString("frostlume_" + language + ".qm"),
                              QStringLiteral(":/translations")));
    const Catalogue* table = FindCatalogue(language);
    ASSERT_NE(table, nullptr);
    for (const auto& [context, source] : texts) {
      const QString text = compiled.translate(context.c_str(), source.c_str());
      EXPECT_EQ(text.isNull() ? std::nullopt : std::optional(text.toStdString()),
                FindTranslation(*table, context, source))
          << source;
      // A text with a count: Qt's plural rule, which lrelease wrote into the file, and the
      // program's own choose the same form for every count.
      if (source.find("%n") == std::string::npos)
        continue;
      for (int n = 0; n <= 1200; ++n) {
        const QString form = compiled.translate(context.c_str(), source.c_str(), nullptr, n);
        ASSERT_EQ(form.toStdString(), FindTranslation(*table, context, source, n).value_or(""))
            << source << " for " << n;
      }
    }
  }
}

}  // namespace
}  // namespace frostlume
