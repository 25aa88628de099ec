// The catalogues as a table compiled into the program, for a desktop whose toolkit has no
// translation files of its own (Windows). tools/embed_translations makes the table at build time
// from the same Qt Linguist sources (language/translations/frostlume_LANG.ts) that Qt's lrelease
// compiles for the Linux desktop, so both desktops speak from one catalogue.
#pragma once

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
  std::string_view translation;  // UTF-8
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

// The catalogue's text for `source` in `context`; none when it has none.
std::optional<std::string> FindTranslation(const Catalogue& catalogue, std::string_view context,
                                           std::string_view source);
// A translator from a compiled-in catalogue, which lives as long as the program.
Translator CatalogueTranslator(const Catalogue& catalogue);

}  // namespace frostlume
