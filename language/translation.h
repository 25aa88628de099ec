// The user's language for every text the ornament shows: the menu's captions, the About window
// and the messages. The desktop's start chooses a catalogue from the user's locale and installs
// a translator for it; without one, and for a text its catalogue lacks, a text is English as
// written where it is used.
//
// Each text is written where it is used as Translate("Context", "Text"), both literals: Qt's
// lupdate finds them there and keeps the catalogues in language/translations/ up to date
// (CONTRIBUTING.md, "Adding a language"). A comment "//: ..." right before the call is the
// translators' note.
#pragma once

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace frostlume {

// A catalogue's text for `source` in `context`, in UTF-8; none when it has none.
using Translator =
    std::function<std::optional<std::string>(std::string_view context, std::string_view source)>;

// The translator every later Translate asks; an empty one goes back to English.
void InstallTranslator(Translator translator);

// `source` in the user's language.
std::string Translate(std::string_view context, std::string_view source);

// `text` with "%1" .. "%9" replaced by the values, the first for "%1": a translation puts them
// where its language wants them. The values are inserted as they are, never read for
// placeholders themselves; a placeholder without a value stays as it is written.
std::string FillIn(std::string_view text, std::initializer_list<std::string_view> values);

// The shipped catalogue ("de", "sr") for the first of the user's languages that has one. The
// languages come most preferred first, as BCP 47 tags or locale names ("de-DE", "sr_RS@latin",
// "pt-Latn-BR", "de_AT.UTF-8"); each is tried whole, then without its last part, down to the
// language alone. English ends the search, since the texts are written in it; so does running
// out of languages. Empty: English.
std::string ChooseLanguage(const std::vector<std::string>& preferred,
                           const std::vector<std::string>& shipped);

}  // namespace frostlume
