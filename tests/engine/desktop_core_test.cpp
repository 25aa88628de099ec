// The ornament on a desktop, against a port that records what the core asks of the desktop: the
// show and close sequences, each menu command, the drag, the probe and what each present sends.
#include "app/desktop_core.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/render_command.h"
#include "language/catalogue.h"
#include "language/translation.h"
#include "scene/sky_clock.h"
#include "scene/zone_places.h"
#include "tests/settings/fakes.h"
#include "window/window_surface.h"
#ifndef _WIN32
#include "settings/posix/zone_name.h"
#endif

namespace frostlume {
namespace {

class RecordingPort final : public DesktopPort {
 public:
  std::string MakeLayered() override { return {}; }
  void ResizeWindow(int width, int height) override {
    size = {width, height};
    ++rebuilds;  // each build of the surface sizes the window
  }
  int Scale() const override { return scale; }
  bool UppermostAt(int x, int y) override {
    Record("probe " + std::to_string(x) + "," + std::to_string(y));
    return uppermost;
  }
  std::optional<PresentTarget> ReadyToPresent(ConstBitmapView surface,
                                              std::uint8_t constant_alpha) override {
    return PresentTarget{
        constant_alpha,           position.left, position.top, surface.width() * scale,
        surface.height() * scale, scale};
  }
  bool Put(ConstBitmapView, std::uint8_t constant_alpha, const SurfaceDamage& changed) override {
    puts.push_back({constant_alpha, changed.whole});
    return true;
  }
  WindowPosition Position() const override { return position; }
  void MoveTo(WindowPosition to) override {
    position = to;
    Record("move " + std::to_string(to.left) + "," + std::to_string(to.top));
  }
  void SetStackingBand(bool on_top) override { Record(on_top ? "band top" : "band normal"); }
  void StepAside(bool aside) override { Record(aside ? "step aside" : "step back"); }
  DesktopScreens Screens() const override {
    return {{0, 0, 1280, 770}, {0, 0, 1280, 800}, {{{0, 0, 1280, 800}, {0, 0, 1280, 770}}}};
  }
  void SetTickInterval(int interval_ms) override {
    interval = interval_ms;
    Record("interval " + std::to_string(interval_ms));
  }
  void SetSnowTimerRunning(bool running) override {
    snow_timer_running = running;
    Record(running ? "snow timer on" : "snow timer off");
  }
  bool WatchStacking(bool watch) override {
    watching_stacking = watch && tells_stacking;
    return watching_stacking;
  }
  void PopMenu(ScreenPoint at) override {
    Record("menu " + std::to_string(at.x) + "," + std::to_string(at.y));
  }
  bool OpenHomePage() override {
    Record(home_page_opens ? "home page" : "no home page");
    return home_page_opens;
  }
  void ShowAbout(std::string_view text) override {
    about_text = text;
    Record("about window");
  }
  void GiveBackFocus() override { Record("focus back"); }
  void ShowMessage(std::string_view message) override {
    Record("message " + std::string(message));
    if (while_message_open)
      std::exchange(while_message_open, nullptr)();
  }
  void Close() override { Record("close"); }
  void BeforeFirstFrame() override { Record("before first frame"); }
  void DescribeScene(std::string_view sentence) override { descriptions.emplace_back(sentence); }

  void Record(std::string call) {
    if (recording)
      calls.push_back(std::move(call));
  }

  std::function<void()> while_message_open;  // runs once, while the next message is open
  int scale = 1;
  int interval = kCreationIntervalMs;  // the animation timer's, as last set
  bool snow_timer_running = false;     // the shells make it stopped
  bool uppermost = true;
  bool tells_stacking = false;  // the desktop tells of changes to the stacking
  bool watching_stacking = false;
  bool home_page_opens = false;
  std::string about_text;
  bool recording = true;
  WindowPosition position;
  std::pair<int, int> size;
  int rebuilds = 0;
  struct PutRecord {
    int alpha;
    bool whole;
  };
  std::vector<PutRecord> puts;
  std::vector<std::string> calls;
  std::vector<std::string> descriptions;  // each told apart from the calls
};

// A core on the recording port, with settings in memory; fixed clock, so that every run draws
// the same.
class DesktopCoreTest : public ::testing::Test {
 protected:
  DesktopCore& MakeCore(bool held_on_top = false) {
    core_ = std::make_unique<DesktopCore>(
        port_, DesktopSetup{.first_argument = "",
                            .stored = ReadStoredSettings(store_),
                            .store = store_,
                            .autostart = autostart_,
                            .program_path = "/usr/bin/frostlume",
                            .long_date = FallbackLongDate,
                            .held_on_top = held_on_top,
                            .clock = [this] { return wall_; },
                            .steady_ms = [this] { return now_ms_; },
                            .version = "9.8.7",
                            .settings_place = "/home/user/.config/Frostlume/Frostlume.ini"});
    core_->Create();
    return *core_;
  }
  // Made and shown, with the port's record of it forgotten.
  DesktopCore& ShownCore(bool held_on_top = false) {
    DesktopCore& core = MakeCore(held_on_top);
    core.Show();
    port_.calls.clear();
    port_.puts.clear();
    return core;
  }
  std::vector<std::string> ProbeFreeCalls() const {
    std::vector<std::string> calls;
    for (const std::string& call : port_.calls) {
      if (call.rfind("probe ", 0) != 0)
        calls.push_back(call);
    }
    return calls;
  }

