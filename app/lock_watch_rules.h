// What the desktop's lock and screen-saver services tell, read without the bus: the rules the
// lock watch follows, apart from the D-Bus that brings their words.
#pragma once

#include <optional>
#include <string_view>

namespace frostlume {

// A PropertiesChanged signal of a logind session object, as it came: its signature, the
// interface it names, LockedHint among the changed values (none when absent; a value of another
// type than boolean counts as absent but not new), and whether LockedHint is among the
// invalidated ones.
struct SessionPropertiesChange {
  std::string_view signature;
  std::string_view interface;
  bool locked_hint_changed = false;
  std::optional<bool> locked_hint = std::nullopt;  // when changed and a boolean
  bool locked_hint_invalidated = false;
};

enum class SessionNews {
  kNothing,  // not about the lock, or not in the shape the interface gives
  kLocked,
  kUnlocked,
  kAskAgain,  // the value changed without being sent: it is read anew
};

SessionNews ReadSessionChange(const SessionPropertiesChange& change);

// The screen savers on the session bus, each active or not: the desktop is dark while any is.
// Each change of one tells whether the dark state as a whole changed.
class ScreenSaverVotes {
 public:
  static constexpr int kSavers = 3;  // freedesktop's, GNOME's relay, GNOME Shell's own

  // Whether the whole changed, and to what.
  std::optional<bool> Says(int saver, bool active);

 private:
  bool active_[kSavers] = {};
  bool reported_ = false;
};

}  // namespace frostlume
