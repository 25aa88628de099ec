// The lock watch's rules: which of logind's property changes tell of the session's lock, and how
// the session bus's screen savers add up to a dark desktop.
#include "app/lock_watch_rules.h"

#include <gtest/gtest.h>

#include <vector>

namespace frostlume {
namespace {

TEST(LockWatchRules, OnlyASessionsLockedHintInTheInterfacesShapeTellsOfTheLock) {
  constexpr std::string_view kSession = "org.freedesktop.login1.Session";
  struct Case {
    const char* what;
    SessionPropertiesChange change;
    SessionNews news;
  };
  const Case cases[] = {
      {"locked", {"sa{sv}as", kSession, true, true, false}, SessionNews::kLocked},
      {"unlocked", {"sa{sv}as", kSession, true, false, false}, SessionNews::kUnlocked},
      {"the value sent wins over its invalidation",
       {"sa{sv}as", kSession, true, true, true},
       SessionNews::kLocked},
      {"invalidated only: read anew",
       {"sa{sv}as", kSession, false, std::nullopt, true},
       SessionNews::kAskAgain},
      {"another property",
       {"sa{sv}as", kSession, false, std::nullopt, false},
       SessionNews::kNothing},
      {"LockedHint of another type",
       {"sa{sv}as", kSession, true, std::nullopt, true},
       SessionNews::kNothing},
      {"another interface",
       {"sa{sv}as", "org.freedesktop.login1.User", true, true, false},
       SessionNews::kNothing},
      {"another shape", {"sa{sv}", kSession, true, true, false}, SessionNews::kNothing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ReadSessionChange(c.change), c.news);
  }
}

TEST(LockWatchRules, TheDesktopIsDarkWhileAnyScreenSaverIsActiveAndSaysSoAtEachChange) {
  struct Step {
    int saver;
    bool active;
    std::optional<bool> told;
  };
  const std::vector<Step> steps = {
      {0, false, std::nullopt},  // nothing changed
      {1, true, true},           // GNOME's relay: dark
      {2, true, std::nullopt},   // the shell's own says the same: no news
      {1, false, std::nullopt},  // the relay gone, the shell still active
      {2, false, false},         // the last: light again
      {0, true, true},          {0, true, std::nullopt},
  };
  ScreenSaverVotes votes;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(votes.Says(steps[i].saver, steps[i].active), steps[i].told);
  }
}

}  // namespace
}  // namespace frostlume
