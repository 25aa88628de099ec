// The visibility policy's whole table: for each event in each state it can come in, whether the
// probe looks, how far the cycle moves on, whether the window must be given everything again,
// and the timers, stacking watch and full-screen step aside that follow.
#include "app/visibility_policy.h"

#include <gtest/gtest.h>

#include <string>

namespace frostlume {
namespace {

constexpr Visibility kSeen{};
constexpr Visibility kCovered{.covered = true};
constexpr Visibility kDark{.dark = true};
constexpr Visibility kDarkCovered{.covered = true, .dark = true};
constexpr Visibility kFullScreen{.full_screen = true};
constexpr Visibility kFullScreenCovered{.covered = true, .full_screen = true};
constexpr Visibility kFullScreenDark{.dark = true, .full_screen = true};

// The animation timer runs at every pace, and its ticks count the snow: the snow timer never
// runs beside it.
constexpr Pace kSeenPace{.tick = TickPace::kSpeed, .snow_timer = false};
constexpr Pace kCoveredPace{
    .tick = TickPace::kCovered, .snow_timer = false, .watch_stacking = true};
constexpr Pace kToldCoveredPace{
    .tick = TickPace::kWatchedCovered, .snow_timer = false, .watch_stacking = true};
constexpr Pace kAsidePace{.tick = TickPace::kCovered, .snow_timer = false, .step_aside = true};

constexpr VisibilityStep kNothing{};
constexpr VisibilityStep kProbeThenOne{
    .probe = true, .if_seen = Advance::kOne, .if_hidden = Advance::kOne};
constexpr VisibilityStep kProbeThenDue{
    .probe = true, .if_seen = Advance::kDue, .if_hidden = Advance::kDue};
constexpr VisibilityStep kDueUnprobed{.if_seen = Advance::kDue, .if_hidden = Advance::kDue};
constexpr VisibilityStep kProbeDrawIfSeen{.probe = true, .if_seen = Advance::kDueAtLeastOne};

TEST(VisibilityPolicy, EachEventInEachStateDoesWhatItsRowSays) {
  struct Row {
    const char* what;
    VisibilityEvent event;
    Visibility state;  // as the event left it
    VisibilityStep step;
    Pace pace;       // where the desktop does not tell of stacking changes
    Pace told_pace;  // where it does
  };
  const Row rows[] = {
      // A tick while seen looks first, and draws if the scene is still seen.
      {"tick, seen", VisibilityEvent::kTick, kSeen, kProbeThenOne, kSeenPace, kSeenPace},
      // Covered: the ticks due catch up, the last one probes and may be drawn.
      {"tick, covered", VisibilityEvent::kTick, kCovered, kProbeThenDue, kCoveredPace,
       kToldCoveredPace},
      // Nobody can see the screen, or a full-screen program has it: no probe, the cycle moves on.
      {"tick, dark", VisibilityEvent::kTick, kDark, kDueUnprobed, kCoveredPace, kToldCoveredPace},
      {"tick, dark and covered", VisibilityEvent::kTick, kDarkCovered, kDueUnprobed, kCoveredPace,
       kToldCoveredPace},
      {"tick, full screen", VisibilityEvent::kTick, kFullScreen, kDueUnprobed, kAsidePace,
       kAsidePace},
      {"tick, full screen and covered", VisibilityEvent::kTick, kFullScreenCovered, kDueUnprobed,
       kAsidePace, kAsidePace},
      {"tick, full screen and dark", VisibilityEvent::kTick, kFullScreenDark, kDueUnprobed,
       kAsidePace, kAsidePace},
      // A change of the stacking matters only to a covered scene on a screen someone sees.
      {"stacking, covered", VisibilityEvent::kStackingChanged, kCovered, kProbeDrawIfSeen,
       kCoveredPace, kToldCoveredPace},
      {"stacking, seen", VisibilityEvent::kStackingChanged, kSeen, kNothing, kSeenPace, kSeenPace},
      {"stacking, dark", VisibilityEvent::kStackingChanged, kDarkCovered, kNothing, kCoveredPace,
       kToldCoveredPace},
      {"stacking, full screen", VisibilityEvent::kStackingChanged, kFullScreenCovered, kNothing,
       kAsidePace, kAsidePace},
      // The beginnings change only the pace; the next tick finds the rest.
      {"dark began", VisibilityEvent::kDarkBegan, kDark, kNothing, kCoveredPace, kToldCoveredPace},
      {"dark began over a full screen", VisibilityEvent::kDarkBegan, kFullScreenDark, kNothing,
       kAsidePace, kAsidePace},
      {"full screen began", VisibilityEvent::kFullScreenBegan, kFullScreen, kNothing, kAsidePace,
       kAsidePace},
      {"full screen began, dark", VisibilityEvent::kFullScreenBegan, kFullScreenDark, kNothing,
       kAsidePace, kAsidePace},
      // The last reason's end: the probe looks at once, and a scene seen is drawn at once.
      {"dark ended", VisibilityEvent::kDarkEnded, kSeen, kProbeDrawIfSeen, kSeenPace, kSeenPace},
      {"dark ended, covered before", VisibilityEvent::kDarkEnded, kCovered, kProbeDrawIfSeen,
       kCoveredPace, kToldCoveredPace},
      {"dark ended, another reason left", VisibilityEvent::kDarkEnded, kDark, kNothing,
       kCoveredPace, kToldCoveredPace},
      {"dark ended, full screen left", VisibilityEvent::kDarkEnded, kFullScreen, kNothing,
       kAsidePace, kAsidePace},
      {"full screen ended",
       VisibilityEvent::kFullScreenEnded,
       kSeen,
       {.probe = true, .if_seen = Advance::kDueAtLeastOne, .window_lost = true},
       kSeenPace,
       kSeenPace},
      {"full screen ended, dark", VisibilityEvent::kFullScreenEnded, kDark, kNothing, kCoveredPace,
       kToldCoveredPace},
      // A new scale: the resized window is shown again at once wherever someone may see it.
      {"scale, seen",
       VisibilityEvent::kScaleChanged,
       kSeen,
       {.window_lost = true, .repaint = true},
       kSeenPace,
       kSeenPace},
      {"scale, covered",
       VisibilityEvent::kScaleChanged,
       kCovered,
       {.window_lost = true, .repaint = true},
       kCoveredPace,
       kToldCoveredPace},
      {"scale, dark",
       VisibilityEvent::kScaleChanged,
       kDark,
       {.window_lost = true},
       kCoveredPace,
       kToldCoveredPace},
      {"scale, full screen",
       VisibilityEvent::kScaleChanged,
       kFullScreen,
       {.window_lost = true},
       kAsidePace,
       kAsidePace},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(StepFor(row.event, row.state), row.step);
    EXPECT_EQ(PaceFor(row.state, false), row.pace);
    EXPECT_EQ(PaceFor(row.state, true), row.told_pace);
  }
}

}  // namespace
}  // namespace frostlume
