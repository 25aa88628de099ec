/*
 * Keeps the settings of one INI file in memory between Open and Close. Open splits the file into
 * lines: a map of names and values answers the reads, while the raw lines are held back for the
 * save. A write changes the map, so later reads see it, and is also listed in written_. Close
 * builds the new file from that list and the raw lines, leaving out lines the list replaces. Reads
 * and writes succeed only after an Open that returned true, and Close ends that session whether or
 * not the save works.
 */
#include "settings/desktop/ini_file_store.h"

#include <charconv>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

#include "language/translation.h"
#include "settings/posix/whole_file.h"

namespace frostlume {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kGeneral = "[General]";

std::string_view Trim(std::string_view text) {
  // NUL bytes too: what a crash left of a write, which no editor shows.
  const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\0'; };
  while (!text.empty() && space(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && space(text.back()))
    text.remove_suffix(1);
  return text;
}

std::optional<fs::path> AbsoluteFromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  // An empty value fails here too, as its first character is the terminating NUL.
  if (value == nullptr || value[0] != '/')
    return std::nullopt;
  return fs::path(value);
}

}  // namespace

std::string FolderInTheWay(const fs::path& file) {
  // Climbs from the nearest folder to the first one that exists, which decides the answer. For
  // /a/b/c.ini with a regular file at /a, the look at /a/b finds nothing and the next step names
  // /a. The root is not looked at, and a bare file name has no parent, so both end with an empty
  // result.
  for (fs::path folder = file.parent_path(); !folder.empty() && folder != folder.root_path();
       folder = folder.parent_path()) {
    std::error_code error;
    const fs::file_status status = fs::status(folder, error);
    if (status.type() == fs::file_type::not_found)
      continue;
    // A folder that cannot be examined, for instance for lack of permission, gives no message:
    // nothing is known to stand in the way.
    if (!error && status.type() != fs::file_type::directory)
      //: %1 is a file, %2 a folder on its path that is something else, such as a file.
      return FillIn(Translate("File", "%1 cannot be kept: %2 is not a folder"),
                    {file.string(), folder.string()});
    return {};
  }
  return {};
}

fs::path ConfigHome() {
  if (std::optional<fs::path> config = AbsoluteFromEnvironment("XDG_CONFIG_HOME"))
    return *config;
  if (std::optional<fs::path> home = AbsoluteFromEnvironment("HOME"))
    return *home / ".config";
  return {};
}

fs::path SettingsFilePath() {
  const fs::path config = ConfigHome();
  return config.empty() ? fs::path() : config / "Frostlume" / "Frostlume.ini";
}

IniFileStore::IniFileStore() : file_(SettingsFilePath()) {}

IniFileStore::IniFileStore(fs::path file) : file_(std::move(file)) {}

bool IniFileStore::Open() {
  open_ = false;
  problem_.clear();
  general_.clear();
  general_lines_.clear();
  other_sections_.clear();
  written_.clear();
  if (file_.empty())
    return false;
  const FileRead read = ReadSmallFile(file_, kSettingsFileLimit);
  switch (read.status) {
    // A missing file still opens, as an empty store, so that the first save can create it.
    case FileRead::Status::kAbsent:
      // Said now, not only when the first save fails.
      problem_ = FolderInTheWay(file_);
      break;
    case FileRead::Status::kRead:
    case FileRead::Status::kDiscarding:
      break;
    case FileRead::Status::kTooLarge:
    case FileRead::Status::kNotRegular:
    case FileRead::Status::kFailed:
      // What could not be read may hold the user's own: a save never replaces it.
      //: %1 is the settings file, %2 the cause, such as "it is a folder". Said at start and
      //: again at close, when the settings could not be kept.
      problem_ = FillIn(Translate("File", "%1 is not read, and is left as it is: %2"),
                        {file_.string(), read.cause});
      return false;
  }

  // Lines before any section belong to [General], as QSettings has it.
  bool in_general = true;
  // The views point into read.text, so whatever outlives this function is copied into a string.
  std::string_view rest = read.text;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    const std::string_view raw = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    const std::string_view line = Trim(raw);
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      // The [General] header itself is not stored, since Close writes its own. A second [General]
      // further down is therefore merged into the first on a save.
      in_general = line == kGeneral;
      if (!in_general)
        other_sections_.emplace_back(raw);
      continue;
    }
    if (!in_general) {
      other_sections_.emplace_back(raw);
      continue;
    }
    // Every line is kept for the save, also comments and lines that are no value.
    general_lines_.emplace_back(raw);
    const std::size_t equals = line.find('=');
    if (line.empty() || line.front() == ';' || line.front() == '#' || equals == 0 ||
        equals == std::string_view::npos)
      continue;
    // Only the first equals sign splits, so "A=b=c" gives A the value "b=c".
    general_[std::string(Trim(line.substr(0, equals)))] =
        std::string(Trim(line.substr(equals + 1)));
  }
  open_ = true;
  return true;
}

