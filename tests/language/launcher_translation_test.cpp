// The launcher and the AppStream metadata made in every language from their templates: each
// marked text followed by its catalogues' translations, what a file cannot hold refused, and the
// texts the build looks up the very ones lupdate collected from the same templates.
#include "tools/translate_launcher/launcher_translation.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace frostlume {
namespace {

// Wraps the messages in a Launcher context and adds a Menu context with another German translation
// of "Frostlume". Since each catalogue carries that second one, a lookup that ignored the context
// could put "Aus dem Menü" into the launcher. Empty messages leave a Launcher context with no text
// in it.
std::string Catalogue(const std::string& language, const std::string& messages) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n<TS version=\"2.1\" "
         "language=\"" +
         language + "\">\n<context>\n    <name>Launcher</name>\n" + messages +
         "</context>\n<context>\n    <name>Menu</name>\n    <message>\n"
         "        <source>Frostlume</source>\n        <translation>Aus dem Menü</translation>\n"
         "    </message>\n</context>\n</TS>\n";
}

// Both texts are pasted in as XML, so the caller writes "&amp;" for an ampersand. An empty type
// leaves the attribute out, which marks the translation as finished.
std::string Message(const std::string& source, const std::string& translation,
                    const std::string& type = "") {
  return "    <message>\n        <source>" + source + "</source>\n        <translation" +
         (type.empty() ? "" : " type=\"" + type + "\"") + ">" + translation +
         "</translation>\n    </message>\n";
}

// Goes through the real catalogue parser, so entities are decoded and the states are set as in the
// build. The map sorts by language code, whatever order a test lists them in.
LauncherTranslations Translations(const std::map<std::string, std::string>& catalogues) {
  std::map<std::string, TsFile> files;
  for (const auto& [language, text] : catalogues)
    files[language] = ParseTsFile(text);
  return LauncherTranslationsOf(files);
}

TEST(LauncherTranslation, EachMarkedKeyOfTheEntryIsFollowedByItsLanguagesInTheirOrder) {
  // French is listed before German here, yet German comes first in the expected text. The German
  // keywords are unfinished and the Ukrainian catalogue has no launcher text, so neither may add a
  // line.
  const LauncherTranslations translations = Translations({
      {"fr", Catalogue("fr", Message("Frostlume", "Frostlume") +
                                 Message("Counts the days", "Compte les jours") +
                                 Message("snow;winter;", "neige;hiver;"))},
      {"de", Catalogue("de", Message("Frostlume", "Frostlume") +
                                 Message("Counts the days", "Zählt die Tage") +
                                 Message("snow;winter;", "Schnee;Winter;", "unfinished"))},
      {"uk", Catalogue("uk", "")},
  });
  // Holds both kinds of comment: "#:" lines are notes to the translator and are dropped, while a
  // plain "#" line stays. Name[x-test] has no underscore in front, so it passes through unchanged.
  const std::string entry =
      "[Desktop Entry]\nType=Application\n#: The program's name.\n_Name=Frostlume\n"
      "#: Its tooltip,\n#: in one line.\n_Comment=Counts the days\n"
      "# The window's class.\nStartupWMClass=Frostlume\nName[x-test]=Frostlume\n"
      "_Keywords=snow;winter;\n";
  EXPECT_EQ(TranslateTemplate(TemplateKind::kDesktopEntry, entry, translations),
            "[Desktop Entry]\nType=Application\n"
            "Name=Frostlume\nName[de]=Frostlume\nName[fr]=Frostlume\n"
            "Comment=Counts the days\nComment[de]=Zählt die Tage\nComment[fr]=Compte les jours\n"
            "# The window's class.\nStartupWMClass=Frostlume\nName[x-test]=Frostlume\n"
            "Keywords=snow;winter;\nKeywords[fr]=neige;hiver;\n")
      << "an unfinished translation and a catalogue without the text leave no line; the "
         "Menu context's text of the same words is not the launcher's";
  // The marked texts come in the template's order, with neither the key nor the underscore.
  EXPECT_EQ(MarkedTexts(TemplateKind::kDesktopEntry, entry),
            (std::vector<std::string>{"Frostlume", "Counts the days", "snow;winter;"}));
}

TEST(LauncherTranslation, AnElementsTextIsKnownByItsWordsAndItsTranslationsFollowIt) {
  // The German paragraph holds "&lt;", which the parser turns into "<"; the writer must escape it
  // again or the metadata would gain a false tag. Serbian translates only the summary, so no
  // Serbian paragraph may appear.
  const LauncherTranslations translations = Translations({
      {"de", Catalogue("de", Message("A city &amp; its snow, by day and by night.",
                                     "Eine Stadt &amp; ihr Schnee, &lt;bei Tag&gt; und Nacht.") +
                                 Message("An ornament", "Eine Dekoration"))},
      {"sr", Catalogue("sr", Message("An ornament", "Украс"))},
  });
  // The paragraph is broken by line feeds, a tab, a double space and a carriage return. For the
  // lookup each such run counts as one space and the ends are trimmed, which gives the one-line
  // source in the German catalogue.
  const std::string metainfo =
      "<component>\n  <!--: The one line under the name. -->\n"
      "  <_summary>An ornament</_summary>\n  <description>\n    <!--: A paragraph. -->\n"
      "    <_p>\n      A city &amp; its\n\tsnow,  by day and\r\n      by night.\n    </_p>\n"
      "    <p>Not marked</p>\n  </description>\n</component>\n";
  // The untranslated element keeps its own line breaks and spacing; only its tag loses the
  // underscore. Each translation follows on one line with the element's indentation.
  EXPECT_EQ(TranslateTemplate(TemplateKind::kMetainfo, metainfo, translations),
            "<component>\n"
            "  <summary>An ornament</summary>\n"
            "  <summary xml:lang=\"de\">Eine Dekoration</summary>\n"
            "  <summary xml:lang=\"sr\">Украс</summary>\n"
            "  <description>\n"
            "    <p>\n      A city &amp; its\n\tsnow,  by day and\r\n      by night.\n    </p>\n"
            "    <p xml:lang=\"de\">Eine Stadt &amp; ihr Schnee, &lt;bei Tag&gt; und Nacht.</p>\n"
            "    <p>Not marked</p>\n  </description>\n</component>\n");
  // The entity is decoded here as well, because the catalogue's parsed source has a bare "&" and
  // the two are compared as plain text.
  EXPECT_EQ(MarkedTexts(TemplateKind::kMetainfo, metainfo),
            (std::vector<std::string>{"An ornament", "A city & its snow, by day and by night."}));
}

