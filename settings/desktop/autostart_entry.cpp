#include "settings/desktop/autostart_entry.h"

#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>
#include <system_error>

#include "language/translation.h"
#include "settings/desktop/ini_file_store.h"
#include "settings/posix/whole_file.h"

namespace frostlume {
namespace fs = std::filesystem;

namespace {

constexpr char kEntryFolder[] = "autostart";
constexpr char kEntryName[] = "frostlume.desktop";

// Well-formed UTF-8: no stray continuation bytes, overlong forms, surrogates or code points
// beyond U+10FFFF.
bool IsUtf8(std::string_view text) {
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString decoded = decoder(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
  return !decoder.hasError();
}

bool IsWritableControl(char c) {
  return c == '\n' || c == '\t' || c == '\r';
}

bool IsControl(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7F;
}

// A string value as an entry holds it: backslash, newline, tab and carriage return escaped, and
// % doubled where field codes are expanded (Exec).
std::string EscapeString(std::string_view text, bool field_codes) {
  std::string value;
  for (const char c : text) {
    switch (c) {
      case '\\':
        value += "\\\\";
        break;
      case '\n':
        value += "\\n";
        break;
      case '\t':
        value += "\\t";
        break;
      case '\r':
        value += "\\r";
        break;
      case '%':
        value += field_codes ? "%%" : "%";
        break;
      default:
        value += c;
    }
  }
  return value;
}

}  // namespace

fs::path AutostartEntryPath() {
  const fs::path config = ConfigHome();
  return config.empty() ? fs::path() : config / kEntryFolder / kEntryName;
}

std::optional<std::string> DesktopEntryExec(std::string_view program_path) {
  if (program_path.empty() || program_path.front() != '/' || !IsUtf8(program_path)) {
    return std::nullopt;
  }
  for (const char c : program_path) {
    if (IsControl(c) && !IsWritableControl(c)) {
      return std::nullopt;
    }
  }

  // The command line: one quoted argument, or sh's command and the path as its $0.
  const auto quote = [](std::string_view argument) {
    std::string quoted = "\"";
    for (const char c : argument) {
      if (c == '"' || c == '`' || c == '$' || c == '\\') {
        quoted += '\\';
      }
      quoted += c;
    }
    return quoted + '"';
  };
  std::string command;
  if (program_path.find('%') != std::string_view::npos)
    command = "/bin/sh -c " + quote("exec \"$0\"") + " ";
  command += quote(program_path);
  return EscapeString(command, true);
}

std::optional<std::string> DesktopEntryText(std::string_view program_path) {
  const std::optional<std::string> exec = DesktopEntryExec(program_path);
  if (!exec) {
    return std::nullopt;
  }
  // TryExec: once the program is gone, the session skips the entry instead of failing on it.
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Version=1.4\n"
         "Name=Frostlume\n"
         "Comment=A Christmas ornament for the desktop: snow and the days to Christmas\n"
         "TryExec=" +
         EscapeString(program_path, false) +
         "\n"
         "Exec=" +
         *exec +
         "\n"
         "Terminal=false\n"
         "X-GNOME-Autostart-enabled=true\n";
}

XdgAutostartEntry::XdgAutostartEntry() : file_(AutostartEntryPath()) {}

XdgAutostartEntry::XdgAutostartEntry(fs::path file) : file_(std::move(file)) {}

bool XdgAutostartEntry::CanRead() {
  if (file_.empty()) {
    return false;
  }
  std::error_code error;
  const fs::file_status status = fs::status(file_, error);
  // A missing folder reads as "no entry"; a folder we may not look into does not.
  return !error || status.type() == fs::file_type::not_found;
}

bool XdgAutostartEntry::Exists() {
  if (file_.empty()) {
    return false;
  }
  std::error_code error;
  return fs::exists(fs::status(file_, error));
}

bool XdgAutostartEntry::Write(std::string_view program_path) {
  problem_.clear();
  if (file_.empty()) {
    problem_ = Translate("File",
                         "the autostart entry has no place: neither XDG_CONFIG_HOME nor HOME is a "
                         "full path");
    return false;
  }
  const std::optional<std::string> text = DesktopEntryText(program_path);
  if (!text) {
    //: %1 is the autostart entry's file.
    problem_ = FillIn(Translate("File",
                                "%1 is not written: the program's path cannot stand in an "
                                "entry"),
                      {file_.string()});
    return false;
  }

  std::error_code error;
  fs::create_directories(file_.parent_path(), error);
  if (error) {
    problem_ = FolderInTheWay(file_);
    if (problem_.empty())
      problem_ = FillIn(Translate("File", "%1 cannot be made: %2"),
                        {file_.parent_path().string(), error.message()});
    return false;
  }

  const FileWrite written = WriteWholeFile(file_, *text, 0644);
  if (!written.kept())
    problem_ = FillIn(Translate("File", "%1 is not written: %2"), {file_.string(), written.cause});
  return written.kept();
}

bool XdgAutostartEntry::Remove() {
  if (file_.empty()) {
    return true;
  }
  // A write that was cut short leaves its temporary file, which the next write would clear: a
  // save that removes the entry clears it as well.
  problem_.clear();
  RemoveLeftoverTemporaryFiles(file_);
  std::error_code error;
  fs::remove(file_, error);
  // A path that runs through something other than a folder holds no entry either.
  if (!error || error == std::errc::not_a_directory)
    return true;
  //: %1 is the autostart entry's file, %2 the system's cause.
  problem_ = FillIn(Translate("File", "%1 is not removed: %2"), {file_.string(), error.message()});
  return false;
}

}  // namespace frostlume
