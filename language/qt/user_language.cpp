/*
 * Chooses one of the translation files in the program's Qt resources and makes it the engine's
 * translator for as long as the UserLanguage object lives.
 */
#include "language/qt/user_language.h"

#include <QDir>
#include <QLocale>

#include "language/translation.h"

namespace frostlume {
namespace {

const QString kFolder = QStringLiteral(":/translations");
const QString kPrefix = QStringLiteral("frostlume_");
const QString kSuffix = QStringLiteral(".qm");

}  // namespace

std::vector<std::string> ShippedLanguages() {
  std::vector<std::string> languages;
  for (const QString& name : QDir(kFolder).entryList({kPrefix + u'*' + kSuffix}, QDir::Files)) {
    // "frostlume_de.qm" has 15 characters; less 10 for the prefix and 3 for the suffix, the 2 of
    // "de" are left.
    languages.push_back(
        name.mid(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size()).toStdString());
  }
  return languages;
}

std::vector<std::string> UserLanguages() {
  std::vector<std::string> languages;
  for (const QString& language : QLocale::system().uiLanguages())
    languages.push_back(language.toStdString());
  return languages;
}

UserLanguage::UserLanguage() {
  const std::string chosen = ChooseLanguage(UserLanguages(), ShippedLanguages());
  if (chosen.empty() ||
      !translator_.load(kPrefix + QString::fromStdString(chosen) + kSuffix, kFolder)) {
    return;
  }
  language_ = chosen;
  // The installed function reads translator_ through this, so the object must stay where it is and
  // withdraw the function before it goes.
  InstallTranslator(
      [this](std::string_view context, std::string_view source) -> std::optional<std::string> {
        // Qt looks the texts up by NUL-terminated keys.
        const QString text =
            translator_.translate(std::string(context).c_str(), std::string(source).c_str());
        // A null string means the catalogue lacks the text, and the caller then falls back to
        // English.
        if (text.isNull())
          return std::nullopt;
        return text.toStdString();
      });
}

UserLanguage::~UserLanguage() {
  // language_ is set only when a translator was installed, so otherwise there is nothing to
  // withdraw.
  if (!language_.empty())
    InstallTranslator({});
}

}  // namespace frostlume
