// Compiles the Qt Linguist catalogues into a table of C++ constants (language/catalogue.h):
//   embed_translations OUTPUT.cpp frostlume_LANG.ts...
// Only finished translations go in, as Qt's lrelease -nounfinished takes them. A catalogue that
// cannot be read, or holds a text the table cannot stand for (a text with a count whose forms are
// not those of its language's plural rule), fails the build.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "language/plural_rule.h"
#include "tools/embed_translations/ts_file.h"

namespace frostlume {
namespace {

// A C++ string literal of `text`. Every byte outside printable ASCII is an octal escape of three
// digits, which no following character can extend.
std::string Literal(std::string_view text) {
  std::string literal = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      literal += '\\';
      literal += c;
    } else if (byte < 0x20 || byte >= 0x7f) {
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\%03o", byte);
      literal += escape;
    } else {
      literal += c;
    }
  }
  return literal + "\"";
}

// A name for the language's array: "sr" is kCatalogue_sr.
std::string ArrayName(const std::string& language) {
  std::string name = "kCatalogue_";
  for (const char c : language)
    name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

std::string TableSource(const std::map<std::string, TsFile>& catalogues) {
  std::ostringstream out;
  out << "// Made by tools/embed_translations from language/translations/*.ts at build time.\n"
         "#include \"language/catalogue.h\"\n\n"
         "namespace frostlume {\nnamespace {\n\n";
  for (const auto& [language, file] : catalogues) {
    std::vector<const TsMessage*> finished;
    for (const TsMessage& message : file.messages) {
      if (message.state != TsMessage::State::kFinished)
        continue;
      if (!message.comment.empty())
        throw std::runtime_error(language + ": '" + message.source +
                                 "' has a disambiguation, which the table does not keep");
      finished.push_back(&message);
    }
    const auto key = [](const TsMessage* m) { return std::tie(m->context, m->source); };
    std::sort(finished.begin(), finished.end(),
              [&](const TsMessage* a, const TsMessage* b) { return key(a) < key(b); });
    const auto twice = std::adjacent_find(finished.begin(), finished.end(),
                                          [&](auto a, auto b) { return key(a) == key(b); });
    if (twice != finished.end())
      throw std::runtime_error(language + ": '" + (*twice)->source + "' is there twice");
    for (const TsMessage* message : finished) {
      if (!message->numerus)
        continue;
      const int forms = PluralFormCount(language);
      if (forms == 0)
        throw std::runtime_error(language + ": '" + message->source +
                                 "' has a count, and the program knows no plural rule of " +
                                 language + " (language/plural_rule.cpp)");
      if (message->plural_forms.size() != static_cast<std::size_t>(forms))
        throw std::runtime_error(language + ": '" + message->source + "' has " +
                                 std::to_string(message->plural_forms.size()) +
                                 " plural forms where the language has " + std::to_string(forms));
    }
    std::size_t counted = 0;  // the texts with a count so far, which name their forms' arrays
    for (const TsMessage* message : finished) {
      if (!message->numerus)
        continue;
      out << "constexpr std::string_view " << ArrayName(language) << "_forms_" << counted++
          << "[] = {";
      for (const std::string& form : message->plural_forms)
        out << "\n    " << Literal(form) << ",";
      out << "};\n";
    }
    if (counted > 0)
      out << "\n";
    if (finished.empty()) {
      out << "constexpr std::span<const CatalogueText> " << ArrayName(language) << ";\n\n";
      continue;
    }
    out << "constexpr CatalogueText " << ArrayName(language) << "[] = {\n";
    counted = 0;
    for (const TsMessage* message : finished) {
      out << "    {" << Literal(message->context) << ", " << Literal(message->source) << ",\n     "
          << Literal(message->translation);
      if (message->numerus)
        out << ", " << ArrayName(language) << "_forms_" << counted++;
      out << "},\n";
    }
    out << "};\n\n";
  }
  out << "constexpr Catalogue kCatalogues[] = {\n";
  for (const auto& [language, file] : catalogues)
    out << "    {" << Literal(language) << ", " << ArrayName(language) << "},\n";
  out << "};\n\n}  // namespace\n\n"
         "std::span<const Catalogue> CompiledCatalogues() {\n  return kCatalogues;\n}\n\n"
         "}  // namespace frostlume\n";
  return out.str();
}

}  // namespace
}  // namespace frostlume

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: embed_translations OUTPUT.cpp frostlume_LANG.ts...\n");
    return 2;
  }
  try {
    std::map<std::string, frostlume::TsFile> catalogues;
    for (int i = 2; i < argc; ++i) {
      const std::string language = frostlume::LanguageOfFileName(argv[i]);
      if (language.empty())
        throw std::runtime_error(std::string(argv[i]) + ": not named frostlume_LANG.ts");
      catalogues[language] = frostlume::ReadTsFile(argv[i]);
    }
    const std::string source = frostlume::TableSource(catalogues);
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << source;
    if (!out.flush())
      throw std::runtime_error(std::string(argv[1]) + ": cannot be written");
  } catch (const std::exception& error) {
    std::fprintf(stderr, "embed_translations: %s\n", error.what());
    return 1;
  }
  return 0;
}
