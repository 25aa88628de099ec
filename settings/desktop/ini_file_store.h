// The settings in an INI file: $XDG_CONFIG_HOME/Frostlume/Frostlume.ini (XDG_CONFIG_HOME
// defaulting to ~/.config), one "Name=integer" line per value in its [General] section, the
// format Qt's QSettings reads and writes. Plain C++ and POSIX.
//
// Whatever stands in the file's place cannot hang or harm the program (settings/whole_file.h):
// a named pipe, socket or device, a file that may not be read and a file past kSettingsFileLimit
// are neither read nor replaced, and a link to /dev/null throws the settings away. A save keeps
// whatever of the file is not the program's own: comments, other values, other sections.
#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "settings/settings_store.h"

namespace frostlume {

// A settings file is a few hundred bytes; one far larger is not a settings file.
inline constexpr std::size_t kSettingsFileLimit = 1 << 20;

class IniFileStore final : public SettingsStore {
 public:
  // The user's settings file (SettingsFilePath).
  IniFileStore();
  // The settings file at `file`.
  explicit IniFileStore(std::filesystem::path file);

  // Reads the file. False, with a problem to tell, when something is there that cannot be read
  // as settings (a named pipe, a socket, a device, a file that may not be read, a file too large
  // to be settings): what is there is then left as it is.
  bool Open() override;
  std::string Problem() const override { return problem_; }
  bool Exists(std::string_view name) override;
  // A value counts as a 32-bit integer when the file holds it as decimal digits with an
  // optional sign, within -2147483648 .. 2147483647, optionally in double quotes.
  ReadResult ReadInt32(std::string_view name) override;
  bool WriteInt32(std::string_view name, std::int32_t value) override;
  // The text after "Name=", without surrounding double quotes.
  TextResult ReadText(std::string_view name) override;
  // Writes the file when the session wrote values: [General] with the values written, then the
  // file's other [General] lines (other values, comments) and its other sections as they were.
  bool Close() override;

  const std::filesystem::path& file() const { return file_; }

 private:
  std::filesystem::path file_;
  bool open_ = false;
  std::string problem_;
  std::map<std::string, std::string, std::less<>> general_;  // the last line of each name wins
  std::vector<std::string> general_lines_;   // the lines of [General] as read, in file order
  std::vector<std::string> other_sections_;  // every line from the first other section on
  std::vector<std::pair<std::string, std::int32_t>> written_;  // in the order written
};

// $XDG_CONFIG_HOME, or $HOME/.config when XDG_CONFIG_HOME is unset, empty or not an absolute
// path (the base-directory rules ignore a relative one); empty when HOME is not absolute either.
std::filesystem::path ConfigHome();

// "FILE cannot be kept: FOLDER is not a folder" when something other than a folder stands where
// one of file's folders must be; empty otherwise.
std::string FolderInTheWay(const std::filesystem::path& file);

// ConfigHome()/Frostlume/Frostlume.ini; empty when there is no config home.
std::filesystem::path SettingsFilePath();

}  // namespace frostlume
