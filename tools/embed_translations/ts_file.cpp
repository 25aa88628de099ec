/*
 * Reads Qt Linguist catalogues with a small XML scanner that knows just the parts of the format it
 * needs. ReadTsFile loads the bytes and ParseTsFile walks them once from front to back, taking
 * tags apart with ReadTag and resolving references with DecodeXmlText. Finished and unfinished
 * messages alike go into the TsFile with their state, so the choice between them is the caller's.
 * Malformed input ends in an exception from Refuse, to which ReadTsFile adds the path.
 * LanguageOfFileName works on the file's name alone.
 */
#include "tools/embed_translations/ts_file.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace frostlume {
namespace {

// Being noreturn, it lets StateOf end in a call to it without a return value.
[[noreturn]] void Refuse(const std::string& why) {
  throw std::runtime_error(why);
}

// Appends the UTF-8 bytes of a code point.
void AppendUtf8(std::string& out, unsigned long code) {
  // Zero, the surrogates 0xd800 to 0xdfff and values above 0x10ffff have no place in XML text, so
  // they are refused before encoding.
  if (code == 0 || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
    Refuse("a character reference to no character");
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xc0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3f));
  } else if (code < 0x10000) {
    // Three bytes carry 4, 6 and 6 bits: 0x20ac becomes e2 82 ac.
    out += static_cast<char>(0xe0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (code & 0x3f));
  } else {
    out += static_cast<char>(0xf0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3f));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (code & 0x3f));
  }
}

}  // namespace

// Works in a single pass and does not look at its own output again, so "&amp;lt;" gives "&lt;" and
// not "<".
std::string DecodeXmlText(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '&') {
      out += text[i];
      continue;
    }
    const std::size_t end = text.find(';', i);
    if (end == std::string_view::npos)
      Refuse("an '&' that starts no reference");
    const std::string_view name = text.substr(i + 1, end - i - 1);
    if (name == "amp") {
      out += '&';
    } else if (name == "lt") {
      out += '<';
    } else if (name == "gt") {
      out += '>';
    } else if (name == "quot") {
      out += '"';
    } else if (name == "apos") {
      out += '\'';
    } else if (name.size() > 1 && name[0] == '#') {
      const bool hex = name[1] == 'x';
      // "#x41" leaves the digits "41" read in base 16, and "#65" leaves "65" read in base 10; both
      // give 'A'.
      const std::string digits(name.substr(hex ? 2 : 1));
      std::size_t used = 0;
      unsigned long code = 0;
      try {
        code = std::stoul(digits, &used, hex ? 16 : 10);
      } catch (const std::exception&) {
        // stoul throws when it finds no number or one too large. Zero characters used then fails
        // the length check below, as "12z" does with 2 used of 3.
        used = 0;
      }
      if (digits.empty() || used != digits.size())
        Refuse("a bad character reference &" + std::string(name) + ";");
      AppendUtf8(out, code);
    } else {
      Refuse("an unknown entity &" + std::string(name) + ";");
    }
    // Stops on the ';', which the loop's own increment steps over.
    i = end;
  }
  return out;
}

namespace {

// One tag taken apart, with attribute values already decoded. For <message numerus="yes"> the name
// is "message" and the single attribute is numerus with the value yes.
struct Tag {
  std::string name;
  bool closing = false;
  bool empty = false;  // <name/>
  std::vector<std::pair<std::string, std::string>> attributes;

