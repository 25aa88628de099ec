// The catalogues as a table compiled into the program, for a desktop whose toolkit has no
// translation files of its own (Windows). tools/embed_translations makes the table at build time
// from the same Qt Linguist sources (language/translations/frostlume_LANG.ts) that Qt's lrelease
// compiles for the Linux desktop, so both desktops speak from one catalogue.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "language/translation.h"

namespace frostlume {

struct CatalogueText {
  std::string_view context;
  std::string_view source;       // English, as written in the program
  std::string_view translation;  // UTF-8; for a text with a count, its first form
  // A text with a count: one form for each of the language's plural forms, in the order of
  // PluralForm (language/plural_rule.h), each with its "%n". Empty for a text without a count.
  std::span<const std::string_view> plural_forms = {};
};

struct Catalogue {
  std::string_view language;             // as the file names it: "de", "sr"
  std::span<const CatalogueText> texts;  // ordered by context, then source; finished ones only
};

// Every catalogue compiled in, ordered by language. Defined in the generated source.
std::span<const Catalogue> CompiledCatalogues();

// The languages of the compiled-in catalogues.
std::vector<std::string> CompiledLanguages();
// The compiled-in catalogue of `language`; null when there is none.
const Catalogue* FindCatalogue(std::string_view language);

// The catalogue's text for `source` in `context`; none when it has none. For a text with a count,
// the form the catalogue's language takes for `count` (the first form when none is given).
std::optional<std::string> FindTranslation(const Catalogue& catalogue, std::string_view context,
                                           std::string_view source,
                                           std::optional<std::int64_t> count = std::nullopt);
// A translator from a compiled-in catalogue, which lives as long as the program.
Translator CatalogueTranslator(const Catalogue& catalogue);

}  // namespace frostlume