  testing::FakeStore store_;
  testing::FakeAutostart autostart_;
  RecordingPort port_;
  std::int64_t now_ms_ = 0;                     // the steady clock, standing unless a test moves it
  LocalDateTime wall_{2026, 12, 16, 20, 0, 0};  // the wall clock, likewise
  std::unique_ptr<DesktopCore> core_;
};

using Calls = std::vector<std::string>;

// A null `after` means that the recorded calls say enough; commands that leave no call are checked
// by the state they change. Cases that expect an item to be off after one click count on it being
// on with nothing stored.
TEST_F(DesktopCoreTest, EachCommandActsOnceThroughThePortOrTheOrnament) {
  struct Case {
    MenuItem item;
    Calls calls;
    std::function<bool(const DesktopCore&)> after;
  };
  const Case cases[] = {
      {MenuItem::pmiAbout, {"no home page", "about window"}, nullptr},
      {MenuItem::pmiSlow, {"interval 40"}, nullptr},
      {MenuItem::pmiNormal, {"interval 30"}, nullptr},
      {MenuItem::pmiFast, {"interval 20"}, nullptr},
      {MenuItem::pmiQuickly,
       {"interval 10"},
       [](const DesktopCore& core) { return core.menu().Checked(MenuItem::pmiQuickly); }},
      {MenuItem::pmiCountdownShow,
       {},
       [](const DesktopCore& core) { return !core.Checked(MenuItem::pmiCountdownShow); }},
      {MenuItem::pmiJulian,
       {},
       [](const DesktopCore& core) { return core.Checked(MenuItem::pmiJulian); }},
      {MenuItem::pmiSnow,
       {},
       [](const DesktopCore& core) { return !core.ornament().scene().snow().SnowOn; }},
      {MenuItem::pmi50,
       {},
       [](const DesktopCore& core) {
         return core.ornament().surface().constant_alpha() == kTransparencyAlpha[5];
       }},
      {MenuItem::pmiOnTop, {"band normal"}, nullptr},
      {MenuItem::pmiStartUp,
       {},
       [](const DesktopCore& core) { return !core.Checked(MenuItem::pmiStartUp); }},
      {MenuItem::pmiExit, {"close"}, nullptr},
  };
  for (const Case& test : cases) {
    // A new core for each case, so that one command's change doesn't carry over into the next.
    DesktopCore& core = ShownCore();
    core.OnMenuItem(test.item);
    EXPECT_EQ(ProbeFreeCalls(), test.calls) << MenuItemName(test.item);
    // Calling an empty std::function throws, so the cases without a check must be skipped.
    if (test.after) {
      EXPECT_TRUE(test.after(core)) << MenuItemName(test.item);
    }
  }
}

// What OpenHomePage returns decides the rest: on true the about window stays shut, on false it
// opens as the answer instead.
TEST_F(DesktopCoreTest, TheFirstItemAlwaysAnswers) {
  DesktopCore& core = ShownCore();
  port_.home_page_opens = true;
  core.OnMenuItem(MenuItem::pmiAbout);
  EXPECT_EQ(ProbeFreeCalls(), Calls{"home page"}) << "a browser took the home page";
  port_.calls.clear();
  port_.home_page_opens = false;
  core.OnMenuItem(MenuItem::pmiAbout);
  EXPECT_EQ(ProbeFreeCalls(), (Calls{"no home page", "about window"}));
  for (const char* part : {"Frostlume 9.8.7", "/home/user/.config/Frostlume/Frostlume.ini",
                           "Apache License", "DejaVu"}) {
    EXPECT_NE(port_.about_text.find(part), std::string::npos) << part;
  }
}

TEST_F(DesktopCoreTest, KeysMoveTheWindowGiveTheFocusBackAndOpenTheMenu) {
  struct Case {
    Key key;
    bool shift;
    const char* call;
  };
  // An arrow moves the window by one pixel, with shift by ten: 100 - 10 = 90. The menu key has no
  // pointer position to use, so the menu opens at a point fixed to the window, 215 to the right
  // and 148 down from its corner.
  const Case cases[] = {
      {Key::kLeft, false, "move 99,200"},  {Key::kRight, false, "move 101,200"},
      {Key::kUp, false, "move 100,199"},   {Key::kDown, false, "move 100,201"},
      {Key::kLeft, true, "move 90,200"},   {Key::kDown, true, "move 100,210"},
      {Key::kEscape, false, "focus back"}, {Key::kMenu, false, "menu 315,348"},
  };
  for (const Case& test : cases) {
    DesktopCore& core = ShownCore();
    // Set again for each case and after the show, because the port keeps the place the last move
    // left.
    port_.position = {100, 200};
    core.OnKey(test.key, test.shift);
    EXPECT_EQ(ProbeFreeCalls(), Calls{test.call}) << test.call;
  }
}

// The desktop is 1280x800; the scene is 400x267 at (15, 15) in the window. Half of it off the
// desktop is as far as the keys go, and from further off they only bring it back.
TEST_F(DesktopCoreTest, KeysNeverTakeTheSceneOffTheDesktop) {
  struct Case {
    WindowPosition from;
    Key key;
    const char* call;  // empty when the step is not taken
  };
  const Case cases[] = {
      {{-214, 200}, Key::kLeft, "move -215,200"},  // 200 of the 400 columns stay on
      {{-215, 200}, Key::kLeft, ""},
      {{1064, 200}, Key::kRight, "move 1065,200"},
      {{1065, 200}, Key::kRight, ""},
      {{100, 650}, Key::kDown, "move 100,651"},  // 134 of the 267 rows stay on
      {{100, 651}, Key::kDown, ""},
      {{100, -200}, Key::kUp, ""},
      {{-1000, 200}, Key::kLeft, ""},                // lost already: no further
      {{-1000, 200}, Key::kRight, "move -999,200"},  // but back towards the desktop
      {{100, 5000}, Key::kUp, "move 100,4999"},
  };
  for (const Case& test : cases) {
    DesktopCore& core = ShownCore();
    port_.position = test.from;
    core.OnKey(test.key, false);
    EXPECT_EQ(ProbeFreeCalls(), *test.call ? Calls{test.call} : Calls{})
        << test.from.left << "," << test.from.top;
  }
}

TEST_F(DesktopCoreTest, ATransparencyLevelClickedAgainKeepsItsAlphaWithNoMark) {
  DesktopCore& core = ShownCore();
  core.OnMenuItem(MenuItem::pmi30);
  const int rebuilds = port_.rebuilds;
  core.OnMenuItem(MenuItem::pmi30);
  EXPECT_EQ(port_.rebuilds, rebuilds + 1) << "the second click rebuilds the surface too";
  EXPECT_EQ(core.ornament().surface().constant_alpha(), kTransparencyAlpha[3]);
  for (MenuItem level : kTransparencyItems)
    EXPECT_FALSE(core.Checked(level));
  ASSERT_FALSE(port_.puts.empty());
  EXPECT_EQ(port_.puts.back().alpha, kTransparencyAlpha[3]);
  EXPECT_TRUE(port_.puts.back().whole) << "a rebuilt surface goes out whole";
}

TEST_F(DesktopCoreTest, WhereTheDesktopHoldsItOnTopTheItemIsFixedAndThePreferenceKept) {
  store_.Set("OnTop", 0);
  DesktopCore& core = ShownCore(/*held_on_top=*/true);
  EXPECT_TRUE(core.menu().Checked(MenuItem::pmiOnTop)) << "the menu shows what the desktop does";
  EXPECT_FALSE(core.menu().Enabled(MenuItem::pmiOnTop));
  EXPECT_FALSE(core.Checked(MenuItem::pmiOnTop)) << "the settings keep the user's preference";
  core.OnMenuItem(MenuItem::pmiOnTop);
  EXPECT_EQ(ProbeFreeCalls(), Calls{});
  testing::FakeMessages messages;
  core.SaveOnce(messages);
  EXPECT_EQ(store_.ReadInt32("OnTop").value, 0);
}

// The order is the point of this test: place, speed and band are set before the first frame is
// prepared, and the message about unusable settings comes after them. The stored speed 3 is the
// fastest, an interval of 10 ms.
TEST_F(DesktopCoreTest, TheShowAppliesTheStoredSettingsThenSaysWhatWasWrongThenDraws) {
  store_.Set("iSpeed", 3);
  store_.Set("TrVal", 2);
  store_.Set("Left", 300);
  store_.Set("Top", 200);
  // A value of the wrong type must not stop the show: it costs one message that names the setting,
  // while the others still apply.
  store_.SetUnusable("isSnowOn", ReadStatus::kWrongType);
  DesktopCore& core = MakeCore();
  port_.calls.clear();
  port_.puts.clear();
  core.Show();
  const Calls calls = ProbeFreeCalls();
  ASSERT_EQ(calls.size(), 5u);
  EXPECT_EQ(Calls(calls.begin(), calls.begin() + 4),
            (Calls{"move 300,200", "interval 10", "band top", "before first frame"}));
  EXPECT_EQ(calls[4].rfind("message ", 0), 0u) << "the message comes once all is applied";
  EXPECT_NE(calls[4].find("isSnowOn"), std::string::npos);
  EXPECT_EQ(core.ornament().surface().constant_alpha(), kTransparencyAlpha[2]);
  EXPECT_NE(core.menu().Caption(MenuItem::pmiChristmas), "Christmas") << "dated at the show";
  ASSERT_FALSE(port_.puts.empty()) << "the first frame is presented";
  // calls was copied before this, so equality proves that the second show added nothing but
  // perhaps probes.
  core.Show();
  EXPECT_EQ(ProbeFreeCalls(), calls) << "a second show does nothing";
}

TEST_F(DesktopCoreTest, TheCloseSavesOnlyOnceTheSettingsAreTheUsers) {
  DesktopCore& core = MakeCore();
  testing::FakeMessages messages;
  core.SaveOnce(messages);
  EXPECT_TRUE(store_.writes.empty()) << "nothing loaded, nothing saved";
  core.Show();
  core.PointerPressed(PointerButton::kLeft, {100, 100});
  core.PointerReleased(PointerButton::kLeft, {150, 120});
  const WindowPosition moved = port_.position;
  core.OnMenuItem(MenuItem::pmiFast);
  core.SaveOnce(messages);
  EXPECT_EQ(store_.ReadInt32("Left").value, moved.left);
  EXPECT_EQ(store_.ReadInt32("Top").value, moved.top);
  EXPECT_EQ(store_.ReadInt32("iSpeed").value, 2);
  EXPECT_EQ(autostart_.entry, "/usr/bin/frostlume");
}

TEST_F(DesktopCoreTest, TheProbeLooksAtTheSamePointOfTheSceneAtEveryScale) {
  for (int scale : {1, 2, 3}) {
    port_.scale = scale;
    DesktopCore& core = ShownCore();
    core.Tick();
    EXPECT_EQ(port_.calls,
              Calls{"probe " + std::to_string(75 * scale) + "," + std::to_string(40 * scale)});
  }
}

// The window starts at 10,10 and moves by the pointer's distance from the press: pressed at
// 100,100 and moved to 120,130, it goes to 30,40. The release counts as a last motion, which is
// why the left drag ends at 35,45 and the right one moves before its menu opens. When the distance
// is zero no move is asked for.
TEST_F(DesktopCoreTest, ADragFollowsItsOwnButtonAndTheRightOneEndsInTheMenu) {
  struct Step {
    enum { kPress, kMotion, kMotionReleased, kRelease } what;
    PointerButton button;
    ScreenPoint at;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    Calls calls;
  };
  const PointerButton left = PointerButton::kLeft;
  const PointerButton right = PointerButton::kRight;
  const Case cases[] = {
      {"left: the window follows and stops at the release",
       {{Step::kPress, left, {100, 100}},
        {Step::kMotion, left, {120, 130}},
        {Step::kRelease, left, {125, 135}}},
       {"move 30,40", "move 35,45"}},
      {"right: the menu opens where the button came up",
       {{Step::kPress, right, {100, 100}}, {Step::kRelease, right, {140, 100}}},
       {"move 50,10", "menu 140,100"}},
      {"a release without motion opens the menu where it was",
       {{Step::kPress, right, {100, 100}}, {Step::kRelease, right, {100, 100}}},
       {"menu 100,100"}},
      {"a second button neither starts nor ends the move",
       {{Step::kPress, left, {100, 100}},
        {Step::kPress, right, {110, 100}},
        {Step::kRelease, right, {120, 100}},
        {Step::kMotion, left, {130, 100}}},
       {"move 40,10"}},
      {"a motion without the button ends it unmoved",
       {{Step::kPress, left, {100, 100}},
        {Step::kMotionReleased, left, {160, 160}},
        {Step::kMotion, left, {170, 170}}},
       {}},
  };
  for (const Case& test : cases) {
    DesktopCore& core = ShownCore();
    port_.position = {10, 10};
    for (const Step& step : test.steps) {
      switch (step.what) {
        case Step::kPress:
          core.PointerPressed(step.button, step.at);
          break;
        case Step::kMotion:
        // Both kinds of motion take the same call and differ only in whether the button is
        // reported as held. The step's button is not passed on here.
        case Step::kMotionReleased:
          core.PointerMoved(step.at, step.what == Step::kMotion);
          break;
        case Step::kRelease:
          core.PointerReleased(step.button, step.at);
          break;
      }
    }
    EXPECT_EQ(ProbeFreeCalls(), test.calls) << test.name;
    // Applies only to cases whose last step is a release. The case with the second button ends in
    // the middle of its drag and is rightly still moving.
    EXPECT_FALSE(core.drag().moving() && test.steps.back().what == Step::kRelease) << test.name;
  }
}

Calls ProbeFree(const Calls& calls) {
  Calls free;
  std::copy_if(calls.begin(), calls.end(), std::back_inserter(free),
               [](const std::string& call) { return call.rfind("probe ", 0) != 0; });
  return free;
}

// The countdown in words is made once for each reading the badge shows: at the show, at the
// change of the count after local midnight and when another target is checked, and not while
// nothing changes; also while the scene is covered, and where the badge is hidden.
TEST_F(DesktopCoreTest, TheCountdownInWordsIsToldAtTheShowAndAtEachChangeOfItsReading) {
  DesktopCore& core = MakeCore();
  core.Tick();
  EXPECT_EQ(port_.descriptions, Calls{}) << "before the show the dates are not fixed";
  core.Show();
  EXPECT_EQ(port_.descriptions, Calls{"8 days to Christmas, December 25, 2026"});
  struct Step {
    const char* what;
    std::function<void()> act;
    Calls told;
  };
  const Step steps[] = {
      {"ticks the same evening",
       [&] {
         core.Tick();
         wall_ = {2026, 12, 16, 23, 59, 59, 999};
         core.Tick();
       },
       {}},
      // The badge's count is of whole days to 00:00 of the day: 8 still at midnight itself.
      {"midnight",
       [&] {
         wall_ = {2026, 12, 17}, core.Tick();
       },
       {}},
      {"a second after midnight",
       [&] { wall_ = {2026, 12, 17, 0, 0, 1}, core.Tick(); },
       {"7 days to Christmas, December 25, 2026"}},
      {"New Year checked, without a tick",
       [&] { core.OnMenuItem(MenuItem::pmiNewYear); },
       {"14 days to New Year, January 1, 2027"}},
      {"New Year chosen again", [&] { core.OnMenuItem(MenuItem::pmiNewYear); }, {}},
      {"the badge hidden", [&] { core.OnMenuItem(MenuItem::pmiCountdownShow); }, {}},
      {"the next day, the scene covered",
       [&] {
         port_.uppermost = false;
         wall_ = {2026, 12, 18, 9};
         core.Tick();
       },
       {"13 days to New Year, January 1, 2027"}},
      {"Julian Christmas checked",
       [&] { core.OnMenuItem(MenuItem::pmiJulian); },
       {"19 days to Julian Christmas, January 7, 2027"}},
      {"Christmas checked on its eve",
       [&] {
         wall_ = {2026, 12, 24, 18};
         core.OnMenuItem(MenuItem::pmiChristmas);
         core.Tick();
       },
       {"Christmas is tomorrow, December 25, 2026"}},
      {"the day itself",
       [&] { wall_ = {2026, 12, 25, 0, 0, 1}, core.Tick(); },
       {"Christmas is today, December 25, 2026"}},
      {"the day after",
       [&] {
         wall_ = {2026, 12, 26, 8}, core.Tick();
       },
       {"Christmas was yesterday, December 25, 2026"}},
  };
  for (const Step& step : steps) {
    port_.descriptions.clear();
    step.act();
    EXPECT_EQ(port_.descriptions, step.told) << step.what;
  }
}

// In Russian, each count takes its plural form as the days go by: 21 and 1 "день", 2 "дня",
// 5 "дней".
TEST_F(DesktopCoreTest, TheCountdownInWordsTakesTheUsersPluralForms) {
  struct Speaking {
    Speaking() { InstallTranslator(CatalogueTranslator(*FindCatalogue("ru"))); }
    ~Speaking() { InstallTranslator({}); }
  } speaking;
  ASSERT_NE(FindCatalogue("ru"), nullptr);
  wall_ = {2026, 12, 2, 12};  // 22 days to go
  DesktopCore& core = ShownCore();
  const struct {
    LocalDateTime now;
    const char* told;
  } days[] = {
      {{2026, 12, 4}, "21 день до Рождества, December 25, 2026"},
      {{2026, 12, 5}, "20 дней до Рождества, December 25, 2026"},
      {{2026, 12, 20}, "5 дней до Рождества, December 25, 2026"},
      {{2026, 12, 23}, "2 дня до Рождества, December 25, 2026"},
      {{2026, 12, 24}, "1 день до Рождества, December 25, 2026"},
  };
  for (const auto& day : days) {
    port_.descriptions.clear();
    wall_ = day.now;
    core.Tick();
    EXPECT_EQ(port_.descriptions, Calls{day.told}) << day.now.day;
  }
}

// An ornament on the recording port with a steady clock of its own, run on simulated time: the
// snow timer at its 200 ms while it runs, the animation timer at what the core last set (the
// speed's interval counted from when it was set, the covered wakes from the covering).
class TimedOrnament {
 public:
  TimedOrnament() {
    core_ = std::make_unique<DesktopCore>(
        port, DesktopSetup{.first_argument = "",
                           .stored = ReadStoredSettings(store_),
                           .store = store_,
                           .autostart = autostart_,
                           .program_path = "/usr/bin/frostlume",
                           .long_date = FallbackLongDate,
                           .clock = [] { return LocalDateTime{2026, 12, 24, 18, 0, 0}; },
                           .steady_ms = [this] { return now_; },
                           .version = "0.1.0",
                           .settings_place = ""});
    // The show leaves its own calls and puts in the port; a test that compares them clears them
    // first.
    core_->Create();
    core_->Show();
  }

