// LoadSettings and SaveSettings against an in-memory store, autostart entry and window.
#include "settings/settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "scene/random.h"
#include "settings/placement.h"
#include "tests/settings/fakes.h"
#include "tests/settings/observed_form.h"

namespace frostlume {
namespace {

using testing::FakeAutostart;
using testing::FakeForm;
using testing::FakeMessages;
using testing::FakeStore;
using testing::ObservedSettings;

// A 1920x1080 screen with a 30-pixel panel along its bottom.
constexpr ScreenRect kWorkArea{0, 0, 1920, 1050};
// The whole screen, 30 pixels taller than the work area. Stored positions are judged against the
// desktop, while a first start takes its corner from the work area.
constexpr ScreenRect kDesktop{0, 0, 1920, 1080};
// The first start's corner of that work area: 5 pixels from its right edge, on its bottom edge.
constexpr WindowPosition kCorner{1920 - 430 - 5, 1050 - 297};

// One start of the program: its own store, entry, window and generator.
struct LoadRun {
  // Returns the run itself so that a test can write run.Load().Seen(). What LoadSettings returns
  // is dropped; tests that need it call LoadSettings directly.
  LoadRun& Load() {
    LoadSettings(store, autostart, form, environment, messages);
    return *this;
  }
  // Where a start puts a window stored at `stored`.
  WindowPosition PlaceFrom(WindowPosition stored) {
    // Both halves are stored, because a position with one half missing counts as a first start and
    // would give the corner instead.
    store.Set(kLeftValue, stored.left);
    store.Set(kTopValue, stored.top);
    Load();
    return form.position;
  }
  ObservedSettings Seen() const { return Observe(form); }

