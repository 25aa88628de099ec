#include "settings/qsettings_store.h"

#include <QFile>
#include <QHash>
#include <QSettings>
#include <QVariant>
#include <utility>

namespace frostlume {
namespace {

constexpr char kOrganisation[] = "Frostlume";
constexpr char kApplication[] = "Frostlume";

QString Key(std::string_view name) {
  return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

// The "Name=value" lines of the file's [General] section, where QSettings keeps keys that are in
// no group. Our names and decimal values need none of QSettings' escapes.
QHash<QString, QString> GeneralSection(const QString& file_path) {
  QHash<QString, QString> values;
  QFile file(file_path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
    return values;
  }
  bool in_general = false;
  while (!file.atEnd()) {
    const QString line = QString::fromUtf8(file.readLine()).trimmed();
    if (line.startsWith(u'[')) {
      in_general = line == QStringLiteral("[General]");
      continue;
    }
    const qsizetype equals = line.indexOf(u'=');
    if (in_general && equals > 0) {
      values.insert(line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
    }
  }
  return values;
}

}  // namespace

QSettingsStore::QSettingsStore()
    : file_path_(QSettings(QSettings::IniFormat, QSettings::UserScope, kOrganisation, kApplication)
                     .fileName()) {}

QSettingsStore::QSettingsStore(QString file_path) : file_path_(std::move(file_path)) {}

QSettingsStore::~QSettingsStore() = default;

bool QSettingsStore::Open() {
  written_.clear();
  settings_ = std::make_unique<QSettings>(file_path_, QSettings::IniFormat);
  // A file that is there but cannot be read. A malformed file (FormatError) still gives the
  // values QSettings could parse, and the next save replaces it.
  if (settings_->status() == QSettings::AccessError) {
    settings_.reset();
    return false;
  }
  return true;
}

bool QSettingsStore::Exists(std::string_view name) {
  return settings_ && settings_->contains(Key(name));
}

ReadResult QSettingsStore::ReadInt32(std::string_view name) {
  if (!settings_) {
    return {ReadStatus::kCannotRead, 0};
  }
  const QVariant value = settings_->value(Key(name));
  if (!value.isValid()) {
    return {ReadStatus::kCannotRead, 0};
  }
  // Values written in this session, and "@Variant(...)" lines, come back typed; everything else
  // in an INI file is text (or a list, for text with commas).
  if (value.typeId() == QMetaType::Int) {
    return {ReadStatus::kOk, value.toInt()};
  }
  if (value.typeId() == QMetaType::QString) {
    bool ok = false;
    const int number = value.toString().toInt(&ok, 10);
    if (ok) {
      return {ReadStatus::kOk, number};
    }
  }
  return {ReadStatus::kWrongType, 0};
}

bool QSettingsStore::WriteInt32(std::string_view name, std::int32_t value) {
  if (!settings_) {
    return false;
  }
  settings_->setValue(Key(name), static_cast<int>(value));
  written_[Key(name)] = value;
  return true;
}

bool QSettingsStore::Close() {
  if (!settings_) {
    return false;
  }
  settings_->sync();
  bool kept = settings_->status() != QSettings::AccessError;
  settings_.reset();
  // Once QSettings has met a malformed file its status stays FormatError and a failed write
  // goes unreported, so the file itself says whether the values arrived.
  if (kept && !written_.empty()) {
    const QHash<QString, QString> on_disk = GeneralSection(file_path_);
    for (const auto& [key, value] : written_) {
      if (on_disk.value(key) != QString::number(value)) {
        kept = false;
      }
    }
  }
  written_.clear();
  return kept;
}

}  // namespace frostlume