  // Runs the timers up to `end`; covered_wake_ms: how far apart the covered core is woken (the
  // interval it asks for, or, as the ornament was before it asked, every tick).
  // snow_timer_as_asked: whether the snow timer runs only while the core asks for it, or every
  // 200 ms whatever it asks, as the ornament first had it.
  void RunUntil(std::int64_t end, int covered_wake_ms, bool snow_timer_as_asked = true) {
    for (; now_ < end;) {
      now_ += 10;
      if ((!snow_timer_as_asked || port.snow_timer_running) && now_ % kSnowCountIntervalMs == 0) {
        ++snow_wakes;
        core_->CountSnow();
      }
      const bool was_covered = core_->covered();
      if (was_covered ? (now_ - covered_since_) % covered_wake_ms == 0
                      : (now_ - interval_since_) % port.interval == 0) {
        ++wakes;
        core_->Tick();
      }
      if (core_->covered() && !was_covered)
        covered_since_ = now_;
    }
  }
  // A menu command, as chosen now; a new speed's timer counts from here.
  void OnMenuItem(MenuItem item) {
    const int interval = port.interval;
    core_->OnMenuItem(item);
    if (port.interval != interval)
      interval_since_ = now_;
  }

  // Copies the rows one at a time, four bytes a pixel, because the stride may be longer than the
  // row and the padding must not take part in a comparison.
  std::vector<std::uint8_t> Frame() const {
    const ConstBitmapView view = core_->ornament().surface().window_buffer()->view();
    std::vector<std::uint8_t> bytes;
    for (int y = 0; y < view.height(); ++y) {
      const std::uint8_t* row = view.data() + static_cast<std::size_t>(y) * view.stride();
      bytes.insert(bytes.end(), row, row + static_cast<std::size_t>(view.width()) * 4);
    }
    return bytes;
  }

