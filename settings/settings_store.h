// Where the settings live between runs: named 32-bit integers that a session opens, reads or
// writes, and closes. The desktop keeps them in an INI file (settings/desktop/ini_file_store.h);
// the settings' unit tests keep them in memory.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace frostlume {

enum class ReadStatus {
  kOk,
  kCannotRead,  // the value exists, but reading it failed
  kWrongType,   // the value exists, but it is not a 32-bit integer
};

struct ReadResult {
  ReadStatus status = ReadStatus::kCannotRead;
  std::int32_t value = 0;  // meaningful with kOk only
};

struct TextResult {
  ReadStatus status = ReadStatus::kCannotRead;
  std::string text;  // meaningful with kOk only
};

// One session is Open, then any number of Exists / ReadInt32 / WriteInt32, then Close. Close is
// called only after an Open that succeeded.
class SettingsStore {
 public:
  virtual ~SettingsStore() = default;

  // Opens the settings for reading and writing, creating them when they do not exist yet. False
  // when they cannot be opened: loading then counts every value as absent, and saving counts
  // every value as not written.
  virtual bool Open() = 0;

  // What the last Open or Close found wrong with the place that keeps the settings, for the
  // user: one line that names the place and the cause. Empty when there was nothing to say
  // (settings that simply do not exist yet are no problem).
  virtual std::string Problem() const { return {}; }

  virtual bool Exists(std::string_view name) = 0;

  // The value under `name`, with kCannotRead or kWrongType when it is there but unusable.
  virtual ReadResult ReadInt32(std::string_view name) = 0;

  // Stores `value` under `name`, replacing what was there. A store may hold the write back until
  // Close, so a true here does not yet mean the value is kept.
  virtual bool WriteInt32(std::string_view name, std::int32_t value) = 0;

  // The value under `name` as the text it holds ("52.52"), for the values a user writes by hand
  // and the program never saves; kWrongType when it is there but holds no text. A store that
  // keeps integers alone has none.
  virtual TextResult ReadText(std::string_view /*name*/) { return {}; }

  // Ends the session. False when writes made in it did not reach the place that keeps them.
  virtual bool Close() = 0;
};

}  // namespace frostlume
