// The launcher (the desktop entry) and the AppStream metadata in every language of the
// catalogues. Their templates mark the texts to translate: a desktop entry's key written
// `_Key=Text`, an XML element written `<_name>Text</_name>`; a line `#: note` or `<!--: note -->`
// is the translators' note, which tools/update-translations.sh hands to lupdate with the texts
// (the catalogues' Launcher context). An XML element's text is known by its words, the spaces
// and line breaks between them read as one space, as AppStream reads a paragraph.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "tools/embed_translations/ts_file.h"

namespace frostlume {

// The finished translations of the Launcher context: by language ("de"), then by English text.
using LauncherTranslations = std::map<std::string, std::map<std::string, std::string>>;

// The catalogues' Launcher texts, each catalogue under its language.
LauncherTranslations LauncherTranslationsOf(const std::map<std::string, TsFile>& catalogues);

enum class TemplateKind { kDesktopEntry, kMetainfo };

// The texts the template marks, in its order, as the catalogues hold them. Throws
// std::runtime_error on a mark it cannot read.
std::vector<std::string> MarkedTexts(TemplateKind kind, std::string_view text);

// The template without its marks and notes, each marked text followed by its translations in
// the languages' order: `Key[de]=...` lines, or copies of the element with `xml:lang`. A language
// without a finished translation of a text has no line for it, and the English stands. Throws
// std::runtime_error on a mark it cannot read and on a translation the file cannot hold.
std::string TranslateTemplate(TemplateKind kind, std::string_view text,
                              const LauncherTranslations& translations);

}  // namespace frostlume