  void SetScreenDark(bool dark) { core_->SetScreenDark(DarkScreen::kScreenSaver, dark); }
  void SetFullScreenInFront(bool in_front) { core_->SetFullScreenInFront(in_front); }
  void StackingChanged() { core_->StackingChanged(); }
  bool covered() const { return core_->covered(); }
  // The clock moves on with no timer firing.
  void Wait(std::int64_t ms) { now_ += ms; }

  RecordingPort port;
  int wakes = 0;       // of the animation timer
  int snow_wakes = 0;  // of the snow timer

 private:
  testing::FakeStore store_;
  testing::FakeAutostart autostart_;
  std::int64_t now_ = 0;
  std::int64_t covered_since_ = 0;
  std::int64_t interval_since_ = 0;
  std::unique_ptr<DesktopCore> core_;
};

// Seen, at every speed: the snow counts run inside the ticks that come due, and the snow timer
// never wakes the ornament; the frames are those of ticks beside a 200 ms snow timer.
TEST(SeenOrnament, TicksCountTheSnowSoTheSnowTimerNeverWakesIt) {
  struct Case {
    MenuItem speed;
    int interval_ms;
  };
  for (const Case& c : {Case{MenuItem::pmiSlow, 40}, Case{MenuItem::pmiNormal, 30},
                        Case{MenuItem::pmiFast, 20}, Case{MenuItem::pmiQuickly, 10}}) {
    TimedOrnament with_snow_timer;
    TimedOrnament ticks_alone;
    for (TimedOrnament* ornament : {&with_snow_timer, &ticks_alone}) {
      ornament->OnMenuItem(c.speed);
      ornament->wakes = 0;
    }
    ASSERT_EQ(ticks_alone.port.interval, c.interval_ms);
    for (std::int64_t until = 1200; until <= 6000; until += 1200) {
      with_snow_timer.RunUntil(until, kCoveredTickMs, false);
      ticks_alone.RunUntil(until, kCoveredTickMs);
      ASSERT_EQ(ticks_alone.Frame(), with_snow_timer.Frame())
          << "at " << until << " ms, every " << c.interval_ms << " ms";
    }
    EXPECT_EQ(ticks_alone.snow_wakes, 0);
    EXPECT_EQ(with_snow_timer.snow_wakes, 6000 / kSnowCountIntervalMs);
    EXPECT_EQ(ticks_alone.wakes, 6000 / c.interval_ms) << "one wake a tick";
    for (const std::string& call : ticks_alone.port.calls)
      EXPECT_EQ(call.find("snow timer"), std::string::npos) << call;
  }
}

TEST(CoveredOrnament, WakesRarelyAndShowsWhatATickAtEveryIntervalWouldHaveShown) {
  // The ornament as it was: both timers run on at their own rates while it is covered.
  TimedOrnament woken_each_tick;
  TimedOrnament woken_as_asked;
  for (TimedOrnament* ornament : {&woken_each_tick, &woken_as_asked}) {
    ornament->RunUntil(2990, 30, ornament != &woken_each_tick);
    ASSERT_EQ(ornament->Frame(), woken_each_tick.Frame()) << "alike while seen";
    // Covered from the tick at 3000 on.
    ornament->port.uppermost = false;
    ornament->port.calls.clear();
    ornament->port.puts.clear();
    ornament->wakes = 0;
  }
  woken_each_tick.RunUntil(6000, 30, false);
  woken_as_asked.RunUntil(6000, kCoveredTickMs);
  const auto asked = [](const RecordingPort& port) {
    Calls calls;
    for (const std::string& call : port.calls) {
      if (call.rfind("probe ", 0) != 0)
        calls.push_back(call);
    }
    return calls;
  };
  EXPECT_EQ(asked(woken_as_asked.port), (Calls{"interval 200"}));
  EXPECT_LE(woken_as_asked.wakes, 3000 / kCoveredTickMs + 1) << "a few wakes a second";
  EXPECT_GE(woken_each_tick.wakes, 3000 / 30);
  EXPECT_TRUE(woken_as_asked.port.puts.empty()) << "covered, nothing new is presented";

  // Seen again from 6000 on: the one woken as asked finds it at its wake at 6200 and draws the
  // tick due at 6180, the ticks before advanced as covered ones; the one woken at every tick,
  // seen again just before 6180, draws that same tick. The scenes are the same.
  woken_as_asked.port.uppermost = true;
  woken_as_asked.RunUntil(6200, kCoveredTickMs);
  EXPECT_EQ(asked(woken_as_asked.port), (Calls{"interval 200", "interval 30"}));
  ASSERT_FALSE(woken_as_asked.port.puts.empty()) << "drawn within a covered wake of being seen";
  woken_each_tick.RunUntil(6160, 30, false);
  woken_each_tick.port.uppermost = true;
  woken_each_tick.RunUntil(6180, 30, false);
  EXPECT_EQ(woken_as_asked.Frame(), woken_each_tick.Frame());
}

TEST(CoveredOrnament, WhereTheDesktopTellsOfChangesItWakesOnceASecondAndDrawsOnceSeen) {
  TimedOrnament woken_each_tick;
  TimedOrnament told;
  told.port.tells_stacking = true;
  for (TimedOrnament* ornament : {&woken_each_tick, &told}) {
    ornament->RunUntil(2990, 30, ornament != &woken_each_tick);
    ornament->port.uppermost = false;  // covered from the tick at 3000 on
    ornament->port.calls.clear();
    ornament->port.puts.clear();
    ornament->wakes = 0;
  }
  woken_each_tick.RunUntil(6000, 30, false);
  told.RunUntil(6000, kWatchedCoveredTickMs);
  const Calls& calls = told.port.calls;
  EXPECT_NE(
      std::find(calls.begin(), calls.end(), "interval " + std::to_string(kWatchedCoveredTickMs)),
      calls.end());
  EXPECT_TRUE(told.port.watching_stacking);
  EXPECT_LE(told.wakes, 3000 / kWatchedCoveredTickMs + 1);

  // Windows come and go elsewhere on the desktop, the scene still covered: nothing is drawn,
  // and the cycle does not run ahead of the clock.
  for (int change = 0; change < 20; ++change)
    told.StackingChanged();
  EXPECT_TRUE(told.port.puts.empty());

  // Uncovered at 6100, between two wakes: drawn at once, the tick due at 6090 with the ticks
  // before it advanced as covered ones, which is what the ornament woken at every tick draws.
  told.Wait(100);
  told.port.uppermost = true;
  told.StackingChanged();
  ASSERT_FALSE(told.port.puts.empty()) << "drawn as soon as the desktop tells";
  EXPECT_FALSE(told.covered());
  EXPECT_FALSE(told.port.watching_stacking);
  EXPECT_EQ(told.port.calls.back(), "interval 30");
  woken_each_tick.RunUntil(6080, 30, false);
  woken_each_tick.port.uppermost = true;
  woken_each_tick.RunUntil(6090, 30, false);
  EXPECT_EQ(told.Frame(), woken_each_tick.Frame());
}

TEST_F(DesktopCoreTest, WhileNobodyCanSeeTheScreenNothingIsProbedOrPresented) {
  DesktopCore& core = ShownCore();
  core.SetScreenDark(DarkScreen::kScreenSaver, true);
  core.SetScreenDark(DarkScreen::kSessionLocked, true);
  core.Tick();
  EXPECT_EQ(port_.calls, (Calls{"interval 200"}))
      << "no probe: the window may well be uppermost on a screen nobody sees";
  EXPECT_TRUE(port_.puts.empty());
  core.SetScreenDark(DarkScreen::kScreenSaver, false);
  core.Tick();
  EXPECT_TRUE(port_.puts.empty()) << "still locked";
  core.SetScreenDark(DarkScreen::kSessionLocked, false);
  EXPECT_FALSE(port_.puts.empty()) << "the screen seen again: the probe looks and draws at once, "
                                      "though the clock stands and no tick is due yet";
  EXPECT_FALSE(core.covered());
}

TEST(CoveredOrnament, DrawsAgainAtTheFirstWakeOnceTheScreenCanBeSeen) {
  TimedOrnament ornament;
  ornament.RunUntil(990, 30);
  ornament.SetScreenDark(true);
  ornament.RunUntil(3000, kCoveredTickMs);
  ornament.port.puts.clear();
  ornament.port.calls.clear();
  ornament.SetScreenDark(false);
  // A span of one covered interval holds exactly one covered wake, wherever the covering began, so
  // this is just long enough.
  ornament.RunUntil(3000 + kCoveredTickMs, kCoveredTickMs);
  EXPECT_FALSE(ornament.port.puts.empty()) << "drawn within one covered wake";
  // The short interval must be asked for again, or the ornament would go on at the slow covered
  // rate. Only its presence is checked, not its place among the calls.
  EXPECT_NE(std::find(ornament.port.calls.begin(), ornament.port.calls.end(), "interval 30"),
            ornament.port.calls.end());
}

// The core may send only the damage while the window still shows the last present in the same
// place. A loss or a move breaks that for one present: the next goes out whole, and the one after
// it is partial again.
TEST_F(DesktopCoreTest, ATickSendsItsDamageUntilTheWindowLosesItsPixelsOrMoves) {
  DesktopCore& core = ShownCore();
  core.Tick();
  ASSERT_EQ(port_.puts.size(), 1u);
  EXPECT_FALSE(port_.puts.back().whole);
  core.WindowLost();
  core.Tick();
  EXPECT_TRUE(port_.puts.back().whole) << "after a loss";
  core.Tick();
  EXPECT_FALSE(port_.puts.back().whole);
  // Changed behind the core's back, without MoveTo, as when the desktop itself moves the window.
  // The core can notice it only by asking the port.
  port_.position = {400, 300};
  core.Tick();
  EXPECT_TRUE(port_.puts.back().whole) << "at a new place";
  port_.uppermost = false;
  // The number so far, since puts also holds the earlier ticks; a covered tick must add none.
  const std::size_t sent = port_.puts.size();
  core.Tick();
  EXPECT_EQ(port_.puts.size(), sent) << "covered: the window keeps what it shows";
}

TEST(CoveredOrnament, BesideAFullScreenProgramItStepsAsideAndShowsAfterwardsTheTickItReached) {
  TimedOrnament woken_each_tick;
  TimedOrnament beside;
  for (TimedOrnament* ornament : {&woken_each_tick, &beside}) {
    ornament->RunUntil(2990, 30, ornament != &woken_each_tick);
    ornament->port.calls.clear();
    ornament->port.puts.clear();
    ornament->wakes = 0;
  }
  // A full-screen program comes to the front at 3000: the ornament steps aside and wakes five
  // times a second, probing nothing; its cycle and the snow counts go on.
  beside.Wait(10);
  beside.SetFullScreenInFront(true);
  EXPECT_EQ(beside.port.calls, (Calls{"step aside", "interval 200"}));
  woken_each_tick.port.uppermost = false;
  woken_each_tick.RunUntil(6080, 30, false);
  beside.RunUntil(6080, kCoveredTickMs);
  EXPECT_LE(beside.wakes, 3080 / kCoveredTickMs + 1);
  EXPECT_TRUE(beside.port.puts.empty()) << "nothing presented beside the program";
  EXPECT_EQ(std::count_if(beside.port.calls.begin(), beside.port.calls.end(),
                          [](const std::string& call) { return call.rfind("probe ", 0) == 0; }),
            0);

  // Gone at 6090: back in the user's band, drawn at once and whole, the tick the clock reached.
  beside.port.calls.clear();
  beside.Wait(10);
  beside.SetFullScreenInFront(false);
  EXPECT_EQ(ProbeFree(beside.port.calls), (Calls{"step back", "band top", "interval 30"}));
  ASSERT_EQ(beside.port.puts.size(), 1u);
  EXPECT_TRUE(beside.port.puts.back().whole);
  woken_each_tick.port.uppermost = true;
  woken_each_tick.RunUntil(6090, 30, false);
  EXPECT_EQ(beside.Frame(), woken_each_tick.Frame());
}

TEST_F(DesktopCoreTest, TheBandWaitsBesideAFullScreenProgram) {
  DesktopCore& core = ShownCore();
  core.SetFullScreenInFront(true);
  port_.calls.clear();
  core.OnMenuItem(MenuItem::pmiOnTop);
  EXPECT_EQ(ProbeFreeCalls(), Calls{}) << "the mark moves, the band waits";
  core.SetFullScreenInFront(false);
  EXPECT_EQ(ProbeFreeCalls().at(1), "band normal") << "the band the user chose meanwhile";
}

TEST_F(DesktopCoreTest, MessagesComeOneAtATimeAndNoneIsLostOrRepeated) {
  DesktopCore& core = ShownCore();
  // While the first box is open, the timers bring the same failure again and another message.
  port_.while_message_open = [&] {
    core.Say("UpdateLayeredWindow error");
    core.Say("The settings could not be saved");
    core.Say("The settings could not be saved");
  };
  core.Say("UpdateLayeredWindow error");
  EXPECT_EQ(ProbeFreeCalls(), (Calls{"message UpdateLayeredWindow error",
                                     "message The settings could not be saved"}));
  core.Say("UpdateLayeredWindow error");
  EXPECT_EQ(ProbeFreeCalls().size(), 3u) << "once dismissed, a message may come again";
}

TEST_F(DesktopCoreTest, ANewScaleShowsTheResizedWindowWholeWithoutATick) {
  DesktopCore& core = ShownCore();
  const std::vector<std::uint8_t> before = [&] {
    const ConstBitmapView view = core.ornament().surface().window_buffer()->view();
    return std::vector<std::uint8_t>(view.data(), view.data() + view.stride() * view.height());
  }();
  port_.scale = 2;
  port_.size = {};
  core.ScaleChanged();
  EXPECT_EQ(port_.size, std::make_pair(430, 297)) << "sized in surface pixels, at the new scale";
  ASSERT_EQ(port_.puts.size(), 1u);
  EXPECT_TRUE(port_.puts.back().whole);
  const ConstBitmapView view = core.ornament().surface().window_buffer()->view();
  EXPECT_EQ(std::vector<std::uint8_t>(view.data(), view.data() + view.stride() * view.height()),
            before)
      << "the cycle did not move on";
  core.SetScreenDark(DarkScreen::kDisplayOff, true);
  port_.scale = 1;
  core.ScaleChanged();
  EXPECT_EQ(port_.puts.size(), 1u) << "nobody sees the screen";
  core.SetScreenDark(DarkScreen::kDisplayOff, false);
  EXPECT_TRUE(port_.puts.back().whole) << "once seen, the window gets everything";
}

TEST_F(DesktopCoreTest, TheSaveAtTheEndIsMadeOnce) {
  DesktopCore& core = ShownCore();
  testing::FakeMessages messages;
  EXPECT_TRUE(core.SaveOnce(messages));
  const std::size_t written = store_.writes.size();
  EXPECT_FALSE(core.SaveOnce(messages)) << "the session's end after a close";
  EXPECT_FALSE(core.SaveOnce());
  EXPECT_EQ(store_.writes.size(), written);
}

TEST(SkyClockOrnament, WithTheItemOnTheCycleStandsWhereTheSunIsAtTheZonesPlace) {
  // 20:00 in Berlin in December: long after civil dusk, a night tick. Without the item the
  // cycle starts at its beginning as always.
  const LocalDateTime evening{2026, 12, 16, 20, 0, 0};
  SkyClock berlin(SkyPlace{ChoosePlace(std::nullopt, "Europe/Berlin").point});
  const std::int32_t night = berlin.CycleTickAt(evening, 60);
  ASSERT_GT(night, 3700) << "the mapping's night";
  for (const bool on : {false, true}) {
    SCOPED_TRACE(on ? "on" : "off");
    testing::FakeStore store;
    testing::FakeAutostart autostart;
    if (on)
      store.Set("SkyClock", 1);
    RecordingPort port;
    std::int64_t now_ms = 0;
    DesktopCore core(port, DesktopSetup{.first_argument = "",
                                        .stored = ReadStoredSettings(store),
                                        .store = store,
                                        .autostart = autostart,
                                        .program_path = "/usr/bin/frostlume",
                                        .long_date = FallbackLongDate,
                                        .clock = [&] { return evening; },
                                        .steady_ms = [&] { return now_ms; },
                                        .zone_name = "Europe/Berlin",
                                        .utc_offset = [](const LocalDateTime&) { return 60; },
                                        .version = "0.1.0",
                                        .settings_place = ""});
    core.Create();
    core.Show();
    const std::int32_t tick = core.ornament().CycleTick();
    if (on) {
      EXPECT_LE(std::abs(tick - night), 1) << "drawn at the clock's tick";
    } else {
      EXPECT_LE(tick, 1);
    }
    // Covered for a minute of the steady clock with the wall clock standing: the cycle on the
    // clock stays at the clock's tick, the free one runs on.
    port.uppermost = false;
    core.Tick();
    now_ms += 60'000;
    core.Tick();
    if (on) {
      EXPECT_LE(std::abs(core.ornament().CycleTick() - night), 1);
    } else {
      EXPECT_GT(core.ornament().CycleTick(), 1000);
    }
  }
}

#ifndef _WIN32
// TZ for one test, and the C library's zone with it.
class ZoneForTest {
 public:
  explicit ZoneForTest(const char* zone) {
    if (const char* old = std::getenv("TZ"))
      old_ = old;
    ::setenv("TZ", zone, 1);
    ::tzset();
  }
  ~ZoneForTest() {
    if (old_)
      ::setenv("TZ", old_->c_str(), 1);
    else
      ::unsetenv("TZ");
    ::tzset();
  }
  ZoneForTest(const ZoneForTest&) = delete;
  ZoneForTest& operator=(const ZoneForTest&) = delete;

