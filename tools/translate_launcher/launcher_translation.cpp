/*
 * Makes a finished desktop entry or AppStream file from a template, replacing each marked text
 * with the plain English followed by its translations. LauncherTranslationsOf first reduces the
 * catalogues to a map from language to English text to translation; TranslateTemplate then walks
 * the template and looks each marked text up there. MarkedTexts goes through the same readers,
 * ReadMarkedKey and NextMarkedElement, so what it lists is spelled exactly like the lookup key.
 * The readers hand out views into the text they are given, which must outlive them.
 */
#include "tools/translate_launcher/launcher_translation.h"

#include <cctype>
#include <stdexcept>

namespace frostlume {
namespace {

constexpr std::string_view kContext = "Launcher";

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The lines of `text`, each with its line break.
std::vector<std::string_view> Lines(std::string_view text) {
  // "a\nb" gives "a\n" and "b": a last line without a break stays without one, so joining the
  // lines restores the text.
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::size_t length = end == std::string_view::npos ? text.size() : end + 1;
    lines.push_back(text.substr(0, length));
    text.remove_prefix(length);
  }
  return lines;
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsSpace(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back()))
    text.remove_suffix(1);
  return text;
}

// A translators' note, which the made file leaves out.
bool IsNote(TemplateKind kind, std::string_view line) {
  // A desktop note has to start in the first column; a metainfo note may be indented but must open
  // and close on one line.
  if (kind == TemplateKind::kDesktopEntry)
    return line.starts_with("#:");
  const std::string_view trimmed = Trimmed(line);
  return trimmed.starts_with("<!--:") && trimmed.ends_with("-->");
}

// ---- The desktop entry

struct MarkedKey {
  std::string_view key;    // "Name"
  std::string_view value;  // the English text, as the file holds it
};

// `_Key=Value` (the line without its line break), or nothing.
bool ReadMarkedKey(std::string_view line, MarkedKey& marked) {
  if (!line.starts_with('_'))
    return false;
  const std::size_t equals = line.find('=');
  // "_=x" has no key, so it counts as an ordinary line and is copied as it stands.
  if (equals == std::string_view::npos || equals == 1)
    return false;
  marked.key = Trimmed(line.substr(1, equals - 1));
  // "_Name[de]=x" throws here, because a marked key that already names a language would get a
  // second one appended.
  for (const char c : marked.key) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-')
      throw std::runtime_error("'" + std::string(line) + "': not a key the entry can translate");
  }
  // Spaces after '=' stay in the value and so are part of the text looked up.
  marked.value = line.substr(equals + 1);
  while (!marked.value.empty() && marked.value.back() == '\r')
    marked.value.remove_suffix(1);
  return true;
}

// Refuses what a desktop entry's value cannot hold: a line break or another control character
// (the entry writes them as \n, \t), and for a list (the English ends with ';') a list that does
// not end with ';' or has an empty entry, which desktop-file-validate refuses.
void CheckDesktopValue(const std::string& language, const MarkedKey& marked,
                       const std::string& translation) {
  const auto refuse = [&](const std::string& why) {
    throw std::runtime_error(language + ": the translation of '" + std::string(marked.value) +
                             "' (" + std::string(marked.key) + ") " + why);
  };
  for (const char c : translation) {
    // Without the cast, the bytes of UTF-8 letters would be negative where char is signed, and
    // would be refused as control characters.
    if (static_cast<unsigned char>(c) < 0x20)
      refuse("holds a line break or a control character, which a launcher's line cannot");
  }
  if (!marked.value.ends_with(';'))
    return;
  if (!translation.ends_with(';'))
    refuse("is a list of words that does not end with ';'");
  // Refuses "a;;b;" and also a lone ";", which passes the check on the ending.
  if (translation.starts_with(';') || translation.find(";;") != std::string::npos)
    refuse("is a list of words with an empty one");
}

std::string TranslateDesktopEntry(std::string_view text, const LauncherTranslations& translations) {
  std::string out;
  for (const std::string_view line : Lines(text)) {
    if (IsNote(TemplateKind::kDesktopEntry, line))
      continue;
    MarkedKey marked;
    if (!ReadMarkedKey(Trimmed(line), marked)) {
      out += line;
      continue;
    }
    // The line break is written here, since Trimmed took it off and the template's last line may
    // have had none; the translations must start on a new line.
    out.append(marked.key).append("=").append(marked.value).append("\n");
    for (const auto& [language, texts] : translations) {
      const auto found = texts.find(std::string(marked.value));
      if (found == texts.end())
        continue;
      CheckDesktopValue(language, marked, found->second);
      out.append(marked.key).append("[").append(language).append("]=");
      out.append(found->second).append("\n");
    }
  }
  return out;
}

// ---- The AppStream metadata

struct MarkedElement {
  std::size_t begin = 0;  // of `<_name>`
  std::size_t end = 0;    // past `</_name>`
  std::string name;       // "name", "summary", "p"
  std::string_view inner;
  std::string_view indent;  // the spaces before `<_name>` on its line
  std::string source;       // the text as the catalogues hold it
};

// The words of an element's text, the spaces and line breaks between them one space.
std::string Collapsed(std::string_view text) {
  std::string out;
  bool space = false;
  // A space is written only once another word follows it: "a\n   b" gives "a b".
  for (const char c : Trimmed(text)) {
    if (IsSpace(c)) {
      space = true;
      continue;
    }
    if (space)
      out += ' ';
    space = false;
    out += c;
  }
  return out;
}

