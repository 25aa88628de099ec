// Whether anyone can see the scene, and what the ornament does about it: the one place that
// decides when it looks (the probe), when the day cycle moves on, when a frame is drawn, how often
// the ornament wakes, whether the snow timer runs, whether the desktop is asked to tell of
// stacking changes, and whether the window steps aside for a full-screen program. The desktop
// core keeps the state and carries the decisions out; the shells only report events.
#pragma once

namespace frostlume {

// What can keep the scene from being seen.
struct Visibility {
  bool covered = false;      // the probe last found another window over the probe point
  bool dark = false;         // nobody can see the screen (screen saver, lock, display off)
  bool full_screen = false;  // a full-screen program is in front on the ornament's monitor

  bool hidden() const { return covered || dark || full_screen; }
  friend bool operator==(const Visibility&, const Visibility&) = default;
};

enum class VisibilityEvent {
  kTick,             // the animation timer fired
  kStackingChanged,  // the desktop told of a window mapped, unmapped, moved or restacked
  kDarkBegan,        // a reason for a dark screen began (or another was added)
  kDarkEnded,        // a reason ended (others may remain)
  kFullScreenBegan,
  kFullScreenEnded,
  kScaleChanged,  // the window took another whole factor and was resized
};

// How far the day cycle moves on, after the probe (if any) has looked.
enum class Advance {
  kNone,
  kOne,            // one tick, now: the ticks' clock starts again from now
  kDue,            // the ticks due on the steady clock since the last one, maybe none
  kDueAtLeastOne,  // as kDue, and at least one: the scene was found seen between two ticks
};

// What an event does, given the visibility as the event left it (a dark reason or a full-screen
// program already counted). After the probe, `if_seen` or `if_hidden` applies; of the ticks
// advanced, the last is drawn and presented when the scene is seen, the others only move the
// cycle on, as covered ticks do.
struct VisibilityStep {
  bool probe = false;  // look whether the scene is uppermost at the probe point, first
  Advance if_seen = Advance::kNone;
  Advance if_hidden = Advance::kNone;
  bool window_lost = false;  // the window no longer shows what it was last given
  bool repaint = false;      // present the surface whole as it stands, without a tick

  friend bool operator==(const VisibilityStep&, const VisibilityStep&) = default;
};

VisibilityStep StepFor(VisibilityEvent event, const Visibility& now);

// How often the animation timer wakes the ornament.
enum class TickPace {
  kSpeed,           // the speed's interval: the scene is seen
  kCovered,         // kCoveredTickMs
  kWatchedCovered,  // kWatchedCoveredTickMs: the desktop tells when the stacking changes
};

// The timers and the window's band for a visibility. stacking_told: whether the desktop tells
// of stacking changes when asked (DesktopPort::WatchStacking).
struct Pace {
  TickPace tick = TickPace::kSpeed;
  // The snow timer wakes the ornament only where the animation timer does not: each tick counts
  // the snow that came due by the steady clock before it moves the cycle on (one wake a tick,
  // not five more a second), as virtual time does. Every pace has the animation timer running.
  bool snow_timer = false;
  bool watch_stacking = false;
  bool step_aside = false;  // out of a full-screen program's way, whatever "Always OnTop" says

  friend bool operator==(const Pace&, const Pace&) = default;
};

Pace PaceFor(const Visibility& visibility, bool stacking_told);

}  // namespace frostlume
