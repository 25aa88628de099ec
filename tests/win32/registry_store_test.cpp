// The registry store and the Run key entry against Wine's real registry, each test under a key
// of its own that it removes again.
#include "settings/win32/registry_store.h"

#include <gtest/gtest.h>

#include <string>

#include "settings/settings.h"
#include "tests/settings/fakes.h"
#include "win32/system_text.h"

namespace frostlume {
namespace {

// The key's name joins the process id and the test's name, so tests running at the same time do
// not share values.
class Registry : public ::testing::Test {
 protected:
  void SetUp() override {
    key_ = L"Software\\FrostlumeTest-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
           Widen(::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what a run with the same process id may have left if it ended before TearDown. When
    // the key is not there the call fails, and that result is ignored.
    RegDeleteTreeW(HKEY_CURRENT_USER, key_.c_str());
  }
  void TearDown() override { RegDeleteTreeW(HKEY_CURRENT_USER, key_.c_str()); }

  // Creates the key if needed and stores the bytes under any type, past the store's own writing.
  // The size is in bytes, and for a string it includes the terminating zero. A failed ASSERT here
  // leaves only this helper; the test itself goes on.
  void SetRaw(const wchar_t* name, DWORD type, const void* data, DWORD size) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, key_.c_str(), 0, nullptr, 0, KEY_SET_VALUE,
                              nullptr, &key, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), size),
              ERROR_SUCCESS);
    RegCloseKey(key);
  }

  // Any failure gives "<absent>", a value of another type than REG_SZ included.
  std::wstring ReadString(const std::wstring& subkey, const wchar_t* name) {
    wchar_t text[1024] = {};
    DWORD size = sizeof text;
    if (RegGetValueW(HKEY_CURRENT_USER, subkey.c_str(), name, RRF_RT_REG_SZ, nullptr, text,
                     &size) != ERROR_SUCCESS) {
      return L"<absent>";
    }
    return text;
  }

  std::wstring key_;
};

TEST_F(Registry, OnlyAFourByteDwordIsAnInteger) {
  // As a signed 32-bit number these bits are 4294967294 - 4294967296 = -2.
  const DWORD dword = 0xfffffffe;
  const std::uint64_t qword = 1;
  const wchar_t text[] = L"1";
  // Four bytes that would read as 1 if the size alone were checked; the type has to decide.
  const std::uint8_t binary[4] = {1, 0, 0, 0};
  SetRaw(L"Dword", REG_DWORD, &dword, sizeof dword);
  SetRaw(L"Qword", REG_QWORD, &qword, sizeof qword);
  SetRaw(L"Text", REG_SZ, text, sizeof text);
  SetRaw(L"Binary", REG_BINARY, binary, sizeof binary);
  SetRaw(L"BigEndian", REG_DWORD_BIG_ENDIAN, &dword, sizeof dword);

  RegistryStore store(HKEY_CURRENT_USER, key_);
  ASSERT_TRUE(store.Open());
  const ReadResult read = store.ReadInt32("Dword");
  EXPECT_EQ(read.status, ReadStatus::kOk);
  EXPECT_EQ(read.value, -2) << "a DWORD is the 32-bit integer's bits";
  for (const char* name : {"Qword", "Text", "Binary", "BigEndian"}) {
    SCOPED_TRACE(name);
    // Exists looks at the name alone, so a value of the wrong type is there and yet cannot be read
    // as a number.
    EXPECT_TRUE(store.Exists(name));
    EXPECT_EQ(store.ReadInt32(name).status, ReadStatus::kWrongType);
  }
  EXPECT_FALSE(store.Exists("Missing"));
  EXPECT_TRUE(store.Close());
}

