// A Qt Linguist catalogue (.ts) as the build and the tests read it: its language and its messages.
// Only what lupdate writes for this program is read (texts, texts with a count and their plural
// forms); anything else is refused with a reason, so that a catalogue the table would misread
// fails the build.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace frostlume {

struct TsMessage {
  // How far the translation is: lupdate marks a new text unfinished, and a text the program no
  // longer has vanished (or obsolete, for one a translator had finished).
  enum class State { kFinished, kUnfinished, kVanished, kObsolete };

  std::string context;
  std::string source;
  std::string comment;      // a disambiguation, which the program's texts do not use
  std::string translation;  // for a text with a count, its first form
  State state = State::kFinished;
  // A text with a count (numerus="yes"): its forms, in the order of the language's plural forms.
  bool numerus = false;
  std::vector<std::string> plural_forms;
};

struct TsFile {
  std::string language;  // the TS element's attribute: "de_DE", "sr"
  std::vector<TsMessage> messages;
};

// Parses a catalogue's text; throws std::runtime_error naming what it cannot read.
TsFile ParseTsFile(std::string_view text);
// Reads and parses the file at `path`.
TsFile ReadTsFile(const std::filesystem::path& path);

// XML character data with its references resolved (the five named entities and character
// references); throws std::runtime_error on a reference it cannot resolve.
std::string DecodeXmlText(std::string_view text);

// The language a catalogue's file name gives it: "frostlume_de.ts" is "de", as Qt's translator
// looks for it; empty for a name not of that form.
std::string LanguageOfFileName(const std::filesystem::path& path);

}  // namespace frostlume