 private:
  std::optional<std::string> old_;
};

TEST(SkyClockOrnament, StartedAtAnyHourOfTheNightItShowsTheFrameTheRenderGives) {
  // The running ornament and `--render --sky-clock --now` each take the offset and the zone's
  // place from TZ, and the end-to-end test holds the one to the other in whichever zone is in
  // its small hours then. Here the moments that a run meets only at some hours of the day: east
  // of UTC after midnight, where the local date is a day ahead of UTC's (Moscow at 01:45 is
  // 22:45 of the day before), with the moon up and after it has gone; a half-hour zone; the
  // southern summer's short night; polar night.
  struct Moment {
    const char* zone;
    const char* now;
  };
  for (const Moment& moment : {Moment{"Europe/Moscow", "2027-01-03T01:45:00"},
                               Moment{"Europe/Moscow", "2027-01-03T04:10:00"},
                               Moment{"Europe/Berlin", "2026-12-24T23:50:00"},
                               Moment{"America/Los_Angeles", "2026-12-25T03:20:00"},
                               Moment{"Asia/Kolkata", "2027-01-03T00:15:00"},
                               Moment{"Australia/Sydney", "2026-12-25T01:05:00"},
                               Moment{"Pacific/Auckland", "2027-01-03T02:35:00"},
                               Moment{"Arctic/Longyearbyen", "2026-12-21T02:40:00"}}) {
    SCOPED_TRACE(std::string(moment.zone) + " at " + moment.now);
    const ZoneForTest zone(moment.zone);
    const LocalDateTime now = *ParseLocalDateTime(moment.now);
    testing::FakeStore store;
    testing::FakeAutostart autostart;
    store.Set("SkyClock", 1);
    store.Set("isSnowOn", 0);
    store.Set("CountdownShow", 0);
    RecordingPort port;
    DesktopCore core(port, DesktopSetup{.first_argument = "",
                                        .stored = ReadStoredSettings(store),
                                        .store = store,
                                        .autostart = autostart,
                                        .program_path = "/usr/bin/frostlume",
                                        .long_date = FallbackLongDate,
                                        .clock = [&] { return now; },
                                        .steady_ms = [] { return std::int64_t{0}; },
                                        .zone_name = LocalZoneName(),
                                        .version = "0.1.0",
                                        .settings_place = ""});
    core.Create();
    core.Show();
    const std::int32_t shown_tick = (core.ornament().CycleTick() + kLastCycleTick) % kCycleLength;
    EXPECT_GE(shown_tick, kCivilDuskTick) << "a night's tick";

    RenderOptions options;
    options.now = now;
    options.snow = false;
    options.countdown_show = false;
    options.sky_clock = true;
    const Bitmap rendered = RenderSurface(options);
    const ConstBitmapView shown = core.ornament().surface().window_buffer()->view();
    ASSERT_EQ(shown.width(), rendered.width());
    ASSERT_EQ(shown.height(), rendered.height());
    int differing_rows = 0;
    for (int y = 0; y < shown.height(); ++y) {
      const auto a = shown.row(y);
      const auto b = rendered.view().row(y);
      differing_rows += !std::equal(a.begin(), a.begin() + shown.width() * 4, b.begin());
    }
    EXPECT_EQ(differing_rows, 0);
  }
}
#endif

}  // namespace
}  // namespace frostlume
