// LoadSettings and SaveSettings over the real settings file and autostart entry.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "settings/desktop/autostart_entry.h"
#include "settings/desktop/ini_file_store.h"
#include "settings/settings.h"
#include "tests/settings/fakes.h"
#include "tests/settings/file_test_support.h"
#include "tests/settings/observed_form.h"

namespace frostlume {
namespace {
namespace fs = std::filesystem;
using testing::FakeForm;
using testing::FakeMessages;
using testing::ObservedSettings;
using testing::ReadTextFile;
using testing::ReadTextLines;
using testing::RunWithoutPrivileges;
using testing::TempDir;
using testing::WriteTextFile;

// Checks that settings survive from one run of the program to the next through real files in a
// temporary folder. A simulated run builds a new store, entry and form, loads, lets the test
// change the form, and saves with the values it loaded, so the files are all that links two runs.
// Tests then compare the form as it stood after loading, the messages shown and the text of the
// settings file. Other tests hold several loaded ornaments open together, or block the paths, to
// see which changes are kept and what is reported.
constexpr ScreenRect kWorkArea{0, 0, 1920, 1050};
constexpr ScreenRect kDesktop{0, 0, 1920, 1080};
constexpr std::string_view kProgram = "/opt/Frostlume/frostlume";

// A config folder as $XDG_CONFIG_HOME holds it: the settings file and the autostart entry.
struct ConfigFolder {
  // Only joins paths and creates nothing on disk, so a test can first put a file in the way or set
  // permissions, and the first save has to make the folders.
  explicit ConfigFolder(const fs::path& root)
      : ini(root / "Frostlume" / "Frostlume.ini"),
        entry_file(root / "autostart" / "frostlume.desktop") {}

  // One run of the program: load at start, let `use` change the menu, save at close.
  ObservedSettings Run(const std::function<void(FakeForm&)>& use = {},
                       std::vector<std::string>* shown = nullptr) const {
    // Everything here is built anew for each run, so a value can reach the next run only by way of
    // the two files.
    IniFileStore store(ini);
    XdgAutostartEntry entry(entry_file);
    FakeForm form;
    FakeMessages messages;
    Random random;
    StartEnvironment environment{
        .first_argument = {}, .work_area = kWorkArea, .desktop = kDesktop, .random = random};
    const LoadedValues values = LoadSettings(store, entry, form, environment, messages);
    // Taken before `use` runs: the caller gets what the files gave, not what this run is about to
    // change.
    const ObservedSettings loaded = Observe(form);
    if (use) {
      use(form);
    }
    // The loaded values go back in as the baseline, which lets the save tell a changed setting
    // from one that is only as it was found.
    SaveSettings(store, entry, form, kProgram, messages, &values);
    // Holds the messages of load and save together, in that order. The assignment replaces what
    // the vector held, so a test can pass the same one to a second run.
    if (shown) {
      *shown = messages.shown;
    }
    return loaded;
  }

