// The settings in an INI file through QSettings: on Linux $XDG_CONFIG_HOME/Frostlume/Frostlume.ini
// (XDG_CONFIG_HOME defaulting to ~/.config), one "Name=integer" line per value in [General].
#pragma once

#include <QString>
#include <map>
#include <memory>

#include "settings/settings_store.h"

class QSettings;

namespace frostlume {

class QSettingsStore final : public SettingsStore {
 public:
  // The user's settings file: QSettings' INI format in the user scope, organisation and
  // application "Frostlume". QSettings fixes that location when a process first asks for a
  // scope, so XDG_CONFIG_HOME must be set before.
  QSettingsStore();
  // The settings file at `file_path`.
  explicit QSettingsStore(QString file_path);
  ~QSettingsStore() override;

  bool Open() override;
  bool Exists(std::string_view name) override;
  // A value counts as a 32-bit integer when the file holds it as decimal digits with an
  // optional sign, within -2147483648 .. 2147483647 (or as QSettings' own int variant).
  ReadResult ReadInt32(std::string_view name) override;
  bool WriteInt32(std::string_view name, std::int32_t value) override;
  // Writes the file (a temporary file renamed over the old one) and reads it back: true only
  // when the file now holds every value written in the session.
  bool Close() override;

  const QString& file_path() const { return file_path_; }

 private:
  QString file_path_;
  std::unique_ptr<QSettings> settings_;      // open between Open and Close
  std::map<QString, std::int32_t> written_;  // what this session wrote, for the read-back
};

}  // namespace frostlume
