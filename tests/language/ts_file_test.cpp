// The catalogues' reader that the build compiles the Windows table with: what lupdate writes is
// read as Qt reads it, and what the table could not stand for is refused.
#include "tools/embed_translations/ts_file.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace frostlume {
namespace {

// Puts the messages unescaped into a single Menu context, so a malformed message reaches the
// parser just as the test wrote it.
std::string Catalogue(const std::string& messages) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n<TS version=\"2.1\" "
         "language=\"de_DE\">\n<context>\n    <name>Menu</name>\n" +
         messages + "</context>\n</TS>\n";
}

// The six messages are checked by their position, so a new one belongs at the end or the indexes
// below must move.
TEST(TsFile, ReadsTextsStatesAndReferencesAsLupdateWritesThem) {
  // Between them the messages cover named, decimal and hexadecimal entities, an empty translation
  // written in both ways, and the two states of a text that has left the sources.
  const TsFile file = ParseTsFile(Catalogue(
      "    <message>\n        <source>E&amp;xit</source>\n"
      "        <extracomment>Ends the program, &quot;now&quot;.</extracomment>\n"
      "        <translation>&amp;Beenden</translation>\n    </message>\n"
      "    <message>\n        <source>&amp;%1%</source>\n"
      "        <translation>&amp;%1&#xa0;% &lt;&gt; &apos;&#1078;&#x10348;</translation>\n"
      "    </message>\n"
      "    <message>\n        <source>New</source>\n"
      "        <translation type=\"unfinished\"></translation>\n    </message>\n"
      "    <message>\n        <source>Newer</source>\n"
      "        <translation type=\"unfinished\"/>\n    </message>\n"
      "    <message>\n        <source>Gone</source>\n        <location filename=\"a.cpp\" "
      "line=\"3\"/>\n        <translation type=\"vanished\">Weg</translation>\n    </message>\n"
      "    <message>\n        <source>Old</source>\n        <comment>which one</comment>\n"
      "        <translation type=\"obsolete\">Alt</translation>\n    </message>\n"));
  EXPECT_EQ(file.language, "de_DE");
  // Stops the test here when the count is wrong, since the lines below index into the vector.
  ASSERT_EQ(file.messages.size(), 6u);
  EXPECT_EQ(file.messages[0].context, "Menu");
  EXPECT_EQ(file.messages[0].source, "E&xit");
  EXPECT_EQ(file.messages[0].translation, "&Beenden");
  EXPECT_EQ(file.messages[0].state, TsMessage::State::kFinished);
  EXPECT_EQ(file.messages[1].source, "&%1%");
  // "&#xa0;" is a no-break space, and decimal 1078 is hexadecimal 436, the Cyrillic letter.
  // U+10348 lies beyond the 16-bit range and takes four bytes in UTF-8, so a decoder that stopped
  // at three would fail here.
  EXPECT_EQ(file.messages[1].translation, "&%1\u00a0% <> '\u0436\U00010348");
  EXPECT_EQ(file.messages[2].state, TsMessage::State::kUnfinished);
  // The self-closing element must read the same as the empty pair before it.
  EXPECT_EQ(file.messages[3].state, TsMessage::State::kUnfinished);
  EXPECT_EQ(file.messages[3].translation, "");
  // Vanished and obsolete messages stay in the list, so whoever uses it has to look at the state
  // before taking a translation.
  EXPECT_EQ(file.messages[4].state, TsMessage::State::kVanished);
  EXPECT_EQ(file.messages[5].state, TsMessage::State::kObsolete);
  EXPECT_EQ(file.messages[5].comment, "which one");
}

