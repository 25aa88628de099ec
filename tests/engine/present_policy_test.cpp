/*
 * Takes one PresentPolicy through a table of presents and checks whether it sends nothing, the
 * damage or the whole surface. Decide is asked first, then Presented reports the target and
 * whether it reached the window, so a row's answer rests on the rows before it and the rows can't
 * be reordered. The lost window is checked last, from the state the table leaves.
 */
#include "window/present_policy.h"

#include <gtest/gtest.h>

namespace frostlume {
namespace {

using Send = PresentPolicy::Send;

SurfaceDamage Damage(std::initializer_list<PixelRect> rects) {
  SurfaceDamage damage;
  damage.Clear();
  for (const PixelRect& rect : rects)
    damage.Add(rect);
  return damage;
}

TEST(PresentPolicy, ATickSendsOnlyItsDamageWhileTheWindowShowsTheLastPresent) {
  const PresentTarget here{255, 100, 200, 430, 297, 1};
  const SurfaceDamage snow = Damage({{20, 30, 5, 5}});
  const SurfaceDamage covered = Damage({});
  struct Step {
    const char* what;
    PresentKind kind;
    PresentTarget target;
    // Brace-initialising the array extends the life of a temporary bound here to that of the
    // array, so a row can name its damage in place.
    const SurfaceDamage& damage;
    bool shown;  // whether the present reached the window
    Send expected;
  };
  // The variants build on one another, so the target changes one field at a time: x from 100 to
  // 101, constant_alpha from 255 to 145, then scale from 1 to 2.
  PresentTarget moved = here;
  moved.x = 101;
  PresentTarget lighter = moved;
  lighter.constant_alpha = 145;
  PresentTarget larger = lighter;
  larger.scale = 2;
  const Step steps[] = {
      {"the first present knows nothing of the window", PresentKind::kTick, here, snow, true,
       Send::kWhole},
      {"a tick at the same place", PresentKind::kTick, here, snow, true, Send::kDamage},
      {"a covered tick", PresentKind::kTick, here, covered, true, Send::kNothing},
      {"a tick that names everything", PresentKind::kTick, here, SurfaceDamage::Whole(), true,
       Send::kWhole},
      {"the window moved", PresentKind::kTick, moved, snow, true, Send::kWhole},
      {"back to ticks", PresentKind::kTick, moved, snow, true, Send::kDamage},
      {"a new weight", PresentKind::kTick, lighter, covered, true, Send::kWhole},
      {"a new scale", PresentKind::kTick, larger, covered, true, Send::kWhole},
      {"a rebuild", PresentKind::kRebuild, larger, covered, true, Send::kWhole},
      {"a repaint", PresentKind::kRepaint, larger, snow, true, Send::kWhole},
      {"a tick after them", PresentKind::kTick, larger, snow, false, Send::kDamage},
      {"after a failed present", PresentKind::kTick, larger, covered, true, Send::kWhole},
  };
  PresentPolicy policy;
  for (const Step& step : steps) {
    EXPECT_EQ(policy.Decide(step.kind, step.target, step.damage), step.expected) << step.what;
    // Carries the outcome to the next row: the present reported as not shown makes the last row
    // kWhole although its damage is empty.
    policy.Presented(step.target, step.shown);
  }
  // The last row was shown at this target, so without this call the empty damage below would give
  // kNothing.
  policy.WindowLost();
  EXPECT_EQ(policy.Decide(PresentKind::kTick, larger, covered), Send::kWhole)
      << "a window that lost its pixels takes them all";
}

}  // namespace
}  // namespace frostlume