  // A missing attribute and an empty one both give an empty string; StateOf relies on this to take
  // a translation without a type as finished.
  std::string Attribute(std::string_view wanted) const {
    for (const auto& [key, value] : attributes) {
      if (key == wanted)
        return value;
    }
    return {};
  }
};

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The tag that starts at text[at] == '<'; `at` moves past it.
Tag ReadTag(std::string_view text, std::size_t& at) {
  const std::size_t end = text.find('>', at);
  if (end == std::string_view::npos)
    Refuse("a tag that does not end");
  std::string_view inside = text.substr(at + 1, end - at - 1);
  at = end + 1;
  Tag tag;
  if (!inside.empty() && inside.front() == '/') {
    tag.closing = true;
    inside.remove_prefix(1);
  }
  // The slash is cut off before the name and attributes are read, so that it ends up in neither:
  // <name/> has the name "name".
  if (!inside.empty() && inside.back() == '/') {
    tag.empty = true;
    inside.remove_suffix(1);
  }
  std::size_t i = 0;
  while (i < inside.size() && !IsSpace(inside[i]))
    ++i;
  tag.name = std::string(inside.substr(0, i));
  while (true) {
    while (i < inside.size() && IsSpace(inside[i]))
      ++i;
    if (i == inside.size())
      break;
    const std::size_t equals = inside.find('=', i);
    if (equals == std::string_view::npos || equals + 1 >= inside.size())
      Refuse("an attribute without a value in <" + tag.name + ">");
    std::string key(inside.substr(i, equals - i));
    while (!key.empty() && IsSpace(key.back()))
      key.pop_back();
    std::size_t open = equals + 1;
    while (open < inside.size() && IsSpace(inside[open]))
      ++open;
    // With nothing after the '=' but spaces, quote becomes '\0', which leads to the same refusal
    // as an unquoted value.
    const char quote = open < inside.size() ? inside[open] : '\0';
    const std::size_t close =
        quote == '"' || quote == '\'' ? inside.find(quote, open + 1) : std::string_view::npos;
    if (close == std::string_view::npos)
      Refuse("an attribute value without quotes in <" + tag.name + ">");
    tag.attributes.emplace_back(key, DecodeXmlText(inside.substr(open + 1, close - open - 1)));
    i = close + 1;
  }
  return tag;
}

// Maps the type attribute of a <translation> to a state. An unknown type is refused rather than
// guessed, since the state decides whether a text is used.
TsMessage::State StateOf(const std::string& type) {
  if (type.empty())
    return TsMessage::State::kFinished;
  if (type == "unfinished")
    return TsMessage::State::kUnfinished;
  if (type == "vanished")
    return TsMessage::State::kVanished;
  if (type == "obsolete")
    return TsMessage::State::kObsolete;
  Refuse("a translation of an unknown type '" + type + "'");
}

}  // namespace

