// The user's language for every text the ornament shows: the menu's captions, the About window
// and the messages. The desktop's start chooses a catalogue from the user's locale and installs
// a translator for it; without one, and for a text its catalogue lacks, a text is English as
// written where it is used.
//
// Each text is written where it is used as Translate("Context", "Text"), both literals: Qt's
// lupdate finds them there and keeps the catalogues in language/translations/ up to date
// (CONTRIBUTING.md, "Adding a language"). A comment "//: ..." right before the call is the
// translators' note.
//
// A text with a count is written as Translate("Context", "%n days to go", nullptr, n): the
// catalogue holds one form of it for each of its language's plural forms (language/plural_rule.h)
// and the one for n is taken, with "%n" standing for n. The third argument is where lupdate looks
// for a disambiguation, which the program's texts do not use. The text as written is the English
// plural, which English says for every count but 1: where a count of 1 is shown, it is a text of
// its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace frostlume {

// A catalogue's text for `source` in `context`, in UTF-8; none when it has none. For a text with
// a count, the form its language takes for `count`, with "%n" still in it; `count` is none for a
// text without one.
using Translator = std::function<std::optional<std::string>(
    std::string_view context, std::string_view source, std::optional<std::int64_t> count)>;

// The translator every later Translate asks; an empty one goes back to English.
void InstallTranslator(Translator translator);

// `source` in the user's language.
std::string Translate(std::string_view context, std::string_view source);
// `source`, a text with a count, in the user's language: the form for n, each "%n" in it replaced
// by n in decimal.
std::string Translate(std::string_view context, std::string_view source, std::nullptr_t,
                      std::int64_t n);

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
