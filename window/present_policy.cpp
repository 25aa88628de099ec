/*
 * Decides how much a present sends from what the window is known to show; Decide only reads that
 * record, so Presented has to follow each attempt.
 */
#include "window/present_policy.h"

namespace frostlume {

PresentPolicy::Send PresentPolicy::Decide(PresentKind kind, const PresentTarget& target,
                                          const SurfaceDamage& damage) const {
  if (kind != PresentKind::kTick || !current_ || target != last_ || damage.whole)
    return Send::kWhole;
  return damage.none() ? Send::kNothing : Send::kDamage;
}

void PresentPolicy::Presented(const PresentTarget& target, bool shown) {
  current_ = shown;
  if (shown)
    last_ = target;
}

}  // namespace frostlume
