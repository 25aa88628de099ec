/*
 * Both rules are plain state and values, with no bus calls: one judges a single signal by itself,
 * the other remembers votes between calls.
 */
#include "app/lock_watch_rules.h"

namespace frostlume {

SessionNews ReadSessionChange(const SessionPropertiesChange& change) {
  if (change.signature != "sa{sv}as" || change.interface != "org.freedesktop.login1.Session")
    return SessionNews::kNothing;
  if (change.locked_hint_changed) {
    if (!change.locked_hint)
      return SessionNews::kNothing;  // another type than the interface gives: ignored
    return *change.locked_hint ? SessionNews::kLocked : SessionNews::kUnlocked;
  }
  // Reached only when no value was sent, so a sent value wins over an invalidation.
  return change.locked_hint_invalidated ? SessionNews::kAskAgain : SessionNews::kNothing;
}

std::optional<bool> ScreenSaverVotes::Says(int saver, bool active) {
  active_[saver] = active;
  bool any = false;
  for (const bool one : active_)
    any = any || one;
  if (any == reported_)
    return std::nullopt;
  reported_ = any;
  return any;
}

}  // namespace frostlume