// The next marked element at or after `from`; false when there is none.
bool NextMarkedElement(std::string_view text, std::size_t from, MarkedElement& element) {
  const std::size_t begin = text.find("<_", from);
  if (begin == std::string_view::npos)
    return false;
  std::size_t at = begin + 2;
  while (at < text.size() && std::islower(static_cast<unsigned char>(text[at])))
    ++at;
  element.name = std::string(text.substr(begin + 2, at - begin - 2));
  // The name ends at the first character that is not a lowercase letter, and that must be '>': <_p
  // id="x"> stops at the space and is refused.
  if (element.name.empty() || at == text.size() || text[at] != '>')
    throw std::runtime_error("a marked element that is not <_name> without attributes: '" +
                             std::string(text.substr(begin, 40)) + "'");
  const std::string closing = "</_" + element.name + ">";
  const std::size_t inner = at + 1;
  const std::size_t close = text.find(closing, inner);
  if (close == std::string_view::npos)
    throw std::runtime_error("<_" + element.name + "> is not closed by " + closing);
  element.begin = begin;
  element.end = close + closing.size();
  element.inner = text.substr(inner, close - inner);
  if (element.inner.find('<') != std::string_view::npos)
    throw std::runtime_error("<_" + element.name + "> holds markup, which a catalogue's text " +
                             "does not: '" + std::string(Trimmed(element.inner)) + "'");
  // The translations go on lines of their own, indented as the English: after a tag on the same
  // line, at the line's start.
  const std::size_t line_break = begin == 0 ? std::string_view::npos : text.rfind('\n', begin - 1);
  const std::size_t line_begin = line_break == std::string_view::npos ? 0 : line_break + 1;
  element.indent = text.substr(line_begin, begin - line_begin);
  // For "    <_p>" the indent is four spaces; for "<li><_p>" the stretch before the mark holds a
  // tag, so it is dropped rather than repeated before each translation.
  if (!Trimmed(element.indent).empty())
    element.indent = {};
  // References are resolved before the spaces are collapsed, so a space or line break written as a
  // character reference counts as spacing too.
  element.source = Collapsed(DecodeXmlText(element.inner));
  return true;
}

// Quotes stay as they are: the result goes between tags, not into an attribute.
std::string XmlEscaped(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c == '&') {
      out += "&amp;";
    } else if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      out += "&gt;";
    } else {
      out += c;
    }
  }
  return out;
}

std::string WithoutNotes(TemplateKind kind, std::string_view text) {
  std::string out;
  for (const std::string_view line : Lines(text)) {
    if (!IsNote(kind, line))
      out += line;
  }
  return out;
}

std::string TranslateMetainfo(std::string_view text, const LauncherTranslations& translations) {
  // The notes go first, so that a "<_" inside one is not taken for a mark. The copy needs a name,
  // as the element's inner and indent point into it during the loop.
  const std::string kept = WithoutNotes(TemplateKind::kMetainfo, text);
  std::string out;
  std::size_t at = 0;
  MarkedElement element;
  while (NextMarkedElement(kept, at, element)) {
    out.append(kept, at, element.begin - at);
    // The English goes out as the template wrote it, with its references and line breaks; only the
    // lookup uses the collapsed source.
    out.append("<").append(element.name).append(">").append(element.inner);
    out.append("</").append(element.name).append(">");
    for (const auto& [language, texts] : translations) {
      const auto found = texts.find(element.source);
      if (found == texts.end())
        continue;
      // The line break comes before each translation, not after it, so whatever followed the
      // English element follows the last translation.
      out.append("\n").append(element.indent).append("<").append(element.name);
      out.append(" xml:lang=\"").append(language).append("\">");
      out.append(XmlEscaped(Collapsed(found->second)));
      out.append("</").append(element.name).append(">");
    }
    at = element.end;
  }
  out.append(kept, at);
  return out;
}

}  // namespace

LauncherTranslations LauncherTranslationsOf(const std::map<std::string, TsFile>& catalogues) {
  LauncherTranslations translations;
  for (const auto& [language, file] : catalogues) {
    std::map<std::string, std::string>& texts = translations[language];
    for (const TsMessage& message : file.messages) {
      // A message that fails any of these tests leaves no entry, and the missing entry is what
      // makes the English stand. If a source occurs twice, the later message wins.
      if (message.context == kContext && message.state == TsMessage::State::kFinished &&
          !message.numerus && !message.translation.empty())
        texts[message.source] = message.translation;
    }
  }
  return translations;
}

std::vector<std::string> MarkedTexts(TemplateKind kind, std::string_view text) {
  std::vector<std::string> texts;
  if (kind == TemplateKind::kDesktopEntry) {
    // Notes need no filter here: they start with '#', so ReadMarkedKey passes over them.
    for (const std::string_view line : Lines(text)) {
      MarkedKey marked;
      if (ReadMarkedKey(Trimmed(line), marked))
        texts.emplace_back(marked.value);
    }
    return texts;
  }
  const std::string kept = WithoutNotes(kind, text);
  MarkedElement element;
  for (std::size_t at = 0; NextMarkedElement(kept, at, element); at = element.end)
    texts.push_back(element.source);
  return texts;
}

std::string TranslateTemplate(TemplateKind kind, std::string_view text,
                              const LauncherTranslations& translations) {
  return kind == TemplateKind::kDesktopEntry ? TranslateDesktopEntry(text, translations)
                                             : TranslateMetainfo(text, translations);
}

}  // namespace frostlume