TEST(TsFile, ReadsTheFormsOfATextWithACount) {
  // The first message has two finished forms, the second two empty ones, and the third no count at
  // all, to show that nothing carries over from its neighbours.
  const TsFile file = ParseTsFile(Catalogue(
      "    <message numerus=\"yes\">\n        <source>%n days to go</source>\n"
      "        <translation>\n            <numerusform>%n Tag &amp; mehr</numerusform>\n"
      "            <numerusform>%n Tage</numerusform>\n        </translation>\n    </message>\n"
      "    <message numerus=\"yes\">\n        <source>%n new</source>\n"
      "        <translation type=\"unfinished\">\n            <numerusform></numerusform>\n"
      "            <numerusform/>\n        </translation>\n    </message>\n"
      "    <message>\n        <source>plain</source>\n"
      "        <translation>schlicht</translation>\n    </message>\n"));
  ASSERT_EQ(file.messages.size(), 3u);
  EXPECT_TRUE(file.messages[0].numerus);
  // The line breaks and indentation between the forms belong to no form.
  EXPECT_EQ(file.messages[0].plural_forms, (std::vector<std::string>{"%n Tag & mehr", "%n Tage"}));
  // For a text with a count, the plain translation is its first form.
  EXPECT_EQ(file.messages[0].translation, "%n Tag & mehr");
  EXPECT_EQ(file.messages[0].state, TsMessage::State::kFinished);
  // Empty forms are kept, in either spelling, so the number of forms stays two even before anyone
  // has translated them.
  EXPECT_EQ(file.messages[1].plural_forms, (std::vector<std::string>{"", ""}));
  EXPECT_EQ(file.messages[1].state, TsMessage::State::kUnfinished);
  EXPECT_FALSE(file.messages[2].numerus) << "the next message starts afresh";
  EXPECT_TRUE(file.messages[2].plural_forms.empty());
  EXPECT_EQ(file.messages[2].translation, "schlicht");
}

TEST(TsFile, RefusesWhatTheTableCannotStandFor) {
  // The first case puts the numerus attribute on the translation instead of the message, so its
  // forms belong to a text without a count. Next come an entity XML does not define, character
  // zero, half of a surrogate pair, which UTF-8 cannot hold, and an ampersand with no semicolon.
  // Then follow an unknown state, a wrong closing tag, a byte element, a message left open and
  // text outside the elements.
  const char* cases[] = {
      "<message><source>a</source><translation numerus=\"yes\"><numerusform>x</numerusform>"
      "</translation></message>",
      "<message><source>a &nbsp; b</source><translation>x</translation></message>",
      "<message><source>a &#0; b</source><translation>x</translation></message>",
      "<message><source>a &#xd800; b</source><translation>x</translation></message>",
      "<message><source>a &amp b</source><translation>x</translation></message>",
      "<message><source>a</source><translation type=\"odd\">x</translation></message>",
      "<message><source>a</source><translation>x</source></message>",
      "<message><source>a</source><translation>x<byte value=\"x9\"/></translation></message>",
      "<message><source>a</source><translation>x</translation>",
      "<message>stray text<source>a</source><translation>x</translation></message>",
      // Plural forms only in a text with a count, each a text of its own.
      "<message><source>a</source><translation><numerusform>x</numerusform></translation>"
      "</message>",
      "<message numerus=\"yes\"><source>a</source><translation>x<numerusform>y</numerusform>"
      "</translation></message>",
      "<message numerus=\"yes\"><source>a</source><translation><numerusform>x<numerusform>y"
      "</numerusform></numerusform></translation></message>",
      "<message numerus=\"yes\"><source>a</source><numerusform>x</numerusform></message>",
      "<message numerus=\"yes\"><source>a</source><translation><numerusform variants=\"yes\">"
      "x</numerusform></translation></message>",
  };
  // The wrapper around each case is the one the reading tests parse without error, so the
  // exception comes from the message.
  for (const char* messages : cases)
    EXPECT_THROW(ParseTsFile(Catalogue(messages)), std::runtime_error) << messages;
  // Passed without the helper, which would have supplied the missing root element.
  EXPECT_THROW(ParseTsFile("<context></context>"), std::runtime_error) << "no <TS>";
}

TEST(TsFile, TheLanguageIsTheFileNamesAsQtLooksForIt) {
  // The folder is dropped, and the language is everything between "frostlume_" and ".ts", so
  // "pt_BR" keeps its own underscore. An empty result means the name is no catalogue's: no
  // language in it, another extension or another prefix.
  EXPECT_EQ(LanguageOfFileName("language/translations/frostlume_de.ts"), "de");
  EXPECT_EQ(LanguageOfFileName("frostlume_pt_BR.ts"), "pt_BR");
  EXPECT_EQ(LanguageOfFileName("frostlume_.ts"), "");
  EXPECT_EQ(LanguageOfFileName("frostlume_de.qm"), "");
  EXPECT_EQ(LanguageOfFileName("other_de.ts"), "");
}

}  // namespace
}  // namespace frostlume
