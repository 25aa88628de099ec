#include "settings/desktop/autostart_entry.h"

#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>
#include <system_error>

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

  // The command line: one quoted argument.
  std::string quoted = "\"";
  for (const char c : program_path) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') {
      quoted += '\\';
    }
    quoted += c;
  }
  quoted += '"';

  // The string value that reads back as that command line.
  std::string value;
  for (const char c : quoted) {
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
        value += "%%";
        break;
      default:
        value += c;
    }
  }
  return value;
}

std::optional<std::string> DesktopEntryText(std::string_view program_path) {
  const std::optional<std::string> exec = DesktopEntryExec(program_path);
  if (!exec) {
    return std::nullopt;
  }
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Version=1.5\n"
         "Name=Frostlume\n"
         "Comment=A Christmas ornament for the desktop: snow and the days to Christmas\n"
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
  const std::optional<std::string> text = DesktopEntryText(program_path);
  if (!text || file_.empty()) {
    return false;
  }

  std::error_code error;
  fs::create_directories(file_.parent_path(), error);
  if (error) {
    return false;
  }

  return WriteWholeFile(file_, *text, 0644).kept();
}

bool XdgAutostartEntry::Remove() {
  if (file_.empty()) {
    return true;
  }
  std::error_code error;
  fs::remove(file_, error);
  // A path that runs through something other than a folder holds no entry either.
  return !error || error == std::errc::not_a_directory;
}

}  // namespace frostlume
