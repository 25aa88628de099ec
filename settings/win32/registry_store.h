// The settings in the registry: eight REG_DWORD values under HKEY_CURRENT_USER\Software\Frostlume,
// and the autostart entry, the value "Frostlume" under the current user's Run key.
#pragma once

#include <windows.h>

#include <string>

#include "settings/autostart.h"
#include "settings/settings_store.h"

namespace frostlume {

inline constexpr const wchar_t* kSettingsKey = L"Software\\Frostlume";
inline constexpr const wchar_t* kRunKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
inline constexpr const wchar_t* kRunValue = L"Frostlume";

class RegistryStore final : public SettingsStore {
 public:
  // The key `subkey` of `root`: the user's settings unless a test names its own.
  explicit RegistryStore(HKEY root = HKEY_CURRENT_USER, std::wstring subkey = kSettingsKey);
  ~RegistryStore() override;
  RegistryStore(const RegistryStore&) = delete;
  RegistryStore& operator=(const RegistryStore&) = delete;

  // Opens the key for reading and writing, creating it when it is missing.
  bool Open() override;
  std::string Problem() const override { return problem_; }
  bool Exists(std::string_view name) override;
  // Only a REG_DWORD of four bytes is a 32-bit integer; any other type is a wrong one.
  ReadResult ReadInt32(std::string_view name) override;
  bool WriteInt32(std::string_view name, std::int32_t value) override;
  // A REG_SZ's text, or a REG_DWORD's number written out.
  TextResult ReadText(std::string_view name) override;
  // The registry keeps each write at once; closing the key cannot lose one.
  bool Close() override;

 private:
  HKEY root_;
  std::wstring subkey_;
  HKEY key_ = nullptr;
  std::string problem_;
};

// "Start when I start Windows": the value's presence is the setting. Its data is the program's
// full path in double quotes, so that a path with spaces (C:\Program Files\...) starts the
// program and nothing else.
class RunKeyEntry final : public AutostartEntry {
 public:
  explicit RunKeyEntry(HKEY root = HKEY_CURRENT_USER, std::wstring subkey = kRunKey,
                       std::wstring value = kRunValue);

  bool CanRead() override;
  bool Exists() override;
  bool Write(std::string_view program_path) override;
  bool Remove() override;

 private:
  HKEY root_;
  std::wstring subkey_;
  std::wstring value_;
};

}  // namespace frostlume
