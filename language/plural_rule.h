// Which form of a text with a count a language takes for that count: the plural rules of the
// Unicode CLDR for whole numbers, in the order Qt Linguist lists a language's forms in a
// catalogue (<numerusform>, first to last).
#pragma once

#include <cstdint>
#include <string_view>

namespace frostlume {

// How many forms a text with a count has in `language` ("de", "sr", "pt_BR", "sr-Latn"; its
// primary subtag decides); 0 for a language whose rule the program does not know.
int PluralFormCount(std::string_view language);

// The form `language` takes for the whole number n, from 0 to PluralFormCount - 1; 0 for a
// language whose rule the program does not know. A negative n takes the form of its magnitude.
int PluralForm(std::string_view language, std::int64_t n);

}  // namespace frostlume
