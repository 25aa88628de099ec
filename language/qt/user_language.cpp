#include "language/qt/user_language.h"

#include <QDir>
#include <QLocale>
#include <cstdint>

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
  InstallTranslator([this](std::string_view context, std::string_view source,
                           std::optional<std::int64_t> count) -> std::optional<std::string> {
    // Qt looks the texts up by NUL-terminated keys, and the form for a count by an int
    // (-1 for a text without one). Its plural rule for a count depends only on the count's
    // last two digits and whether it is 0 or 1, which the int keeps.
    int n = -1;
    if (count) {
      const std::uint64_t magnitude =
          *count < 0 ? 0 - static_cast<std::uint64_t>(*count) : static_cast<std::uint64_t>(*count);
      n = magnitude <= 1'000'000 ? static_cast<int>(magnitude)
                                 : static_cast<int>(magnitude % 100 + 100);
    }
    const QString text = translator_.translate(std::string(context).c_str(),
                                               std::string(source).c_str(), nullptr, n);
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
