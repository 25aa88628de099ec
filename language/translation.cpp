/*
 * Turns the engine's English texts into the user's language through one process-wide translator,
 * and picks the catalogue that translator should use. A desktop's start passes the result of
 * ChooseLanguage to its own loader and installs a translator; later Translate calls ask it and
 * fall back to the source text when it gives none. Placeholders are filled after the lookup, so
 * they work the same in a translation and in English.
 */
#include "language/translation.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace frostlume {
namespace {

// Built on first use, so a Translate call during static initialisation finds an empty translator
// and gives English.
Translator& InstalledTranslator() {
  static Translator translator;
  return translator;
}

// A tag in one spelling: lower case, parts joined by '-', without a locale name's encoding
// (".UTF-8") or modifier ("@latin").
std::string NormalTag(std::string_view tag) {
  // Cuts at the first '.' or '@': "sr_RS@latin" becomes "sr-rs" and "de_AT.UTF-8" becomes "de-at".
  tag = tag.substr(0, tag.find_first_of(".@"));
  std::string normal;
  for (char c : tag)
    normal += c == '_' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return normal;
}

}  // namespace

void InstallTranslator(Translator translator) {
  InstalledTranslator() = std::move(translator);
}

std::string Translate(std::string_view context, std::string_view source) {
  if (const Translator& translator = InstalledTranslator()) {
    if (std::optional<std::string> translation = translator(context, source, std::nullopt))
      return std::move(*translation);
  }
  return std::string(source);
}

std::string Translate(std::string_view context, std::string_view source, std::nullptr_t,
                      std::int64_t n) {
  std::string form(source);
  if (const Translator& translator = InstalledTranslator()) {
    if (std::optional<std::string> translation = translator(context, source, n))
      form = std::move(*translation);
  }
  const std::string number = std::to_string(n);
  std::string filled;
  for (std::size_t i = 0; i < form.size(); ++i) {
    if (form[i] == '%' && i + 1 < form.size() && form[i + 1] == 'n') {
      filled += number;
      ++i;
    } else {
      filled += form[i];
    }
  }
  return filled;
}

std::string FillIn(std::string_view text, std::initializer_list<std::string_view> values) {
  std::string filled;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
      const auto index = static_cast<std::size_t>(text[i + 1] - '1');
      // Too few values leave the '%' to be copied below and the digit on the next turn. In "&%1%"
      // with "10" the last '%' has nothing after it, so the result is "&10%".
      if (index < values.size()) {
        filled += values.begin()[index];
        ++i;
        continue;
      }
    }
    filled += text[i];
  }
  return filled;
}

std::string ChooseLanguage(const std::vector<std::string>& preferred,
                           const std::vector<std::string>& shipped) {
  for (const std::string& language : preferred) {
    std::string tag = NormalTag(language);
    // A view into tag, so it must be read before the loop below shortens tag.
    const std::string_view primary = std::string_view(tag).substr(0, tag.find('-'));
    if (primary == "en")
      return {};
    // "C" and "POSIX" name no language; "*" and "" neither.
    if (primary.size() < 2 || tag == "posix")
      continue;
    while (!tag.empty()) {
      const auto match = std::find_if(shipped.begin(), shipped.end(), [&](const std::string& name) {
        return NormalTag(name) == tag;
      });
      // Returns the shipped spelling, not the normalised one, since the Qt desktop builds the
      // catalogue's file name from it.
      if (match != shipped.end())
        return *match;
      // "pt-latn-br" is tried next as "pt-latn", then "pt"; with no '-' left the tag empties and
      // ends the loop.
      const std::size_t last = tag.rfind('-');
      tag.resize(last == std::string::npos ? 0 : last);
    }
  }
  return {};
}

}  // namespace frostlume
