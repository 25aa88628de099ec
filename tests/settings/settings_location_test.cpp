// Where the settings file and the autostart entry go by default. QSettings fixes the user
// scope's folder the first time a process asks, so this runs in a process of its own and sets
// XDG_CONFIG_HOME before anything else.
#include <gtest/gtest.h>

#include <filesystem>

#include "settings/autostart_entry.h"
#include "settings/qsettings_store.h"
#include "tests/settings/file_test_support.h"

namespace frostlume {
namespace {
namespace fs = std::filesystem;
using testing::ScopedEnvironment;
using testing::TempDir;

TEST(SettingsLocation, BothLiveUnderXdgConfigHome) {
  TempDir config;
  ScopedEnvironment xdg("XDG_CONFIG_HOME", config.path().string());

  QSettingsStore store;
  const fs::path ini = config.path() / "Frostlume" / "Frostlume.ini";
  EXPECT_EQ(fs::path(store.file_path().toStdString()), ini);
  ASSERT_TRUE(store.Open());
  ASSERT_TRUE(store.WriteInt32("OnTop", 1));
  ASSERT_TRUE(store.Close());
  EXPECT_TRUE(fs::exists(ini));

  XdgAutostartEntry entry;
  EXPECT_EQ(entry.file(), config.path() / "autostart" / "frostlume.desktop");
}

}  // namespace
}  // namespace frostlume
