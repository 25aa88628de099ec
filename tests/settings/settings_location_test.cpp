// Where the settings file and the autostart entry go by default: one base folder for both, as
// the base-directory rules give it.
#include <gtest/gtest.h>

#include <filesystem>

#include "settings/desktop/autostart_entry.h"
#include "settings/desktop/ini_file_store.h"
#include "tests/settings/file_test_support.h"

namespace frostlume {
namespace {
namespace fs = std::filesystem;
using testing::ScopedEnvironment;
using testing::TempDir;

TEST(SettingsLocation, BothLiveUnderXdgConfigHome) {
  TempDir config;
  ScopedEnvironment xdg("XDG_CONFIG_HOME", config.path().string());

  IniFileStore store;
  const fs::path ini = config.path() / "Frostlume" / "Frostlume.ini";
  EXPECT_EQ(store.file(), ini);
  ASSERT_TRUE(store.Open());
  ASSERT_TRUE(store.WriteInt32("OnTop", 1));
  ASSERT_TRUE(store.Close());
  EXPECT_TRUE(fs::exists(ini));

  XdgAutostartEntry entry;
  EXPECT_EQ(entry.file(), config.path() / "autostart" / "frostlume.desktop");
}

}  // namespace
}  // namespace frostlume
