// The user's language on the Linux desktop: Qt's translator over the catalogues that lrelease
// compiled from language/translations/ and the build put into the program as Qt resources
// (:/translations/frostlume_LANG.qm).
#pragma once

#include <QTranslator>
#include <string>
#include <vector>

namespace frostlume {

// The languages whose catalogues the program carries: "de", "sr", ...
std::vector<std::string> ShippedLanguages();

// The user's languages as Qt reads them from the locale, most preferred first:
// QLocale::system().uiLanguages(), which follows LANGUAGE, then LC_ALL, LC_MESSAGES and LANG.
std::vector<std::string> UserLanguages();

// While it lives, the engine's texts are in the language of the catalogue chosen for the user's
// languages (ChooseLanguage); English when there is none for them. Made once, at the start.
class UserLanguage {
 public:
  UserLanguage();
  ~UserLanguage();
  UserLanguage(const UserLanguage&) = delete;
  UserLanguage& operator=(const UserLanguage&) = delete;

  // The catalogue's language, empty for English.
  const std::string& language() const { return language_; }

 private:
  QTranslator translator_;
  std::string language_;
};

}  // namespace frostlume