  FakeStore store;
  FakeAutostart autostart;
  FakeForm form;
  FakeMessages messages;
  Random random;
  // Declared after `random`, which it refers to: members are initialised in order of declaration.
  // Tests can therefore watch the generator through the run. No monitors are listed; tests about
  // monitors add their own.
  StartEnvironment environment{
      .first_argument = {}, .work_area = kWorkArea, .desktop = kDesktop, .random = random};
};

// A store in which every value differs from its default.
void StoreAll(FakeStore& store) {
  store.Set(kOnTopValue, 0);
  store.Set(kCountdownShowValue, 0);
  store.Set(kTrValValue, 3);
  store.Set(kTopValue, 100);
  store.Set(kLeftValue, 200);
  store.Set(kICountdownValue, 2);
  store.Set(kISpeedValue, 3);
  store.Set(kIsSnowOnValue, 0);
}

ObservedSettings Defaults() {
  // A default-constructed ObservedSettings already describes a first start, apart from the
  // position, which depends on the work area.
  ObservedSettings seen;
  seen.position = kCorner;
  return seen;
}

// What StoreAll's values give, with no autostart entry present.
ObservedSettings AllStored() {
  ObservedSettings seen;
  seen.on_top_checked = false;
  seen.stays_on_top = false;
  seen.countdown_show = false;
  seen.transparency = {MenuItem::pmi30};
  // 30% is three steps of 22 below opaque: 255 - 3 * 22 = 189.
  seen.constant_alpha = 189;
  seen.countdown = {MenuItem::pmiJulian};
  seen.speed = {MenuItem::pmiQuickly};
  // Stored speed 3 is the fastest: the tick is 40 ms less 10 for each step, so 40 - 3 * 10 = 10.
  seen.interval_ms = 10;
  seen.snow_checked = false;
  seen.snow_on = false;
  // Left comes first here, although StoreAll sets Top before it.
  seen.position = {200, 100};
  // A stored position makes this a later start, where start-up follows the entry, and there is
  // none.
  seen.start_up = false;
  return seen;
}

TEST(LoadSettings, EmptyStoreIsAFirstStartWithTheDefaults) {
  LoadRun run;
  run.Load();
  EXPECT_EQ(run.Seen(), Defaults());
  EXPECT_TRUE(run.messages.shown.empty());
  EXPECT_EQ(run.random.draws(), 0u) << "only \"add\" may touch the generator";
  EXPECT_EQ(run.store.opens, 1);
  EXPECT_EQ(run.store.closes, 1);
  // The fake counts calls made outside an open store, so this checks the order: open, read, close.
  EXPECT_EQ(run.store.calls_while_closed, 0);
  // Placed first; then transparency, speed and the on-top band, in that order.
  EXPECT_EQ(run.form.calls, (std::vector<std::string>{"place", "opacity", "speed", "on top"}));
}

TEST(LoadSettings, AppliesEveryStoredValue) {
  LoadRun run;
  StoreAll(run.store);
  run.Load();
  EXPECT_EQ(run.Seen(), AllStored());
  EXPECT_TRUE(run.messages.shown.empty());
  EXPECT_TRUE(run.store.writes.empty()) << "loading writes nothing";
}

TEST(LoadSettings, AnAbsentValueKeepsItsDefaultAndTheOthersLoad) {
  struct Case {
    std::string_view absent;
    // Edits the AllStored expectation, so each row states only what the missing value changes.
    std::function<void(ObservedSettings&)> expect;
  };
  const Case cases[] = {
      {kOnTopValue,
       [](ObservedSettings& s) {
         s.on_top_checked = true;
         s.stays_on_top = true;
       }},
      {kCountdownShowValue, [](ObservedSettings& s) { s.countdown_show = true; }},
      {kTrValValue,
       [](ObservedSettings& s) {
         // The absent value must still set both the check mark and the alpha, or the menu and the
         // window would disagree.
         s.transparency = {MenuItem::pmi0};
         s.constant_alpha = 255;
       }},
      {kICountdownValue, [](ObservedSettings& s) { s.countdown = {MenuItem::pmiChristmas}; }},
      {kISpeedValue,
       [](ObservedSettings& s) {
         s.speed = {MenuItem::pmiNormal};
         s.interval_ms = 30;
       }},
      {kIsSnowOnValue,
       [](ObservedSettings& s) {
         s.snow_checked = true;
         s.snow_on = true;
       }},
      // Without a whole stored position this is a first start: the corner, and start-up stays
      // checked although no entry is there.
      {kTopValue,
       [](ObservedSettings& s) {
         // One missing half discards the other: Left 200 is still stored here, yet the window goes
         // to the corner.
         s.position = kCorner;
         s.start_up = true;
       }},
      {kLeftValue,
       [](ObservedSettings& s) {
         s.position = kCorner;
         s.start_up = true;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.absent);
    LoadRun run;
    StoreAll(run.store);
    // Seven values stay stored, all unlike their defaults, so a load that gave up at the missing
    // one would show in the comparison.
    run.store.Erase(c.absent);
    ObservedSettings expected = AllStored();
    c.expect(expected);
    EXPECT_EQ(run.Load().Seen(), expected);
    EXPECT_TRUE(run.messages.shown.empty());
  }
}

TEST(LoadSettings, StoredNumbersMapToCheckMarksAndHandlers) {
  struct Case {
    std::string_view name;
    std::int32_t stored;
    std::function<void(ObservedSettings&)> expect;
  };
  // Builds the expectation for one transparency row. The inner lambda copies item and alpha, since
  // it is called long after this call has returned and references to them would dangle.
  const auto level = [](MenuItem item, std::uint8_t alpha) {
    return [=](ObservedSettings& s) {
      s.transparency = {item};
      s.constant_alpha = alpha;
    };
  };
  const auto speed = [](MenuItem item, int interval_ms) {
    return [=](ObservedSettings& s) {
      s.speed = {item};
      s.interval_ms = interval_ms;
    };
  };
  const auto countdown = [](MenuItem item) {
    return [=](ObservedSettings& s) { s.countdown = {item}; };
  };
  // For stored numbers that end in the default state, either because they mean the same or because
  // they are unknown: countdown 3 leaves Christmas checked.
  const auto unchanged = [](ObservedSettings&) {};
  // Lowest-byte examples: 265 is 256 + 9 and so reads as 9, and 256 leaves 0. The alphas follow
  // 255 - 22 * step, so step 1 gives 233 and step 9 gives 57.
  const Case cases[] = {
      {kTrValValue, 0, level(MenuItem::pmi0, 255)},
      {kTrValValue, 1, level(MenuItem::pmi10, 233)},
      {kTrValValue, 9, level(MenuItem::pmi90, 57)},
      // Only the lowest byte counts.
      {kTrValValue, 265, level(MenuItem::pmi90, 57)},
      {kTrValValue, 256, level(MenuItem::pmi0, 255)},
      {kTrValValue, -247, level(MenuItem::pmi90, 57)},  // 0xFFFFFF09
      // The whole lowest byte: 19 is 0x13 and 275 is 0x113, beyond "90%" both, though their
      // lowest four bits would read as "30%".
      {kTrValValue, 19, level(MenuItem::pmi0, 255)},
      {kTrValValue, 275, level(MenuItem::pmi0, 255)},
      // Beyond "90%": opaque "0%", never the invisible creation alpha.
      {kTrValValue, 10, level(MenuItem::pmi0, 255)},
      {kTrValValue, 255, level(MenuItem::pmi0, 255)},
      {kTrValValue, -1, level(MenuItem::pmi0, 255)},
      {kISpeedValue, 0, speed(MenuItem::pmiSlow, 40)},
      {kISpeedValue, 2, speed(MenuItem::pmiFast, 20)},
      {kISpeedValue, 3, speed(MenuItem::pmiQuickly, 10)},
      // An unknown speed runs Normal, so the checked item and the tick length agree.
      {kISpeedValue, 4, speed(MenuItem::pmiNormal, 30)},
      {kISpeedValue, -1, speed(MenuItem::pmiNormal, 30)},
      {kICountdownValue, 1, countdown(MenuItem::pmiNewYear)},
      {kICountdownValue, 2, countdown(MenuItem::pmiJulian)},
      {kICountdownValue, 3, unchanged},
      {kICountdownValue, -1, unchanged},
      // Any non-zero integer is true.
      {kOnTopValue, 2, unchanged},
      {kOnTopValue, -1, unchanged},
      {kOnTopValue, 0,
       [](ObservedSettings& s) {
         s.on_top_checked = false;
         s.stays_on_top = false;
       }},
      {kCountdownShowValue, 0, [](ObservedSettings& s) { s.countdown_show = false; }},
      {kIsSnowOnValue, 7, unchanged},
      {kIsSnowOnValue, 0,
       [](ObservedSettings& s) {
         s.snow_checked = false;
         s.snow_on = false;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " = " + std::to_string(c.stored));
    LoadRun run;
    // Only this value is stored, so there is no position and the rest must match a first start's
    // defaults.
    run.store.Set(c.name, c.stored);
    ObservedSettings expected = Defaults();
    c.expect(expected);
    EXPECT_EQ(run.Load().Seen(), expected);
  }
}

TEST(LoadSettings, StoredPositionIsKeptOnTheDesktopAndEachLostAxisBroughtBack) {
  struct Case {
    const char* what;
    ScreenRect desktop;
    WindowPosition stored;
    WindowPosition expected;
  };
  constexpr ScreenRect kOne = kDesktop;
  constexpr ScreenRect kRightOfPrimary{0, 0, 3840, 1080};
  constexpr ScreenRect kLeftOfPrimary{-1920, 0, 3840, 1080};
  constexpr ScreenRect kAbovePrimary{0, -1080, 1920, 2160};
  // Left may run from the desktop's left - 70 to its right - 30, top from its top - 140 to its
  // bottom - 30. An axis outside its range is set to the desktop's left + 550 or top + 350, and
  // the other axis is kept. On the desktop that begins at -1920, the lowest left is -1990, and
  // -1991 becomes -1920 + 550 = -1370.
  const Case cases[] = {
      {"on screen", kOne, {300, 200}, {300, 200}},
      {"far left", kOne, {-500, 100}, {550, 100}},
      {"far below", kOne, {100, 5000}, {100, 350}},
      {"both lost", kOne, {-500, 5000}, {550, 350}},
      {"limits of left and top stay", kOne, {-70, -140}, {-70, -140}},
      {"one past the left and top limits", kOne, {-71, -141}, {550, 350}},
      {"30 pixels left on the right and bottom stay", kOne, {1890, 1050}, {1890, 1050}},
      {"29 pixels left on the right and bottom", kOne, {1891, 1051}, {550, 350}},
      {"second screen to the right", kRightOfPrimary, {2500, 600}, {2500, 600}},
      {"beyond the second screen", kRightOfPrimary, {3811, 600}, {550, 600}},
      {"second screen to the left", kLeftOfPrimary, {-1500, 200}, {-1500, 200}},
      {"left limit of a desktop left of 0", kLeftOfPrimary, {-1990, 200}, {-1990, 200}},
      {"beyond a desktop left of 0", kLeftOfPrimary, {-1991, 200}, {-1370, 200}},
      {"second screen above", kAbovePrimary, {100, -900}, {100, -900}},
      {"above a desktop above 0", kAbovePrimary, {100, -1221}, {100, -730}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LoadRun run;
    // Only the desktop varies; the work area stays the primary one, as it has no part in
    // correcting a stored position here.
    run.environment.desktop = c.desktop;
    const WindowPosition placed = run.PlaceFrom(c.stored);
    EXPECT_EQ(placed, c.expected) << "got (" << placed.left << ", " << placed.top << ")";
  }
}

TEST(LoadSettings, WithSeveralMonitorsAPositionStaysOnlyWhereTheSceneCanBeSeen) {
  // A laptop's 1280x800 screen with an 800x600 monitor on its right, and on a taller desktop a
  // monitor above the primary one with a panel along its top.
  const std::vector<Monitor> side_by_side = {{{0, 0, 1280, 800}, {0, 0, 1280, 800}},
                                             {{1280, 0, 800, 600}, {1280, 0, 800, 600}}};
  const std::vector<Monitor> stacked = {{{0, 0, 1920, 1080}, {0, 0, 1920, 1050}},
                                        {{0, -1080, 1920, 1080}, {0, -1053, 1920, 1053}}};
  struct Case {
    const char* what;
    // A reference to one of the two vectors above, which outlive the table.
    const std::vector<Monitor>& monitors;
    WindowPosition stored;
    WindowPosition expected;
  };
  // A position without enough of the scene on one monitor goes to the corner of a monitor's work
  // area. At {1700, 650} the window is inside the common rectangle but on no screen, and gets the
  // second monitor's corner: 2080 - 430 - 5 = 1645 and 600 - 297 = 303. At column 1065 exactly 215
  // of the 430 columns lie on each side of the border, which is still enough.
  const Case cases[] = {
      {"on the primary monitor", side_by_side, {300, 200}, {300, 200}},
      {"on the second monitor", side_by_side, {1400, 100}, {1400, 100}},
      {"across both, most on the first", side_by_side, {1000, 300}, {1000, 300}},
      {"half of the scene on the second", side_by_side, {1065, 100}, {1065, 100}},
      {"less than half on any", side_by_side, {1066, 500}, {845, 503}},
      {"in the corner below the second", side_by_side, {1700, 650}, {1645, 303}},
      {"far off to the left", side_by_side, {-500, 5000}, {845, 503}},
      {"far off to the right", side_by_side, {5000, 100}, {1645, 303}},
      {"on the monitor above", stacked, {300, -900}, {300, -900}},
      {"above the monitor above", stacked, {300, -3000}, {1485, -297}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LoadRun run;
    run.environment.monitors = c.monitors;
    // The first monitor in the list plays the primary one.
    run.environment.work_area = c.monitors.front().work_area;
    ScreenRect desktop = c.monitors.front().geometry;
    for (const Monitor& monitor : c.monitors) {
      // Right and bottom are worked out before left and top move, because the width and height set
      // below are measured from the new left and top. For the stacked pair, bottom stays 1080
      // while top becomes -1080, so the height is 2160.
      const int right = std::max(desktop.right(), monitor.geometry.right());
      const int bottom = std::max(desktop.bottom(), monitor.geometry.bottom());
      desktop.left = std::min(desktop.left, monitor.geometry.left);
      desktop.top = std::min(desktop.top, monitor.geometry.top);
      desktop.width = right - desktop.left;
      desktop.height = bottom - desktop.top;
    }
    run.environment.desktop = desktop;
    const WindowPosition placed = run.PlaceFrom(c.stored);
    EXPECT_EQ(placed, c.expected) << "got (" << placed.left << ", " << placed.top << ")";
  }
}

TEST(LoadSettings, OnOneSmallScreenACorrectionThatLeavesTheSceneOffGoesToTheFirstPlace) {
  struct Case {
    const char* what;
    ScreenRect screen;
    WindowPosition stored;
    WindowPosition expected;
  };
  // A position inside the limits is kept even if little of it shows: 770 is 800 - 30. A corrected
  // one must hold the whole scene: column 550 on an 800-pixel screen leaves 250 of 430 columns, so
  // the first start's place is used, 800 - 435 = 365 and 600 - 297 = 303. On 1280x800 the
  // corrected window ends at 980 and 647 and fits.
  const Case cases[] = {
      {"kept as the rule keeps it, though mostly off", {0, 0, 800, 600}, {770, 570}, {770, 570}},
      {"column 550 would leave half the scene off", {0, 0, 800, 600}, {-500, 100}, {365, 303}},
      {"row 350 would leave the scene's bottom off", {0, 0, 1280, 600}, {100, 5000}, {845, 303}},
      {"a small screen", {0, 0, 640, 480}, {3000, -3000}, {205, 183}},
      {"a screen the correction fits", {0, 0, 1280, 800}, {-500, 5000}, {550, 350}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LoadRun run;
    // Listing the monitor matters, since the check that the scene fits is made against monitors
    // and not against the desktop alone.
    run.environment.monitors = {{c.screen, c.screen}};
    run.environment.work_area = c.screen;
    run.environment.desktop = c.screen;
    const WindowPosition placed = run.PlaceFrom(c.stored);
    EXPECT_EQ(placed, c.expected) << "got (" << placed.left << ", " << placed.top << ")";
  }
}

TEST(LoadSettings, AScaledWindowIsPlacedByItsSizeOnTheScreen) {
  LoadRun first;
  // Doubles the window to 860x594. The 5-pixel gap at the right edge is not scaled.
  first.environment.window.scale = 2;
  first.Load();
  EXPECT_EQ(first.form.position, (WindowPosition{1920 - 860 - 5, 1050 - 594}));

  // At twice the size a corrected place no longer holds the whole scene on a 1280x800 screen.
  LoadRun stored;
  const ScreenRect screen{0, 0, 1280, 800};
  stored.environment.window.scale = 2;
  stored.environment.monitors = {{screen, screen}};
  stored.environment.work_area = screen;
  stored.environment.desktop = screen;
  // Column -500 would be corrected to 550, but 550 + 860 = 1410 runs past the 1280-pixel screen,
  // so the window goes to 415, 206 instead.
  stored.store.Set(kLeftValue, -500);
  stored.store.Set(kTopValue, 100);
  stored.Load();
  EXPECT_EQ(stored.form.position, (WindowPosition{1280 - 860 - 5, 800 - 594}));

  // A place the correction keeps, at the window's size at its scale: kept while half of the
  // scene is on the screen, the first start's place otherwise; at one pixel a pixel, kept.
  struct Case {
    const char* what;
    int scale;
    WindowPosition stored;
    WindowPosition expected;
  };
  // Scaled windows need about half their area on the screen. At 2x, {1485, 783} shows 435 of 860
  // columns and 297 of 594 rows, about a quarter, and is moved; column 1490 with all rows shows
  // exactly half and stays. At 3x the window is 1290x891, so row 680 shows only 400 rows and is
  // moved.
  const Case cases[] = {
      {"the first start's place at 1x, at 2x", 2, {1485, 783}, {1920 - 860 - 5, 1080 - 594}},
      {"the same at 1x", 1, {1485, 783}, {1485, 783}},
      {"mostly off at 1x is the correction's own rule", 1, {1880, 1040}, {1880, 1040}},
      {"half of the scene on at 2x", 2, {1920 - 430, 100}, {1920 - 430, 100}},
      {"just under half of it on", 2, {1920 - 414, 100}, {1920 - 860 - 5, 1080 - 594}},
      {"at 3x, half of it on", 3, {1920 - 645, 100}, {1920 - 645, 100}},
      {"at 3x, a little further", 3, {1920 - 640, 100}, {1920 - 1290 - 5, 1080 - 891}},
      {"at 3x, below the bottom", 3, {0, 1080 - 400}, {1920 - 1290 - 5, 1080 - 891}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LoadRun run;
    // No panel this time: the work area equals the screen, so the expected rows count from 1080
    // and not from 1050.
    const ScreenRect full_hd{0, 0, 1920, 1080};
    run.environment.window.scale = c.scale;
    run.environment.monitors = {{full_hd, full_hd}};
    run.environment.work_area = full_hd;
    run.environment.desktop = full_hd;
    const WindowPosition placed = run.PlaceFrom(c.stored);
    EXPECT_EQ(placed, c.expected) << "got (" << placed.left << ", " << placed.top << ")";
  }
}

TEST(LoadSettings, FirstStartTakesTheWorkAreasBottomRightCorner) {
  struct Case {
    ScreenRect work_area;
    WindowPosition expected;
  };
  // Left is the area's left + width - 435, top its top + height - 297. For the last row that is
  // 1920 + 1280 - 435 = 2765 and 1024 - 297 = 727.
  const Case cases[] = {
      {{0, 0, 1920, 1050}, {1485, 753}},
      {{0, 27, 1920, 1053}, {1485, 783}},    // a panel along the top
      {{64, 0, 1856, 1080}, {1485, 783}},    // a dock along the left
      {{1920, 0, 1280, 1024}, {2765, 727}},  // the primary screen right of another
  };
  for (const Case& c : cases) {
    LoadRun run;
    // The desktop is left at 1920 wide, so the last row also shows that a first start's place does
    // not go through the correction for stored positions, which would have moved 2765.
    run.environment.work_area = c.work_area;
    run.Load();
    EXPECT_EQ(run.form.position, c.expected)
        << "work area at (" << c.work_area.left << ", " << c.work_area.top << ")";
  }
}

TEST(LoadSettings, AddSeedsTheGeneratorFromTheClockAndPlacesAtRandom) {
  constexpr std::uint64_t kSeed = 0x5eed;
  constexpr ScreenRect kPanelOnTop{0, 27, 1920, 1053};
  // Whatever state the generator is in, the clock's seed decides.
  for (const int earlier_draws : {0, 7}) {
    // A second generator with the same seed predicts the placement. It must draw in the same order
    // as the code under test, left before top, or the two numbers would swap streams.
    Random reference(kSeed);
    const int left = kPanelOnTop.left + reference(1920 - 430 - 5);
    const int top = kPanelOnTop.top + reference(1053 - 297);
    LoadRun run;
    StoreAll(run.store);  // a stored position, which "add" ignores
    // Moves the run's generator on from its initial state; without a new seed, the two passes
    // would give different places.
    for (int i = 0; i < earlier_draws; ++i) {
      run.random(100);
    }
    run.environment.first_argument = "add";
    run.environment.work_area = kPanelOnTop;
    // Replaces the clock with a fixed number so that the random place can be predicted.
    run.environment.clock_seed = [] { return kSeed; };
    run.Load();
    EXPECT_EQ(run.form.position, (WindowPosition{left, top}));
    // The scene goes on with the generator just where the placement left it.
    EXPECT_EQ(run.random(1 << 30), reference(1 << 30));
  }
}

TEST(LoadSettings, RandomPlacementCoversTheWorkAreaAndNoMore) {
  // Room for exactly two columns and two rows.
  constexpr ScreenRect kTight{10, 20, 430 + 5 + 2, 297 + 2};
  std::set<int> lefts;
  std::set<int> tops;
  // Enough seeds for both offsets to turn up on each axis. The exact sets below then show two
  // things: nothing falls outside the area, and its last column and row are reached.
  for (std::uint64_t seed = 1; seed <= 200; ++seed) {
    LoadRun run;
    run.environment.first_argument = "add";
    run.environment.work_area = kTight;
    // The seed is captured by value, because the function is kept in the environment and called
    // later.
    run.environment.clock_seed = [seed] { return seed; };
    run.Load();
    lefts.insert(run.form.position.left);
    tops.insert(run.form.position.top);
  }
  // The range is the width less 435, here 2, so the offsets are 0 and 1 from the area's left of
  // 10.
  EXPECT_EQ(lefts, (std::set<int>{10, 11}));
  EXPECT_EQ(tops, (std::set<int>{20, 21}));
}

TEST(LoadSettings, OnlyAnExactAddPlacesAtRandom) {
  // Differences in case, a trailing space, a leading dash and a longer word: the argument is
  // neither trimmed nor folded nor matched by prefix.
  for (const char* argument : {"", "Add", "ADD", "add ", "-add", "addition"}) {
    SCOPED_TRACE(argument);
    LoadRun run;
    StoreAll(run.store);
    run.environment.first_argument = argument;
    run.environment.clock_seed = [] { return std::uint64_t{99}; };
    run.Load();
    EXPECT_EQ(run.form.position, (WindowPosition{200, 100}));
    // The position alone could hide a needless draw; the count shows that the generator was not
    // used.
    EXPECT_EQ(run.random.draws(), 0u);
  }
}

TEST(LoadSettings, StartUpFollowsTheEntryExceptOnAFirstStart) {
  struct Case {
    const char* what;
    bool position_stored;
    bool add;
    bool readable;
    bool entry_present;
    bool expected_checked;
  };
  // A first start means no stored position and no "add". Then the check mark stays as created,
  // whatever the entry says. An ornament started with "add" follows the entry even on an empty
  // store. When the location cannot be read, absence proves nothing, so the mark is left alone.
  const Case cases[] = {
      {"first start, no entry: stays checked", false, false, true, false, true},
      {"first start, entry", false, false, true, true, true},
      {"later start, no entry", true, false, true, false, false},
      {"later start, entry", true, false, true, true, true},
      {"later start, location unreadable: unchanged", true, false, false, false, true},
      {"add on an empty store, no entry", false, true, true, false, false},
      {"add on an empty store, entry", false, true, true, true, true},
      {"add with a stored position, no entry", true, true, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LoadRun run;
    if (c.position_stored) {
      // Both halves are needed, as one alone would still count as a first start.
      run.store.Set(kTopValue, 10);
      run.store.Set(kLeftValue, 10);
    }
    if (c.add) {
      run.environment.first_argument = "add";
    }
    run.autostart.readable = c.readable;
    if (c.entry_present) {
      // Only the presence of the entry decides the check mark; no row depends on which program it
      // names.
      run.autostart.entry = "/usr/bin/frostlume";
    }
    run.Load();
    EXPECT_EQ(run.form.Checked(MenuItem::pmiStartUp), c.expected_checked);
  }
}

TEST(LoadSettings, UnusableValuesCountAsAbsentAndAreNamedInOneMessage) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string_view, ReadStatus>> unusable;
    std::string message;
    std::function<void(ObservedSettings&)> expect;  // changes from AllStored
  };
  // Values that cannot be read come on the first line and those of the wrong type on the second,
  // each line keeping the order of reading. The third row lists iSpeed after isSnowOn to show that
  // the order in which they went wrong does not matter.
  const Case cases[] = {
      {"a transparency of the wrong type leaves the window opaque, not invisible",
       {{kTrValValue, ReadStatus::kWrongType}},
       "Invalid data type for 'TrVal'",
       [](ObservedSettings& s) {
         s.transparency = {MenuItem::pmi0};
         s.constant_alpha = 255;
       }},
      {"an unreadable speed",
       {{kISpeedValue, ReadStatus::kCannotRead}},
       "Failed to get data for 'iSpeed'",
       [](ObservedSettings& s) {
         s.speed = {MenuItem::pmiNormal};
         s.interval_ms = 30;
       }},
      {"several, of both kinds, named in reading order",
       {{kOnTopValue, ReadStatus::kWrongType},
        {kICountdownValue, ReadStatus::kCannotRead},
        {kIsSnowOnValue, ReadStatus::kWrongType},
        {kISpeedValue, ReadStatus::kCannotRead}},
       "Failed to get data for 'iCountdown', 'iSpeed'\n"
       "Invalid data type for 'OnTop', 'isSnowOn'",
       [](ObservedSettings& s) {
         s.on_top_checked = true;
         s.stays_on_top = true;
         s.countdown = {MenuItem::pmiChristmas};
         s.speed = {MenuItem::pmiNormal};
         s.interval_ms = 30;
         s.snow_checked = true;
         s.snow_on = true;
       }},
      // A stored but unusable position takes the corner; it is no first start, so start-up
      // still follows the (absent) entry.
      {"an unusable position",
       {{kTopValue, ReadStatus::kWrongType}},
       "Invalid data type for 'Top'",
       [](ObservedSettings& s) { s.position = kCorner; }},
      {"both halves of the position",
       {{kTopValue, ReadStatus::kWrongType}, {kLeftValue, ReadStatus::kCannotRead}},
       "Failed to get data for 'Left'\nInvalid data type for 'Top'",
       [](ObservedSettings& s) { s.position = kCorner; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LoadRun run;
    StoreAll(run.store);
    for (const auto& [name, failure] : c.unusable) {
      // Applied after StoreAll, so the value is there but cannot be used, unlike the erased values
      // of the earlier test.
      run.store.SetUnusable(name, failure);
    }
    ObservedSettings expected = AllStored();
    c.expect(expected);
    EXPECT_EQ(run.Load().Seen(), expected);
    // Compared with a one-element vector, so two separate messages would fail even with the right
    // text.
    EXPECT_EQ(run.messages.shown, std::vector<std::string>{c.message});
  }
}

TEST(LoadSettings, UnusableValuesAreNotReadWhenAddIgnoresThePosition) {
  LoadRun run;
  StoreAll(run.store);
  // On an ordinary start this would bring up a message naming 'Top'; with "add" the position is
  // not needed and so not read.
  run.store.SetUnusable(kTopValue, ReadStatus::kWrongType);
  run.environment.first_argument = "add";
  run.Load();
  EXPECT_TRUE(run.messages.shown.empty());
}

TEST(LoadSettings, WhatTheStoreFoundWrongComesFirstInTheOneMessage) {
  for (const bool opens : {false, true}) {
    SCOPED_TRACE(opens ? "it opens empty" : "it does not open");
    LoadRun run;
    run.store.open_fails = !opens;
    run.store.problem = "/home/u/.config/Frostlume/Frostlume.ini is not read: it is a named pipe";
    // Set in both passes, but reported only when the store opens, since a store that stays closed
    // has no values read from it.
    run.store.SetUnusable(kTrValValue, ReadStatus::kWrongType);
    run.Load();
    const std::string expected =
        opens ? run.store.problem + "\nInvalid data type for 'TrVal'" : run.store.problem;
    EXPECT_EQ(run.messages.shown, std::vector<std::string>{expected});
    ObservedSettings defaults = Defaults();
    // The position is copied from the result and so not tested here; only the other settings are
    // held to their defaults.
    defaults.position = run.form.position;
    EXPECT_EQ(run.Seen(), defaults);
  }
}

TEST(LoadSettings, StoreThatDoesNotOpenGivesTheDefaultsSilently) {
  LoadRun run;
  // The store is full, so any value that leaked through in spite of the failed open would show as
  // a difference from the defaults.
  StoreAll(run.store);
  run.store.open_fails = true;
  run.Load();
  EXPECT_EQ(run.Seen(), Defaults());
  EXPECT_TRUE(run.messages.shown.empty());
  // A store that did not open must not be closed either: open and close come in pairs only after
  // success.
  EXPECT_EQ(run.store.closes, 0);
  EXPECT_EQ(run.store.calls_while_closed, 0);
}

// One close of the program, from the creation state of the menu at kCorner.
struct SaveRun {
  // Leaves out the loaded values, so there is no baseline to compare with and all eight values are
  // written.
  SaveRun& Save() {
    SaveSettings(store, autostart, form, kProgram, messages);
    return *this;
  }
  // Gives the writes of an untouched form; `change` edits that table, so each case states only the
  // values it alters.
  std::vector<std::pair<std::string, std::int32_t>> Expected(
      const std::function<void(std::map<std::string_view, std::int32_t>&)>& change = {}) const {
    std::map<std::string_view, std::int32_t> values = {
        {kOnTopValue, 1},   {kCountdownShowValue, 1}, {kTrValValue, 0},  {kTopValue, 753},
        {kLeftValue, 1485}, {kICountdownValue, 0},    {kISpeedValue, 1}, {kIsSnowOnValue, 1}};
    if (change) {
      change(values);
    }
    std::vector<std::pair<std::string, std::int32_t>> in_order;
    // The map is sorted by name, so the pairs are put back into the order of saving, which the
    // tests compare as well.
    for (const std::string_view name : kSavedValues) {
      in_order.emplace_back(name, values[name]);
    }
    return in_order;
  }

  static constexpr std::string_view kProgram = "/opt/Frostlume/frostlume";
  FakeStore store;
  FakeAutostart autostart;
  FakeForm form;
  FakeMessages messages;
  // The form has to be moved to the corner first, since no load has placed it and Expected counts
  // on 1485 and 753.
  SaveRun() { form.position = kCorner; }
};

TEST(SaveSettings, WritesTheEightValuesInOrderThenTheEntry) {
  SaveRun run;
  run.Save();
  EXPECT_EQ(run.store.writes, run.Expected());
  EXPECT_EQ(run.store.opens, 1);
  EXPECT_EQ(run.store.closes, 1);
  EXPECT_EQ(run.store.calls_while_closed, 0);
  EXPECT_EQ(run.autostart.entry, std::string(SaveRun::kProgram));
  EXPECT_TRUE(run.messages.shown.empty());
}

TEST(SaveSettings, ValuesComeFromTheCheckMarksAndThePosition) {
  using Values = std::map<std::string_view, std::int32_t>;
  struct Case {
    const char* what;
    std::function<void(FakeForm&)> act;
    std::function<void(Values&)> expect;
  };
  // When a group has no item checked, its default number is saved: 0 for transparency and
  // countdown, but 1 for speed, because 0 there means Slow.
  const Case cases[] = {
      {"90%", [](FakeForm& f) { f.SetChecked(MenuItem::pmi90, true); },
       [](Values& v) { v[kTrValValue] = 9; }},
      {"no transparency checked", [](FakeForm& f) { f.SetChecked(MenuItem::pmi0, false); },
       [](Values& v) { v[kTrValValue] = 0; }},
      {"10% unchecked again",
       [](FakeForm& f) {
         // Checking 10% takes the mark from 0%, and unchecking it does not give it back, so the
         // group is left with none checked.
         f.SetChecked(MenuItem::pmi10, true);
         f.SetChecked(MenuItem::pmi10, false);
       },
       [](Values& v) { v[kTrValValue] = 0; }},
      {"Slow", [](FakeForm& f) { f.SetChecked(MenuItem::pmiSlow, true); },
       [](Values& v) { v[kISpeedValue] = 0; }},
      {"Quickly", [](FakeForm& f) { f.SetChecked(MenuItem::pmiQuickly, true); },
       [](Values& v) { v[kISpeedValue] = 3; }},
      {"no speed checked", [](FakeForm& f) { f.SetChecked(MenuItem::pmiNormal, false); },
       [](Values& v) { v[kISpeedValue] = 1; }},
      {"New Year", [](FakeForm& f) { f.SetChecked(MenuItem::pmiNewYear, true); },
       [](Values& v) { v[kICountdownValue] = 1; }},
      {"Julian", [](FakeForm& f) { f.SetChecked(MenuItem::pmiJulian, true); },
       [](Values& v) { v[kICountdownValue] = 2; }},
      {"no countdown checked", [](FakeForm& f) { f.SetChecked(MenuItem::pmiChristmas, false); },
       [](Values& v) { v[kICountdownValue] = 0; }},
      {"countdown hidden", [](FakeForm& f) { f.SetChecked(MenuItem::pmiCountdownShow, false); },
       [](Values& v) { v[kCountdownShowValue] = 0; }},
      {"not on top", [](FakeForm& f) { f.SetChecked(MenuItem::pmiOnTop, false); },
       [](Values& v) { v[kOnTopValue] = 0; }},
      {"snow off", [](FakeForm& f) { f.SetChecked(MenuItem::pmiSnow, false); },
       [](Values& v) { v[kIsSnowOnValue] = 0; }},
      // The check mark counts, not the mirror it refreshes.
      {"snow on with a stale mirror", [](FakeForm& f) { f.snow_on = false; }, [](Values&) {}},
      {"moved off the top-left",
       [](FakeForm& f) {
         // Saving stores the coordinates as they are, negative ones included; bringing a lost
         // window back is left to the next load.
         f.position = {-70, -140};
       },
       [](Values& v) {
         v[kLeftValue] = -70;
         v[kTopValue] = -140;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SaveRun run;
    c.act(run.form);
    run.Save();
    EXPECT_EQ(run.store.writes, run.Expected(c.expect));
    // Checked for every row, as the save brings the mirror in line with the check mark whichever
    // way they differed.
    EXPECT_EQ(run.form.snow_on, run.form.Checked(MenuItem::pmiSnow)) << "SnowOn refreshed";
  }
}

TEST(SaveSettings, StartUpWritesOrRemovesTheEntry) {
  struct Case {
    bool checked;
    // No value means no entry; otherwise this is the program path the entry starts.
    std::optional<std::string> entry_before;
    std::optional<std::string> entry_after;
  };
  // Unchecking with no entry there is not an error: the last row expects no message.
  const Case cases[] = {
      {true, std::nullopt, std::string(SaveRun::kProgram)},
      {true, "/old/place/frostlume", std::string(SaveRun::kProgram)},  // follows the program
      {false, "/old/place/frostlume", std::nullopt},
      {false, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SaveRun run;
    run.form.SetChecked(MenuItem::pmiStartUp, c.checked);
    run.autostart.entry = c.entry_before;
    run.Save();
    EXPECT_EQ(run.autostart.entry, c.entry_after) << "checked " << c.checked;
    EXPECT_TRUE(run.messages.shown.empty());
  }
}

TEST(SaveSettings, WhatCannotBeKeptIsNamedOnceAndTheRestStillHappens) {
  constexpr const char* kAllEight =
      "Failed to set data for 'OnTop', 'CountdownShow', 'TrVal', 'Top', 'Left', 'iCountdown', "
      "'iSpeed', 'isSnowOn'";
  struct Case {
    const char* what;
    std::function<void(SaveRun&)> arrange;
    std::string message;
    // The fake records only the writes it accepted, so one refused value leaves seven.
    std::size_t values_written;
  };
  // Names follow the order of saving, not that of failing: Left is listed before TrVal here, but
  // TrVal is named first. If the close fails, all eight are named although each write was
  // accepted, because values count as kept only once the store has closed. The autostart entry is
  // named 'Frostlume' and comes last.
  const Case cases[] = {
      {"the store does not open", [](SaveRun& r) { r.store.open_fails = true; }, kAllEight, 0},
      {"the store does not keep its writes", [](SaveRun& r) { r.store.close_fails = true; },
       kAllEight, 8},
      {"one value", [](SaveRun& r) { r.store.failing_writes = {"OnTop"}; },
       "Failed to set data for 'OnTop'", 7},
      {"two values",
       [](SaveRun& r) {
         r.store.failing_writes = {"Left", "TrVal"};
       },
       "Failed to set data for 'TrVal', 'Left'", 6},
      {"the entry cannot be written", [](SaveRun& r) { r.autostart.write_fails = true; },
       "Failed to set data for 'Frostlume'", 8},
      {"the entry cannot be removed",
       [](SaveRun& r) {
         r.form.SetChecked(MenuItem::pmiStartUp, false);
         r.autostart.entry = "/old/frostlume";
         r.autostart.remove_fails = true;
       },
       "Failed to set data for 'Frostlume'", 8},
      {"a value and the entry",
       [](SaveRun& r) {
         r.store.failing_writes = {"iSpeed"};
         r.autostart.write_fails = true;
       },
       "Failed to set data for 'iSpeed', 'Frostlume'", 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SaveRun run;
    c.arrange(run);
    run.Save();
    EXPECT_EQ(run.messages.shown, std::vector<std::string>{c.message});
    EXPECT_EQ(run.store.writes.size(), c.values_written);
    EXPECT_EQ(run.store.calls_while_closed, 0);
    // The rows that break the entry itself are left out; in the others it must have been written
    // despite the failed values.
    if (!run.autostart.write_fails && !run.autostart.remove_fails) {
      EXPECT_EQ(run.autostart.entry, std::string(SaveRun::kProgram))
          << "the entry is kept up to date even when the values are not";
    }
  }
}

TEST(Settings, WhatOneCloseSavesTheNextStartRestores) {
  SaveRun closing;
  FakeForm& before = closing.form;
  before.SetChecked(MenuItem::pmi70, true);
  before.SetChecked(MenuItem::pmiFast, true);
  before.SetChecked(MenuItem::pmiNewYear, true);
  before.SetChecked(MenuItem::pmiSnow, false);
  before.SetChecked(MenuItem::pmiCountdownShow, false);
  before.SetChecked(MenuItem::pmiOnTop, false);
  // With no entry written, the later load has to read start-up from its absence, which works only
  // because a position is stored too.
  before.SetChecked(MenuItem::pmiStartUp, false);
  before.position = {321, 123};
  closing.Save();

  LoadRun starting;
  // Copying the fakes stands in for the files that would link two real runs; the form is not
  // copied, so everything seen later came through them.
  starting.store = closing.store;
  starting.autostart = closing.autostart;
  starting.Load();

  ObservedSettings expected;
  expected.on_top_checked = false;
  expected.stays_on_top = false;
  expected.countdown_show = false;
  expected.transparency = {MenuItem::pmi70};
  // 70% is seven steps of 22: 255 - 7 * 22 = 101.
  expected.constant_alpha = 101;
  expected.countdown = {MenuItem::pmiNewYear};
  expected.speed = {MenuItem::pmiFast};
  expected.interval_ms = 20;
  expected.snow_checked = false;
  expected.snow_on = false;
  expected.position = {321, 123};
  expected.start_up = false;
  EXPECT_EQ(starting.Seen(), expected);
}

// The sky clock's switch: stored only once it has been on, so that an ornament that never used it
// saves what it always saved.
TEST(SkyClockSetting, IsLoadedAndWrittenOnlyOnceItHasBeenOn) {
  // Whether the key is written depends on three things together: what was stored, whether the user
  // clicked, and the state at closing. An unchecked item with nothing stored writes nothing, and a
  // stored 1 that stays on is not written again.
  struct Case {
    const char* what;
    std::optional<std::int32_t> stored;  // none: absent
    bool turn_on;                        // the user's click between start and close
    bool checked_at_start;
    std::optional<std::int32_t> written;  // none: not written
  } cases[] = {
      {"never used", std::nullopt, false, false, std::nullopt},
      {"turned on", std::nullopt, true, false, 1},
      {"stored on, kept on", 1, false, true, std::nullopt},
      {"stored on, turned off", 1, true, true, 0},
      {"stored off, turned on", 0, true, false, 1},
      {"any other number is on", 7, false, true, 1},  // repaired to 1, as the eight are
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LoadRun run;
    if (c.stored)
      run.store.Set(kSkyClockValue, *c.stored);
    // Called directly because LoadRun::Load drops the loaded values, and the save below needs them
    // to know what was stored.
    const LoadedValues loaded =
        LoadSettings(run.store, run.autostart, run.form, run.environment, run.messages);
    EXPECT_EQ(run.form.Checked(MenuItem::pmiSkyClock), c.checked_at_start);
    // The click flips the state the start gave, so in the row stored as on it turns the clock off.
    if (c.turn_on)
      run.form.SetChecked(MenuItem::pmiSkyClock, !c.checked_at_start);
    // Leaves only the writes of the save in the list.
    run.store.writes.clear();
    SaveSettings(run.store, run.autostart, run.form, "/opt/Frostlume/frostlume", run.messages,
                 &loaded);
    // Stays empty unless the save writes the key, which keeps "not written" apart from "written as
    // 0".
    std::optional<std::int32_t> written;
    for (const auto& [name, value] : run.store.writes) {
      if (name == kSkyClockValue)
        written = value;
    }
    EXPECT_EQ(written, c.written);
    EXPECT_TRUE(run.messages.shown.empty());
  }
  // Without what was loaded (a save of its own), an unchecked item writes nothing either.
  SaveRun plain;
  plain.Save();
  // Expected has no SkyClock pair, so an additional write would make the lists differ.
  EXPECT_EQ(plain.store.writes, plain.Expected());
}

TEST(SkyClockSetting, AnUnusableValueIsNamedWithTheOthers) {
  LoadRun run;
  run.store.SetUnusable(kIsSnowOnValue, ReadStatus::kWrongType);
  run.store.SetUnusable(kSkyClockValue, ReadStatus::kWrongType);
  run.Load();
  // An unusable value leaves the switch off, as an absent one does.
  EXPECT_FALSE(run.form.Checked(MenuItem::pmiSkyClock));
  // SkyClock shares the message of the eight values and comes after them.
  EXPECT_EQ(run.messages.shown,
            (std::vector<std::string>{"Invalid data type for 'isSnowOn', 'SkyClock'"}));
}

TEST(SkyClockSetting, LatitudeAndLongitudeGiveThePlaceOnlyTogether) {
  struct Case {
    const char* what;
    // Kept as text, not numbers, because the rows test how a user's own spelling is parsed.
    std::optional<std::string> latitude, longitude;
    // Empty whenever either coordinate is absent or unusable; one good half is not enough.
    std::optional<GeoPoint> place;
    std::vector<std::string> shown;
  } cases[] = {
      {"none", std::nullopt, std::nullopt, std::nullopt, {}},
      {"both", "60.17", "24.94", GeoPoint{60.17, 24.94}, {}},
      {"signs, quotes and spaces", "\"-33.87\"", " +151.21", GeoPoint{-33.87, 151.21}, {}},
      {"whole degrees", "52", "13", GeoPoint{52, 13}, {}},
      {"latitude past the pole", "90.5", "10", std::nullopt, {"Invalid data type for 'Latitude'"}},
      {"not a number",
       "north",
       "east",
       std::nullopt,
       {"Invalid data type for 'Latitude', 'Longitude'"}},
      {"a comma for a point", "52,5", "13.4", std::nullopt, {"Invalid data type for 'Latitude'"}},
      {"longitude alone",
       std::nullopt,
       "13.4",
       std::nullopt,
       {"'Longitude' is not used without the other of 'Latitude' and 'Longitude'"}},
  };
  // Quotes, a leading space and a plus sign are accepted. A latitude beyond 90 is reported like
  // text that is no number. The message about a missing partner appears only when the other key is
  // absent; when it is present but bad, only the bad one is named.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LoadRun run;
    if (c.latitude)
      run.store.SetText(kLatitudeValue, *c.latitude);
    if (c.longitude)
      run.store.SetText(kLongitudeValue, *c.longitude);
    const LoadedValues loaded =
        LoadSettings(run.store, run.autostart, run.form, run.environment, run.messages);
    EXPECT_EQ(loaded.place, c.place);
    EXPECT_EQ(run.messages.shown, c.shown);
    // The place is the user's own: never written back.
    run.store.writes.clear();
    // Saved with the loaded place passed in, so the save has the coordinates at hand and must
    // still leave them out.
    SaveSettings(run.store, run.autostart, run.form, "/opt/Frostlume/frostlume", run.messages,
                 &loaded);
    for (const auto& write : run.store.writes) {
      EXPECT_NE(write.first, kLatitudeValue);
      EXPECT_NE(write.first, kLongitudeValue);
    }
  }
}

}  // namespace
}  // namespace frostlume
