// The XDG autostart entry that desktop sessions run at login:
// $XDG_CONFIG_HOME/autostart/frostlume.desktop, XDG_CONFIG_HOME defaulting to $HOME/.config.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "settings/autostart.h"

namespace frostlume {

class XdgAutostartEntry final : public AutostartEntry {
 public:
  // The entry's place as the environment gives it now (AutostartEntryPath).
  XdgAutostartEntry();
  // The entry at `file`; an empty path means there is no place for one.
  explicit XdgAutostartEntry(std::filesystem::path file);

  bool CanRead() override;
  bool Exists() override;
  // Writes a temporary file beside the entry and renames it over the entry, creating the
  // autostart folder when needed, so the entry is always whole: the old one or the new one.
  bool Write(std::string_view program_path) override;
  bool Remove() override;
  std::string Problem() const override { return problem_; }

  const std::filesystem::path& file() const { return file_; }

 private:
  std::filesystem::path file_;
  std::string problem_;
};

// $XDG_CONFIG_HOME/autostart/frostlume.desktop, or $HOME/.config/autostart/frostlume.desktop
// when XDG_CONFIG_HOME is unset, empty or not an absolute path; empty when HOME gives no
// absolute path either.
std::filesystem::path AutostartEntryPath();

// The Exec value that starts `program_path` with no arguments. The path is put in double quotes
// with ", `, $ and \ escaped by a backslash; then, because the file's string values have escapes
// of their own that are undone first, every backslash is doubled, and newline, tab and carriage
// return become \n, \t and \r; % becomes %%, as field codes are expanded after that. A path with
// a % is started through /bin/sh, which gets it as its $0, because GLib looks for the program an
// Exec line names before it expands %% and finds none. No value when the path is not absolute,
// is not UTF-8 or holds another control character: such a path cannot be written into an entry.
std::optional<std::string> DesktopEntryExec(std::string_view program_path);

// The whole entry for `program_path`; no value when DesktopEntryExec gives none.
std::optional<std::string> DesktopEntryText(std::string_view program_path);

}  // namespace frostlume
