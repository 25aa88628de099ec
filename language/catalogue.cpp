/*
 * Finds texts in the compiled-in tables: FindCatalogue picks a table by its exact language name,
 * and the translator made from it sends each request to a binary search that relies on the table's
 * order by context, then source.
 */
#include "language/catalogue.h"

#include <algorithm>
#include <tuple>

namespace frostlume {

std::vector<std::string> CompiledLanguages() {
  std::vector<std::string> languages;
  for (const Catalogue& catalogue : CompiledCatalogues())
    languages.emplace_back(catalogue.language);
  return languages;
}

const Catalogue* FindCatalogue(std::string_view language) {
  for (const Catalogue& catalogue : CompiledCatalogues()) {
    if (catalogue.language == language)
      return &catalogue;
  }
  return nullptr;
}

std::optional<std::string> FindTranslation(const Catalogue& catalogue, std::string_view context,
                                           std::string_view source) {
  const auto key = [](const CatalogueText& text) { return std::tie(text.context, text.source); };
  const CatalogueText wanted{context, source, {}};
  const auto found = std::lower_bound(
      catalogue.texts.begin(), catalogue.texts.end(), wanted,
      [&](const CatalogueText& a, const CatalogueText& b) { return key(a) < key(b); });
  // The search stops at the first entry not below the wanted key, which may be a neighbour or the
  // end, so both are ruled out here.
  if (found == catalogue.texts.end() || key(*found) != key(wanted))
    return std::nullopt;
  return std::string(found->translation);
}

Translator CatalogueTranslator(const Catalogue& catalogue) {
  // Captured by reference: the catalogue must outlive the translator.
  return [&catalogue](std::string_view context, std::string_view source) {
    return FindTranslation(catalogue, context, source);
  };
}

}  // namespace frostlume
