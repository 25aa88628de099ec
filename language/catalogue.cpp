/*
 * Finds a compiled catalogue by its language and searches it by binary search for a text's
 * translation, the count choosing the plural form. A miss comes back as null or nullopt, so the
 * caller picks the fallback.
 */
#include "language/catalogue.h"

#include <algorithm>
#include <tuple>

#include "language/plural_rule.h"

namespace frostlume {

std::vector<std::string> CompiledLanguages() {
  std::vector<std::string> languages;
  for (const Catalogue& catalogue : CompiledCatalogues())
    languages.emplace_back(catalogue.language);
  return languages;
}

// The match is exact: "de" does not find "de_AT".
const Catalogue* FindCatalogue(std::string_view language) {
  for (const Catalogue& catalogue : CompiledCatalogues()) {
    if (catalogue.language == language)
      return &catalogue;
  }
  return nullptr;
}

// The count only selects a form; a %n in the text is returned unfilled.
std::optional<std::string> FindTranslation(const Catalogue& catalogue, std::string_view context,
                                           std::string_view source,
                                           std::optional<std::int64_t> count) {
  const auto key = [](const CatalogueText& text) { return std::tie(text.context, text.source); };
  const CatalogueText wanted{context, source, {}};
  // Needs the texts sorted by context, then source; in another order, existing entries could be
  // missed.
  const auto found = std::lower_bound(
      catalogue.texts.begin(), catalogue.texts.end(), wanted,
      [&](const CatalogueText& a, const CatalogueText& b) { return key(a) < key(b); });
  // lower_bound stops at the first key not less than the wanted one, which may be a different
  // text.
  if (found == catalogue.texts.end() || key(*found) != key(wanted))
    return std::nullopt;
  if (count && !found->plural_forms.empty()) {
    // The build checked that the catalogue has a form for each of its language's.
    const auto form = static_cast<std::size_t>(PluralForm(catalogue.language, *count));
    // A form out of range falls through to the plain translation.
    if (form < found->plural_forms.size())
      return std::string(found->plural_forms[form]);
  }
  return std::string(found->translation);
}

Translator CatalogueTranslator(const Catalogue& catalogue) {
  // Holds a reference, so the catalogue must outlive the translator.
  return [&catalogue](std::string_view context, std::string_view source,
                      std::optional<std::int64_t> count) {
    return FindTranslation(catalogue, context, source, count);
  };
}

}  // namespace frostlume
