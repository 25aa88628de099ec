// Whether the program starts when the user logs in. The entry's presence is the setting; what it
// holds is written at every save and never read back.
#pragma once

#include <string>
#include <string_view>

namespace frostlume {

class AutostartEntry {
 public:
  virtual ~AutostartEntry() = default;

  // True when the entry's presence can be told, that is when its location can be read. A
  // location that does not exist yet can be read: it holds no entry.
  virtual bool CanRead() = 0;

  virtual bool Exists() = 0;

  // Creates or replaces the entry so that logging in starts `program_path` (a full path) with no
  // arguments. False when the entry could not be written; an entry that was there stays intact.
  virtual bool Write(std::string_view program_path) = 0;

  // Removes the entry. A missing entry is no failure.
  virtual bool Remove() = 0;

  // Why the last Write or Remove failed, for the user: one line that names the entry and the
  // cause. Empty when there is nothing more to say.
  virtual std::string Problem() const { return {}; }
};

}  // namespace frostlume