// Keeps a stack of open elements and a pointer to the string that takes the current text. An
// opening tag sets the pointer, text is appended through it and the closing tag clears it. A
// message is built up in one local variable and stored when its element closes.
TsFile ParseTsFile(std::string_view text) {
  TsFile file;
  std::vector<std::string> open;  // the elements around the cursor, outermost first
  std::string context;
  TsMessage message;
  std::string* collecting = nullptr;  // the text of <name>, <source>, <comment>, <translation>
  bool seen_ts = false;
  std::size_t at = 0;
  while (at < text.size()) {
    if (text[at] != '<') {
      // find gives npos when no tag follows, and min turns that into the end of the text.
      const std::size_t next = std::min(text.find('<', at), text.size());
      const std::string_view data = text.substr(at, next - at);
      // Between these elements just white space may stand. Text in elements the parser does not
      // know is passed over without complaint.
      const bool structure = open.empty() || open.back() == "TS" || open.back() == "context" ||
                             open.back() == "message" ||
                             (open.back() == "translation" && message.numerus);
      // Appended, not assigned, because a comment inside a text splits it into several runs.
      if (collecting != nullptr) {
        *collecting += DecodeXmlText(data);
      } else if (structure && data.find_first_not_of(" \t\r\n") != std::string_view::npos) {
        Refuse("text outside the elements that hold text: '" + std::string(data) + "'");
      }
      at = next;
      continue;
    }
    // Tested before the "<!" case, which would match too and would stop at the first '>' inside
    // the comment.
    if (text.substr(at, 4) == "<!--") {
      const std::size_t end = text.find("-->", at);
      if (end == std::string_view::npos)
        Refuse("a comment that does not end");
      at = end + 3;
      continue;
    }
    if (text.substr(at, 2) == "<?" || text.substr(at, 2) == "<!") {
      const std::size_t end = text.find('>', at);
      if (end == std::string_view::npos)
        Refuse("a declaration that does not end");
      at = end + 1;
      continue;
    }
    const Tag tag = ReadTag(text, at);
    if (tag.closing) {
      if (open.empty() || open.back() != tag.name)
        Refuse("</" + tag.name + "> closes an element that is not open");
      open.pop_back();
      collecting = nullptr;
      if (tag.name == "message") {
        // The context's name is copied when the message closes, so <name> has to come before the
        // messages it applies to.
        message.context = context;
        // A text with a count also gets its first form as its plain translation.
        if (message.numerus && !message.plural_forms.empty())
          message.translation = message.plural_forms.front();
        file.messages.push_back(std::move(message));
        // Starts the next message afresh, so that no forms, comment or state carry over from this
        // one.
        message = {};
      } else if (tag.name == "context") {
        context.clear();
      }
      continue;
    }
    const std::string parent = open.empty() ? "" : open.back();
    if (collecting != nullptr)
      Refuse("<" + tag.name + "> inside a text (a byte, or a plural form of a plural form)");
    if (tag.name == "TS") {
      seen_ts = true;
      file.language = tag.Attribute("language");
    } else if (tag.name == "name" && parent == "context") {
      collecting = &context;
    } else if (tag.name == "source" && parent == "message") {
      collecting = &message.source;
    } else if (tag.name == "comment" && parent == "message") {
      collecting = &message.comment;
    } else if (tag.name == "message") {
      // Has to be known before <translation> opens, as it decides whether that element holds text
      // itself or a list of forms.
      message.numerus = tag.Attribute("numerus") == "yes";
    } else if (tag.name == "translation" && parent == "message") {
      // A text with a count holds its forms, each in a <numerusform>.
      collecting = message.numerus ? nullptr : &message.translation;
      message.state = StateOf(tag.Attribute("type"));
      if (tag.Attribute("numerus") == "yes")
        Refuse("a plural translation in a <translation>, where lupdate never writes one");
    } else if (tag.name == "numerusform" && parent == "translation" && message.numerus) {
      if (!tag.Attribute("variants").empty())
        Refuse("a plural form with length variants, which the program's catalogues do not use");
      // The form is added before its text is read, so an empty <numerusform/> still counts as one.
      // The pointer into the vector stays valid because no further form can be added until this
      // one closes.
      message.plural_forms.emplace_back();
      collecting = &message.plural_forms.back();
    } else if (tag.name == "numerusform" || tag.name == "byte") {
      Refuse("<" + tag.name + "> where the program's catalogues do not use it");
    }
    // An empty element has no closing tag to follow, so it must neither go on the stack nor leave
    // text being collected.
    if (tag.empty) {
      collecting = nullptr;
    } else {
      open.push_back(tag.name);
    }
  }
  if (!seen_ts)
    Refuse("no <TS> element");
  if (!open.empty())
    Refuse("<" + open.back() + "> is not closed");
  return file;
}

TsFile ReadTsFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in)
    throw std::runtime_error(path.string() + ": cannot be read");
  std::ostringstream text;
  // An empty file leaves an empty string here, which ParseTsFile refuses for want of a <TS>
  // element.
  text << in.rdbuf();
  try {
    return ParseTsFile(text.str());
  } catch (const std::runtime_error& error) {
    // ParseTsFile knows nothing of the file, so the path is put in front of its message here.
    throw std::runtime_error(path.string() + ": " + error.what());
  }
}

// Gives "sr" for "frostlume_sr.ts". An empty result means the name does not fit, which includes
// "frostlume_.ts", whose stem is no longer than the prefix.
std::string LanguageOfFileName(const std::filesystem::path& path) {
  const std::string stem = path.stem().string();
  constexpr std::string_view kPrefix = "frostlume_";
  if (path.extension() != ".ts" || stem.size() <= kPrefix.size() || !stem.starts_with(kPrefix))
    return {};
  return stem.substr(kPrefix.size());
}

}  // namespace frostlume
