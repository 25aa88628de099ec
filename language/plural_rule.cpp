#include "language/plural_rule.h"

namespace frostlume {
namespace {

// The plural rules for whole numbers (CLDR's operands i = n, v = 0). The categories CLDR keeps
// for numbers written with an exponent (Spanish and French "many" for a million and its
// multiples, in compact notation) are not among a catalogue's forms, and such a count takes
// "other" there, as Qt's translator gives it.
enum class Rule {
  kUnknown,
  kOneOther,     // en, de, es: one for 1; other
  kOneUpToOne,   // fr: one for 0 and 1; other
  kOneFewMany,   // ru, uk: one for 1, 21, 31 but not 11; few for 2-4, 22-24 but not 12-14;
                 // many for the rest
  kOneFewOther,  // sr: as ru and uk by their figures, the third form called other
};

Rule RuleOf(std::string_view language) {
  const std::string_view primary = language.substr(0, language.find_first_of("-_@."));
  if (primary == "en" || primary == "de" || primary == "es")
    return Rule::kOneOther;
  if (primary == "fr")
    return Rule::kOneUpToOne;
  if (primary == "ru" || primary == "uk")
    return Rule::kOneFewMany;
  if (primary == "sr")
    return Rule::kOneFewOther;
  return Rule::kUnknown;
}

}  // namespace

int PluralFormCount(std::string_view language) {
  switch (RuleOf(language)) {
    case Rule::kOneOther:
    case Rule::kOneUpToOne:
      return 2;
    case Rule::kOneFewMany:
    case Rule::kOneFewOther:
      return 3;
    case Rule::kUnknown:
      break;
  }
  return 0;
}

int PluralForm(std::string_view language, std::int64_t n) {
  // The magnitude as unsigned, which holds that of the most negative count too.
  const std::uint64_t i = n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
  switch (RuleOf(language)) {
    case Rule::kOneOther:
      return i == 1 ? 0 : 1;
    case Rule::kOneUpToOne:
      return i <= 1 ? 0 : 1;
    case Rule::kOneFewMany:
    case Rule::kOneFewOther: {
      const std::uint64_t last = i % 10;
      const std::uint64_t last_two = i % 100;
      if (last == 1 && last_two != 11)
        return 0;
      if (last >= 2 && last <= 4 && (last_two < 12 || last_two > 14))
        return 1;
      return 2;
    }
    case Rule::kUnknown:
      break;
  }
  return 0;
}

}  // namespace frostlume
