// The user's language on Windows: the catalogues compiled into the program as a table
// (language/catalogue.h), chosen for the user's display languages.
#pragma once

#include <string>
#include <vector>

namespace frostlume {

// The user's display languages as Windows orders them, most preferred first ("de-DE").
std::vector<std::string> UserLanguages();

// Installs the engine's translator for the catalogue chosen for the user's languages
// (ChooseLanguage) and returns its language; English, and empty, when there is none for them.
std::string InstallUserLanguage();

}  // namespace frostlume