TEST(LauncherTranslation, RefusesWhatTheFileCannotHold) {
  // One template line with the translation offered for it, and the words the refusal must contain.
  struct Case {
    TemplateKind kind;
    std::string text;
    std::string translation;  // of "Counts the days" or "snow;winter;", whichever is marked
    std::string refusal;      // a part of the reason
  };
  // "&#xa;" is parsed into a real line break, which would cut the entry's line in two. A keyword
  // list needs its closing ";" and no empty element: "Schnee;;Winter;" has one in the middle,
  // ";Schnee;Winter;" one at the start. From "_Name X" on, the template itself is what is refused,
  // whatever the translation.
  const Case cases[] = {
      {TemplateKind::kDesktopEntry, "_Comment=Counts the days\n", "Zählt&#xa;die Tage",
       "line break"},
      {TemplateKind::kDesktopEntry, "_Keywords=snow;winter;\n", "Schnee;Winter", "end with ';'"},
      {TemplateKind::kDesktopEntry, "_Keywords=snow;winter;\n", "Schnee;;Winter;", "empty one"},
      {TemplateKind::kDesktopEntry, "_Keywords=snow;winter;\n", ";Schnee;Winter;", "empty one"},
      {TemplateKind::kDesktopEntry, "_Name X=Counts the days\n", "Zählt", "not a key"},
      {TemplateKind::kMetainfo, "<_p>Counts <em>the</em> days</_p>\n", "Zählt", "markup"},
      {TemplateKind::kMetainfo, "<_p>Counts the days</p>\n", "Zählt", "not closed"},
      {TemplateKind::kMetainfo, "<_p lang=\"x\">Counts the days</_p>\n", "Zählt", "attributes"},
      {TemplateKind::kMetainfo, "<_p>Counts &nbsp; days</_p>\n", "Zählt", "entity"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Both sources get the same translation, so a case need not say which one it marks. The
    // catalogue is parsed outside the try block: an error thrown there fails the test and is not
    // taken for the refusal.
    const LauncherTranslations translations =
        Translations({{"de", Catalogue("de", Message("Counts the days", c.translation) +
                                                 Message("snow;winter;", c.translation))}});
    try {
      TranslateTemplate(c.kind, c.text, translations);
      // Reached only if the template was translated without an exception.
      ADD_FAILURE() << "not refused";
    } catch (const std::runtime_error& error) {
      // Comparing a part of the reason keeps a case from passing because something else was
      // refused.
      EXPECT_NE(std::string(error.what()).find(c.refusal), std::string::npos) << error.what();
    }
  }
}

// Binary mode keeps the line endings as they are in the file. A file that cannot be opened gives
// an empty string, which the caller has to check.
std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// tools/update-translations.sh reads the marks with awk for lupdate, the build with this
// program: both must read the same texts, or a translation is never found.
TEST(LauncherTranslation, TheBuildLooksUpTheTextsLupdateCollectedFromTheTemplates) {
  // Sets, because a text marked twice is one entry for the translator and the order does not
  // matter.
  std::set<std::string> collected;
  for (const TsMessage& message : ReadTsFile(FROSTLUME_PROGRAM_TEXTS).messages) {
    if (message.context == "Launcher")
      collected.insert(message.source);
  }
  std::set<std::string> marked;
  for (const auto& [kind, name] : {std::pair{TemplateKind::kDesktopEntry, "frostlume.desktop.in"},
                                   std::pair{TemplateKind::kMetainfo, "metainfo.xml.in"}}) {
    const std::string text = FileText(std::string(FROSTLUME_TEMPLATE_FOLDER) + "/" + name);
    // A template that was not found would otherwise show up only as texts missing from the
    // comparison below.
    ASSERT_FALSE(text.empty()) << name;
    for (const std::string& source : MarkedTexts(kind, text))
      marked.insert(source);
  }
  // Without a lower bound, two empty sets would be equal and the test would pass with nothing
  // read.
  EXPECT_GE(marked.size(), 7u) << "Name, GenericName, Comment, Keywords, summary, paragraphs";
  // Equality works both ways: a mark that lupdate missed fails, and so does a collected text that
  // no template marks any more.
  EXPECT_EQ(marked, collected);
}

}  // namespace
}  // namespace frostlume
