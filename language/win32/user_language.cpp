/*
 * Reads the user's display languages from Windows, matches them with the compiled-in catalogues
 * and installs the translator for the one chosen, or none.
 */
#include "language/win32/user_language.h"

#include <windows.h>

#include <string_view>

#include "language/catalogue.h"
#include "win32/system_text.h"

namespace frostlume {

std::vector<std::string> UserLanguages() {
  std::vector<std::string> languages;
  ULONG count = 0;
  ULONG size = 0;
  // The first call, without a buffer, only asks for the length in characters, which sizes the
  // buffer for the second.
  if (GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, nullptr, &size) && size > 0) {
    std::wstring list(size, L'\0');
    if (GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, list.data(), &size)) {
      // Names one after another, each ended by a NUL, and the list by another.
      for (std::size_t at = 0; at < list.size() && list[at] != L'\0';) {
        // For "de-DE" followed by "en-US", the first NUL is at 5, so the next name starts at 6.
        const std::size_t end = list.find(L'\0', at);
        languages.push_back(Narrow(std::wstring_view(list).substr(at, end - at)));
        at = end + 1;
      }
    }
  }
  // If the list could not be read or was empty, the single default interface language stands in
  // for it.
  if (languages.empty()) {
    wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
    if (LCIDToLocaleName(MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT), name,
                         LOCALE_NAME_MAX_LENGTH, 0) > 0) {
      languages.push_back(Narrow(name));
    }
  }
  return languages;
}

std::string InstallUserLanguage() {
  const std::string chosen = ChooseLanguage(UserLanguages(), CompiledLanguages());
  const Catalogue* catalogue = FindCatalogue(chosen);
  // An empty Translator is installed when no catalogue fits, so that an earlier one does not stay
  // in use.
  InstallTranslator(catalogue != nullptr ? CatalogueTranslator(*catalogue) : Translator());
  return catalogue != nullptr ? chosen : std::string();
}

}  // namespace frostlume
