/*
 * Keeps 32-bit settings as registry values and an autostart command as one string value. The store
 * works through a single key handle: Open fills it, the reads and writes use it, and Close gives
 * it back, so they are valid only between a successful Open and its Close. The autostart class
 * holds no handle; each of its calls opens the key with just the right it needs and closes it
 * again. Names and paths are widened for the wide-character API.
 */
#include "settings/win32/registry_store.h"

#include "language/translation.h"
#include "win32/system_text.h"

namespace frostlume {

RegistryStore::RegistryStore(HKEY root, std::wstring subkey)
    : root_(root), subkey_(std::move(subkey)) {}

// Closes a key that a session left open; Close and a failed Open leave key_ null, so a handle is
// not closed twice.
RegistryStore::~RegistryStore() {
  if (key_ != nullptr)
    RegCloseKey(key_);
}

bool RegistryStore::Open() {
  problem_.clear();
  // Asks for both rights at once, so a key the user may read but not change fails here and not at
  // the first write.
  const LSTATUS status = RegCreateKeyExW(root_, subkey_.c_str(), 0, nullptr, 0,
                                         KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &key_, nullptr);
  if (status == ERROR_SUCCESS)
    return true;
  key_ = nullptr;
  //: %1 is the key's path under HKEY_CURRENT_USER, %2 the system's cause.
  problem_ =
      FillIn(Translate("Registry", "The settings key HKEY_CURRENT_USER\\%1 cannot be opened: %2"),
             {Narrow(subkey_), SystemErrorText(static_cast<DWORD>(status))});
  return false;
}

// Asks for neither type nor data, so a value of any type exists; judging the type is left to the
// reads.
bool RegistryStore::Exists(std::string_view name) {
  return RegQueryValueExW(key_, Widen(name).c_str(), nullptr, nullptr, nullptr, nullptr) ==
         ERROR_SUCCESS;
}

ReadResult RegistryStore::ReadInt32(std::string_view name) {
  DWORD type = 0;
  DWORD size = 0;
  const std::wstring value_name = Widen(name);
  // Without a buffer the call reports only type and size, so a REG_QWORD, for instance, with its 8
  // bytes ends as kWrongType before the four-byte buffer is used.
  if (RegQueryValueExW(key_, value_name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS) {
    return {ReadStatus::kCannotRead, 0};
  }
  if (type != REG_DWORD || size != sizeof(DWORD))
    return {ReadStatus::kWrongType, 0};
  DWORD data = 0;
  if (RegQueryValueExW(key_, value_name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&data),
                       &size) != ERROR_SUCCESS ||
      type != REG_DWORD || size != sizeof(DWORD)) {
    return {ReadStatus::kCannotRead, 0};  // changed under our feet
  }
  // Undoes the cast in WriteInt32: -1 is stored as 0xFFFFFFFF and comes back as -1.
  return {ReadStatus::kOk, static_cast<std::int32_t>(data)};
}

TextResult RegistryStore::ReadText(std::string_view name) {
  DWORD type = 0;
  DWORD size = 0;
  const std::wstring value_name = Widen(name);
  if (RegQueryValueExW(key_, value_name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
    return {};
  if (type == REG_DWORD) {
    const ReadResult number = ReadInt32(name);
    return {number.status, std::to_string(number.value)};
  }
  // A place's text is a few characters; anything long is no place.
  if ((type != REG_SZ && type != REG_EXPAND_SZ) || size > 256 * sizeof(wchar_t))
    return {ReadStatus::kWrongType, {}};
  // Registry strings may lack their final null, hence one extra zeroed character: "52.52" with its
  // null is 12 bytes, giving 6 + 1 characters.
  std::wstring text(size / sizeof(wchar_t) + 1, L'\0');
  DWORD read_size = static_cast<DWORD>(text.size() * sizeof(wchar_t));
  if (RegQueryValueExW(key_, value_name.c_str(), nullptr, &type,
                       reinterpret_cast<BYTE*>(text.data()), &read_size) != ERROR_SUCCESS ||
      (type != REG_SZ && type != REG_EXPAND_SZ)) {
    return {};
  }
  // Cuts at the first null; the bound ends the scan even if the data filled the buffer.
  text.resize(wcsnlen(text.c_str(), text.size()));
  return {ReadStatus::kOk, Narrow(text)};
}

bool RegistryStore::WriteInt32(std::string_view name, std::int32_t value) {
  const auto data = static_cast<DWORD>(value);
  return RegSetValueExW(key_, Widen(name).c_str(), 0, REG_DWORD,
                        reinterpret_cast<const BYTE*>(&data), sizeof data) == ERROR_SUCCESS;
}

bool RegistryStore::Close() {
  const bool closed = RegCloseKey(key_) == ERROR_SUCCESS;
  key_ = nullptr;
  return closed;
}

RunKeyEntry::RunKeyEntry(HKEY root, std::wstring subkey, std::wstring value)
    : root_(root), subkey_(std::move(subkey)), value_(std::move(value)) {}

bool RunKeyEntry::CanRead() {
  HKEY key = nullptr;
  const LSTATUS status = RegOpenKeyExW(root_, subkey_.c_str(), 0, KEY_QUERY_VALUE, &key);
  if (status == ERROR_SUCCESS)
    RegCloseKey(key);
  // A Run key that does not exist yet holds no entry; that is an answer too.
  return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
}

// A key that cannot be opened also reads as no entry; CanRead tells the two apart.
bool RunKeyEntry::Exists() {
  HKEY key = nullptr;
  if (RegOpenKeyExW(root_, subkey_.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
    return false;
  const bool exists =
      RegQueryValueExW(key, value_.c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
  RegCloseKey(key);
  return exists;
}

bool RunKeyEntry::Write(std::string_view program_path) {
  HKEY key = nullptr;
  if (RegCreateKeyExW(root_, subkey_.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                      nullptr) != ERROR_SUCCESS) {
    return false;
  }
  const std::wstring command = L"\"" + Widen(program_path) + L"\"";
  // The size is in bytes and counts the final null: a quoted command of 10 characters is stored as
  // 22 bytes.
  const bool written =
      RegSetValueExW(key, value_.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(command.c_str()),
                     static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
  RegCloseKey(key);
  return written;
}

// A missing key or value counts as removed, so removing twice succeeds.
bool RunKeyEntry::Remove() {
  HKEY key = nullptr;
  const LSTATUS opened = RegOpenKeyExW(root_, subkey_.c_str(), 0, KEY_SET_VALUE, &key);
  if (opened == ERROR_FILE_NOT_FOUND)
    return true;
  if (opened != ERROR_SUCCESS)
    return false;
  const LSTATUS deleted = RegDeleteValueW(key, value_.c_str());
  RegCloseKey(key);
  return deleted == ERROR_SUCCESS || deleted == ERROR_FILE_NOT_FOUND;
}

}  // namespace frostlume
