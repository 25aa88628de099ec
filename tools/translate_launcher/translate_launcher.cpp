// Makes the launcher or the AppStream metadata from its template, in every language of the
// catalogues (tools/translate_launcher/launcher_translation.h):
//   translate_launcher desktop|metainfo TEMPLATE OUTPUT frostlume_LANG.ts...
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>

#include "tools/embed_translations/ts_file.h"
#include "tools/translate_launcher/launcher_translation.h"

// Exits with 2 on wrong usage, 1 when reading, translating or writing fails, and 0 once the output
// is written.
int main(int argc, char** argv) {
  using namespace frostlume;
  const std::string kind = argc > 1 ? argv[1] : "";
  // Catalogues may be left out: with none, the output is the template in English without its
  // marks.
  if (argc < 4 || (kind != "desktop" && kind != "metainfo")) {
    std::fprintf(
        stderr,
        "usage: translate_launcher desktop|metainfo TEMPLATE OUTPUT frostlume_LANG.ts...\n");
    return 2;
  }
  try {
    std::map<std::string, TsFile> catalogues;
    for (int i = 4; i < argc; ++i) {
      // The language comes from the file's name, not from the language attribute inside it; of two
      // catalogues for one language the later replaces the earlier.
      const std::string language = LanguageOfFileName(argv[i]);
      if (language.empty())
        throw std::runtime_error(std::string(argv[i]) + ": not named frostlume_LANG.ts");
      catalogues[language] = ReadTsFile(argv[i]);
    }
    std::ifstream in(argv[2], std::ios::binary);
    if (!in)
      throw std::runtime_error(std::string(argv[2]) + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    std::string made;
    try {
      made = TranslateTemplate(
          kind == "desktop" ? TemplateKind::kDesktopEntry : TemplateKind::kMetainfo, text.str(),
          LauncherTranslationsOf(catalogues));
    } catch (const std::runtime_error& error) {
      throw std::runtime_error(std::string(argv[2]) + ": " + error.what());
    }
    // Opened only after the translation has succeeded, so a template or catalogue that is refused
    // leaves an existing output untouched.
    std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
    out << made;
    // The flush brings out errors in buffered writes; a failed open is reported here as well.
    if (!out.flush())
      throw std::runtime_error(std::string(argv[3]) + ": cannot be written");
  } catch (const std::exception& error) {
    std::fprintf(stderr, "translate_launcher: %s\n", error.what());
    return 1;
  }
  return 0;
}