  // Both paths are public because tests read, pre-fill or lock the files between runs.
  fs::path ini;
  fs::path entry_file;
};

// The file's sections and their "Key=value" lines.
std::map<std::string, std::map<std::string, std::string>> IniSections(const fs::path& file) {
  std::map<std::string, std::map<std::string, std::string>> sections;
  std::string section;
  for (const std::string& line : ReadTextLines(file)) {
    if (line.empty()) {
      continue;
    }
    if (line.front() == '[') {
      // The brackets stay in the key, hence lookups by "[General]". Lines ahead of the first
      // header would be filed under an empty name.
      section = line;
      // The lookup alone creates the section, so a header without values still shows up and makes
      // an exact comparison fail.
      sections[section];
      continue;
    }
    const std::size_t equals = line.find('=');
    // A line without '=' becomes a key with an empty value instead of being dropped, and a
    // repeated key keeps its last value.
    sections[section][line.substr(0, equals)] =
        equals == std::string::npos ? "" : line.substr(equals + 1);
  }
  return sections;
}

TEST(SettingsFiles, FirstCloseWritesExactlyTheEightValuesAndTheEntry) {
  TempDir root;
  const ConfigFolder config(root.path());
  std::vector<std::string> shown;
  config.Run({}, &shown);
  EXPECT_TRUE(shown.empty());
  // The maps are compared whole, so an extra key or section fails too; SkyClock, for one, must not
  // appear. The place is the first start's corner for a 430x297 window: Left 1920 - 430 - 5 =
  // 1485, Top 1050 - 297 = 753.
  const std::map<std::string, std::map<std::string, std::string>> expected = {
      {"[General]",
       {{"OnTop", "1"},
        {"CountdownShow", "1"},
        {"TrVal", "0"},
        {"Top", "753"},
        {"Left", "1485"},
        {"iCountdown", "0"},
        {"iSpeed", "1"},
        {"isSnowOn", "1"}}}};
  EXPECT_EQ(IniSections(config.ini), expected) << ReadTextFile(config.ini);
  EXPECT_TRUE(fs::exists(config.entry_file));
}

// The sky clock's switch and the user's own place in a real file: the place as a user writes it,
// the switch as a click leaves it, and nothing of either before it was used.
TEST(SettingsFiles, TheSkyClockAndAHandWrittenPlaceAreReadAndTheSwitchKept) {
  TempDir root;
  const ConfigFolder config(root.path());
  // No run has saved here yet, so the folder has to be made before the file can be put in it.
  fs::create_directories(config.ini.parent_path());
  WriteTextFile(config.ini, "[General]\nLatitude=60.17\nLongitude=\"24.94\"\n");
  // The run is spelled out instead of using Run, which returns only the observed form, while this
  // test needs the loaded place.
  IniFileStore store(config.ini);
  XdgAutostartEntry entry(config.entry_file);
  FakeForm form;
  FakeMessages messages;
  Random random;
  StartEnvironment environment{
      .first_argument = {}, .work_area = kWorkArea, .desktop = kDesktop, .random = random};
  const LoadedValues loaded = LoadSettings(store, entry, form, environment, messages);
  // Must be an ASSERT: the next lines dereference the optional.
  ASSERT_TRUE(loaded.place.has_value());
  EXPECT_DOUBLE_EQ(loaded.place->latitude, 60.17);
  EXPECT_DOUBLE_EQ(loaded.place->longitude, 24.94);
  EXPECT_FALSE(form.Checked(MenuItem::pmiSkyClock));
  form.SetChecked(MenuItem::pmiSkyClock, true);
  SaveSettings(store, entry, form, kProgram, messages, &loaded);
  EXPECT_TRUE(messages.shown.empty());
  auto general = IniSections(config.ini).at("[General]");
  EXPECT_EQ(general.at("SkyClock"), "1");
  EXPECT_EQ(general.at("Latitude"), "60.17") << "the user's own lines stay";
  // The quotes are still there, which shows that the line was left as text and not rewritten from
  // the parsed number.
  EXPECT_EQ(general.at("Longitude"), "\"24.94\"");

  // The next start finds it on, and turned off it is kept off.
  config.Run([](FakeForm& next) {
    // Runs after the load and before the save, so it sees what the file gave.
    EXPECT_TRUE(next.Checked(MenuItem::pmiSkyClock));
    next.SetChecked(MenuItem::pmiSkyClock, false);
  });
  general = IniSections(config.ini).at("[General]");
  // Switching off stores a 0; the key is not taken out again.
  EXPECT_EQ(general.at("SkyClock"), "0");
}

TEST(SettingsFiles, WhatOneRunLeavesTheNextRunFinds) {
  TempDir root;
  const ConfigFolder config(root.path());
  config.Run([](FakeForm& form) {
    form.SetChecked(MenuItem::pmi50, true);
    form.SetChecked(MenuItem::pmiSlow, true);
    form.SetChecked(MenuItem::pmiJulian, true);
    form.SetChecked(MenuItem::pmiSnow, false);
    form.SetChecked(MenuItem::pmiOnTop, false);
    form.SetChecked(MenuItem::pmiStartUp, false);
    // Column -70 is the furthest left a window may stand on this desktop, so the next load keeps
    // it uncorrected.
    form.position = {-70, 40};
  });
  EXPECT_FALSE(fs::exists(config.entry_file)) << "start-up unchecked removes the entry";

  ObservedSettings expected;
  expected.on_top_checked = false;
  expected.stays_on_top = false;
  expected.transparency = {MenuItem::pmi50};
  // Each step of transparency takes 22 from 255: for 50% that is 255 - 5 * 22 = 145.
  expected.constant_alpha = 145;
  expected.countdown = {MenuItem::pmiJulian};
  expected.speed = {MenuItem::pmiSlow};
  expected.interval_ms = 40;
  expected.snow_checked = false;
  expected.snow_on = false;
  expected.position = {-70, 40};
  // A position is stored, so this is no first start, and start-up follows the entry, which the
  // first run removed.
  expected.start_up = false;
  // Run reports the state before its callback, so start-up still reads as unchecked here although
  // this same run checks it; the run after it sees the change.
  EXPECT_EQ(config.Run([](FakeForm& form) { form.SetChecked(MenuItem::pmiStartUp, true); }),
            expected);
  EXPECT_TRUE(config.Run().start_up) << "checking it again writes the entry back";
}

TEST(SettingsFiles, AValueOfTheWrongTypeIsNamedAndTheNextCloseRepairsIt) {
  TempDir root;
  const ConfigFolder config(root.path());
  fs::create_directories(config.ini.parent_path());
  // TrVal is no number and iSpeed is beyond the 32-bit maximum of 2147483647; iCountdown is valid
  // and must still load beside them.
  WriteTextFile(config.ini, "[General]\nTrVal=abc\niSpeed=99999999999\niCountdown=1\n");

  std::vector<std::string> shown;
  const ObservedSettings loaded = config.Run({}, &shown);
  EXPECT_EQ(shown, std::vector<std::string>{"Invalid data type for 'TrVal', 'iSpeed'"});
  EXPECT_EQ(loaded.constant_alpha, 255) << "shown opaque, not left invisible";
  EXPECT_EQ(loaded.interval_ms, 30);
  EXPECT_EQ(loaded.countdown, std::vector<MenuItem>{MenuItem::pmiNewYear});

  const auto general = IniSections(config.ini).at("[General]");
  // Nobody touched the menu, yet the defaults that stood in for the two bad values are written, so
  // the next load has nothing to complain of.
  EXPECT_EQ(general.at("TrVal"), "0");
  EXPECT_EQ(general.at("iSpeed"), "1");
  config.Run({}, &shown);
  EXPECT_TRUE(shown.empty());
}

// One ornament of several that run at once on the same files: started, then closed later.
struct RunningOrnament {
  RunningOrnament(const ConfigFolder& config, std::string first_argument)
      : store(config.ini), entry(config.entry_file) {
    // Needed only while loading, so it can be a local; the generator it is given is a member and
    // lives on with the ornament.
    StartEnvironment environment{.first_argument = std::move(first_argument),
                                 .work_area = kWorkArea,
                                 .desktop = kDesktop,
                                 .random = random};
    loaded = LoadSettings(store, entry, form, environment, messages);
  }
  // Passes this ornament's own baseline from its start, not the file's present content, so another
  // ornament's later changes are not mistaken for its own.
  void Close() { SaveSettings(store, entry, form, kProgram, messages, &loaded); }