bool IniFileStore::Exists(std::string_view name) {
  return open_ && general_.find(name) != general_.end();
}

ReadResult IniFileStore::ReadInt32(std::string_view name) {
  const auto found = open_ ? general_.find(name) : general_.end();
  if (found == general_.end())
    return {ReadStatus::kCannotRead, 0};
  std::string_view text = found->second;
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
    text = text.substr(1, text.size() - 2);
  // from_chars takes a minus sign but no plus.
  if (!text.empty() && text.front() == '+')
    text.remove_prefix(1);
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The number must fill the whole text: "12px" stops at the p and 2147483648 is out of range, so
  // both are kWrongType.
  if (text.empty() || error != std::errc() || end != text.data() + text.size())
    return {ReadStatus::kWrongType, 0};
  return {ReadStatus::kOk, value};
}

TextResult IniFileStore::ReadText(std::string_view name) {
  const auto found = open_ ? general_.find(name) : general_.end();
  if (found == general_.end())
    return {};
  std::string_view text = found->second;
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
    text = text.substr(1, text.size() - 2);
  return {ReadStatus::kOk, std::string(text)};
}

bool IniFileStore::WriteInt32(std::string_view name, std::int32_t value) {
  if (!open_)
    return false;
  general_[std::string(name)] = std::to_string(value);
  // A name written again keeps its first place: A=1, B=2, A=3 is saved as A=3, B=2.
  for (auto& [written, number] : written_) {
    if (written == name) {
      number = value;
      return true;
    }
  }
  written_.emplace_back(name, value);
  return true;
}

bool IniFileStore::Close() {
  if (!open_)
    return false;
  open_ = false;
  problem_.clear();
  // Without a write the file is not touched, not even to tidy it.
  if (written_.empty())
    return true;
  std::string text(kGeneral);
  text += '\n';
  for (const auto& [name, value] : written_)
    text += name + "=" + std::to_string(value) + "\n";
  for (const std::string& line : general_lines_) {
    const std::string_view trimmed = Trim(line);
    const std::size_t equals = trimmed.find('=');
    // The same test as in Open, so a comment such as ";A=1" survives a write of A, while every
    // duplicate line of A goes.
    bool ours = false;
    if (equals != std::string_view::npos && equals != 0 && trimmed.front() != ';' &&
        trimmed.front() != '#') {
      const std::string_view name = Trim(trimmed.substr(0, equals));
      for (const auto& entry : written_)
        ours = ours || entry.first == name;
    }
    if (!ours)
      text += line + "\n";
  }
  // These come last, because a [General] line after another section's header would belong to that
  // section.
  for (const std::string& line : other_sections_)
    text += line + "\n";
  written_.clear();

  std::error_code error;
  fs::create_directories(file_.parent_path(), error);
  if (error) {
    problem_ = FolderInTheWay(file_);
    if (problem_.empty())
      //: %1 is a folder, %2 the system's cause.
      problem_ = FillIn(Translate("File", "%1 cannot be made: %2"),
                        {file_.parent_path().string(), error.message()});
    return false;
  }
  // The mode counts only for a new file, less the umask; an existing one keeps its own.
  const FileWrite written = WriteWholeFile(file_, text, 0666);
  if (!written.kept()) {
    //: %1 is a file, %2 the cause, such as "it is read-only".
    problem_ = FillIn(Translate("File", "%1 is not written: %2"), {file_.string(), written.cause});
  }
  return written.kept();
}

}  // namespace frostlume
