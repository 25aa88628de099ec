#include "app/visibility_policy.h"

namespace frostlume {

VisibilityStep StepFor(VisibilityEvent event, const Visibility& now) {
  // Nobody can see the screen, or a full-screen program has it: nothing is probed, the window
  // may well be uppermost on a screen nobody looks at.
  const bool unseeable = now.dark || now.full_screen;
  switch (event) {
    case VisibilityEvent::kTick:
      if (unseeable)
        return {.if_seen = Advance::kDue, .if_hidden = Advance::kDue};
      if (now.covered)
        return {.probe = true, .if_seen = Advance::kDue, .if_hidden = Advance::kDue};
      return {.probe = true, .if_seen = Advance::kOne, .if_hidden = Advance::kOne};
    case VisibilityEvent::kStackingChanged:
      // Only a covered scene can be uncovered by a change; while it is covered, nothing moves on
      // until a tick is due.
      if (unseeable || !now.covered)
        return {};
      return {.probe = true, .if_seen = Advance::kDueAtLeastOne};
    case VisibilityEvent::kDarkBegan:
    case VisibilityEvent::kFullScreenBegan:
      return {};
    case VisibilityEvent::kDarkEnded:
    case VisibilityEvent::kFullScreenEnded:
      // The screen can be seen again: whether the scene is, the probe tells at once. A window
      // that stepped aside shows nothing of its own until it is given everything again.
      if (unseeable)
        return {};
      return {.probe = true,
              .if_seen = Advance::kDueAtLeastOne,
              .window_lost = event == VisibilityEvent::kFullScreenEnded};
    case VisibilityEvent::kScaleChanged:
      // The resized window shows nothing yet; a scene partly covered is still partly seen.
      return {.window_lost = true, .repaint = !unseeable};
  }
  return {};
}

Pace PaceFor(const Visibility& visibility, bool stacking_told) {
  if (!visibility.hidden())
    return {};
  if (visibility.full_screen) {
    // The shell looks for the program's end at each wake, where it is not told of it.
    return {.tick = TickPace::kCovered, .step_aside = true};
  }
  return {.tick = stacking_told ? TickPace::kWatchedCovered : TickPace::kCovered,
          .watch_stacking = true};
}

}  // namespace frostlume