  IniFileStore store;
  XdgAutostartEntry entry;
  FakeForm form;
  FakeMessages messages;
  Random random;
  LoadedValues loaded;
};

// Each ornament saves what its user changed, and whichever closes last keeps the other's
// changes; an ornament placed at random keeps its place to itself.
TEST(SettingsFiles, OrnamentsRunningAtOnceKeepEachOthersChanges) {
  // Both orders are needed: a save that wrote back everything it had loaded would undo the other's
  // change only when it closed last.
  for (const bool first_closes_first : {true, false}) {
    SCOPED_TRACE(first_closes_first ? "the first closes first" : "the added one closes first");
    TempDir root;
    const ConfigFolder config(root.path());
    // A run beforehand stores all eight values, so both ornaments start from the same complete
    // file.
    config.Run([](FakeForm& form) { form.position = {300, 200}; });

    RunningOrnament first(config, "");
    // Loaded before either one closes, so neither has seen the other's changes.
    RunningOrnament added(config, "add");
    first.form.position = {100, 50};
    first.form.SetChecked(MenuItem::pmiNormal, false);
    first.form.SetChecked(MenuItem::pmiQuickly, true);
    added.form.SetChecked(MenuItem::pmiSnow, false);
    if (first_closes_first) {
      first.Close();
      added.Close();
    } else {
      added.Close();
      first.Close();
    }
    EXPECT_TRUE(first.messages.shown.empty());
    EXPECT_TRUE(added.messages.shown.empty());

    const auto general = IniSections(config.ini).at("[General]");
    // The first ornament's place, even when the one placed at random closes after it.
    EXPECT_EQ(general.at("Left"), "100");
    EXPECT_EQ(general.at("Top"), "50");
    EXPECT_EQ(general.at("iSpeed"), "3");
    EXPECT_EQ(general.at("isSnowOn"), "0");
    EXPECT_EQ(general.size(), 8u);
  }
}

TEST(SettingsFiles, AnOrnamentPlacedAtRandomWritesNoPlaceEvenOnAFirstStart) {
  TempDir root;
  const ConfigFolder config(root.path());
  RunningOrnament added(config, "add");
  added.Close();
  const auto general = IniSections(config.ini).at("[General]");
  EXPECT_EQ(general.count("Left"), 0u);
  EXPECT_EQ(general.count("Top"), 0u);
  // The usual eight values less Left and Top.
  EXPECT_EQ(general.size(), 6u);
  EXPECT_EQ(config.Run().position, (WindowPosition{1485, 753})) << "the next plain start's corner";
}

// The settings' place is blocked or kept read-only: the message says why, at start where it can.
TEST(SettingsFiles, AFileInTheWayOrAReadOnlyFileIsSaidWithItsCause) {
  TempDir root;
  // A plain file stands where the config folder belongs, so neither the settings folder nor the
  // autostart folder can be made beneath it.
  const fs::path config_file = root.path() / "config";
  WriteTextFile(config_file, "not a folder\n");
  const ConfigFolder blocked(config_file);
  std::vector<std::string> shown;
  blocked.Run({}, &shown);
  // One message from the load and one from the save; an ASSERT, because both are indexed below.
  ASSERT_EQ(shown.size(), 2u);
  const std::string cause =
      blocked.ini.string() + " cannot be kept: " + config_file.string() + " is not a folder";
  EXPECT_EQ(shown[0], cause) << "said at start";
  // Skips the first line of the closing message and compares only the causes, the settings file's
  // before the entry's.
  EXPECT_EQ(shown[1].substr(shown[1].find('\n') + 1),
            cause + "\n" + blocked.entry_file.string() +
                " cannot be kept: " + config_file.string() + " is not a folder");

  const ConfigFolder config(root.path() / "writable");
  config.Run();
  const std::string before = ReadTextFile(config.ini);
  // Done after a first run, so the file exists with all eight values and only its writing is
  // blocked.
  fs::permissions(config.ini,
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // Only the position changes, so only 'Top' and 'Left' are named as lost; the six values that
  // match the loaded ones are not.
  config.Run([](FakeForm& form) { form.position = {10, 10}; }, &shown);
  EXPECT_EQ(shown,
            std::vector<std::string>{"Failed to set data for 'Top', 'Left'\n" +
                                     config.ini.string() + " is not written: it is read-only"});
  EXPECT_EQ(ReadTextFile(config.ini), before) << "the user's read-only file is kept";
}

TEST(SettingsFiles, AnUnwritableSettingsFolderIsReportedAndTheEntryStillWritten) {
  TempDir root;
  const ConfigFolder config(root.path());
  fs::create_directories(config.ini.parent_path());
  fs::create_directories(config.entry_file.parent_path());
  // Open to everyone, so that the entry can still be written once privileges are dropped.
  fs::permissions(config.entry_file.parent_path(), fs::perms::all);
  // Readable and searchable but not writable: the store can look for its file but cannot create
  // one.
  fs::permissions(config.ini.parent_path(), fs::perms::owner_read | fs::perms::owner_exec |
                                                fs::perms::group_read | fs::perms::group_exec |
                                                fs::perms::others_read | fs::perms::others_exec);
  // Root is not held back by permission bits, so the run has to go without privileges for the
  // folder to refuse the write.
  EXPECT_TRUE(RunWithoutPrivileges([&] {
    std::vector<std::string> shown;
    config.Run({}, &shown);
    // The names, then why.
    return shown == std::vector<std::string>{
                        "Failed to set data for 'OnTop', 'CountdownShow', 'TrVal', 'Top', "
                        "'Left', 'iCountdown', 'iSpeed', 'isSnowOn'\n" +
                        config.ini.string() + " is not written: Permission denied"};
  }));
  // The failed settings file must not stop the save before it reaches the entry.
  EXPECT_TRUE(fs::exists(config.entry_file));
}

}  // namespace
}  // namespace frostlume