TEST_F(Registry, TheEightValuesAreWrittenAsDwordsAndReadBack) {
  // The engine's own save and load over the registry: the window at (-70, 12), level 90%, Quickly,
  // New Year, snow off, not on top, countdown hidden, and no autostart.
  testing::FakeForm form;
  form.SetChecked(MenuItem::pmi90, true);
  form.SetChecked(MenuItem::pmiQuickly, true);
  form.SetChecked(MenuItem::pmiNewYear, true);
  form.SetChecked(MenuItem::pmiSnow, false);
  form.SetChecked(MenuItem::pmiOnTop, false);
  form.SetChecked(MenuItem::pmiCountdownShow, false);
  form.SetChecked(MenuItem::pmiStartUp, false);
  form.position = {-70, 12};
  RegistryStore store(HKEY_CURRENT_USER, key_);
  // The Run key lies under the test's key, so the user's real autostart entries are not touched
  // and TearDown removes it with the rest.
  RunKeyEntry autostart(HKEY_CURRENT_USER, key_ + L"\\Run", L"Frostlume");
  testing::FakeMessages messages;
  SaveSettings(store, autostart, form, "C:\\Program Files\\Frostlume\\frostlume.exe", messages);
  EXPECT_TRUE(messages.shown.empty());

  // The choices are stored as small numbers: pmi90 as 9, pmiNewYear as 1, pmiQuickly as 3. Left is
  // -70 kept as its 32-bit pattern, 4294967226 when read unsigned.
  const std::pair<const wchar_t*, DWORD> expected[] = {{L"OnTop", 0},
                                                       {L"CountdownShow", 0},
                                                       {L"TrVal", 9},
                                                       {L"Top", 12},
                                                       {L"Left", static_cast<DWORD>(-70)},
                                                       {L"iCountdown", 1},
                                                       {L"iSpeed", 3},
                                                       {L"isSnowOn", 0}};
  for (const auto& [name, value] : expected) {
    DWORD type = 0;
    DWORD data = 0;
    DWORD size = sizeof data;
    // Any type is accepted here so that a wrong one fails the type check below with the value's
    // name, not the read.
    ASSERT_EQ(RegGetValueW(HKEY_CURRENT_USER, key_.c_str(), name, RRF_RT_ANY, &type, &data, &size),
              ERROR_SUCCESS)
        << Narrow(name);
    EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD)) << Narrow(name);
    EXPECT_EQ(data, value) << Narrow(name);
  }

  // A fresh form, so the states checked below cannot be left over from the one that was saved.
  testing::FakeForm loaded;
  Random random;
  StartEnvironment environment{"", {0, 0, 1280, 760}, {0, 0, 1280, 800}, {}, {}, random};
  LoadSettings(store, autostart, loaded, environment, messages);
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_TRUE(loaded.Checked(MenuItem::pmi90));
  EXPECT_TRUE(loaded.Checked(MenuItem::pmiQuickly));
  EXPECT_TRUE(loaded.Checked(MenuItem::pmiNewYear));
  EXPECT_FALSE(loaded.Checked(MenuItem::pmiOnTop));
  EXPECT_FALSE(loaded.Checked(MenuItem::pmiStartUp));
  EXPECT_EQ(loaded.position, (WindowPosition{-70, 12}));
}

TEST_F(Registry, AStringWhereADwordBelongsIsNamedAndItsDefaultKept) {
  // Read as a number this would choose pmiQuickly, so finding pmiNormal checked shows that the
  // text was not converted.
  const wchar_t text[] = L"3";
  SetRaw(L"iSpeed", REG_SZ, text, sizeof text);
  RegistryStore store(HKEY_CURRENT_USER, key_);
  RunKeyEntry autostart(HKEY_CURRENT_USER, key_ + L"\\Run", L"Frostlume");
  testing::FakeForm form;
  testing::FakeMessages messages;
  Random random;
  StartEnvironment environment{"", {0, 0, 1280, 760}, {0, 0, 1280, 800}, {}, {}, random};
  LoadSettings(store, autostart, form, environment, messages);
  // The key holds nothing but iSpeed, so the one message also shows that values simply missing are
  // not reported.
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_NE(messages.shown[0].find("iSpeed"), std::string::npos) << messages.shown[0];
  EXPECT_TRUE(form.Checked(MenuItem::pmiNormal));
}

TEST_F(Registry, TheRunValueHoldsTheQuotedPathAndGoesWithoutATrace) {
  const std::wstring run = key_ + L"\\Run";
  RunKeyEntry entry(HKEY_CURRENT_USER, run, L"Frostlume");
  // SetUp has deleted the whole test key, so neither the Run key nor its parent exists at this
  // point.
  EXPECT_TRUE(entry.CanRead()) << "a Run key that does not exist yet holds no entry";
  EXPECT_FALSE(entry.Exists());
  EXPECT_TRUE(entry.Remove()) << "removing what is not there is no failure";

  ASSERT_TRUE(entry.Write("C:\\Program Files\\Frostlume\\frostlume.exe"));
  EXPECT_TRUE(entry.Exists());
  // The path has a space in it; without the quotes Windows could take the command line to end at
  // "C:\\Program".
  EXPECT_EQ(ReadString(run, L"Frostlume"), L"\"C:\\Program Files\\Frostlume\\frostlume.exe\"");
  // Another program's value beside ours stays.
  const wchar_t other[] = L"C:\\other.exe";
  HKEY key = nullptr;
  // Opening is enough, as the Write above has already created the key.
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, run.c_str(), 0, KEY_SET_VALUE, &key), ERROR_SUCCESS);
  RegSetValueExW(key, L"Other", 0, REG_SZ, reinterpret_cast<const BYTE*>(other), sizeof other);
  RegCloseKey(key);

  // Only the entry's own value may go. Deleting the whole Run key would take "Other" with it,
  // which the last check would notice.
  ASSERT_TRUE(entry.Remove());
  EXPECT_FALSE(entry.Exists());
  EXPECT_EQ(ReadString(run, L"Frostlume"), L"<absent>");
  EXPECT_EQ(ReadString(run, L"Other"), L"C:\\other.exe");
}

}  // namespace
}  // namespace frostlume
