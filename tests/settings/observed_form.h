// The settings as a FakeForm holds them, in one comparable value, so a test states the whole
// expected outcome and a failure prints all of it.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <vector>

#include "menu/menu_items.h"
#include "settings/settings_form.h"
#include "tests/settings/fakes.h"

namespace frostlume::testing {

// The member initializers are what a first start leaves behind, so an expectation starts from them
// and sets just the fields that differ. `position` has no such default, because it follows from
// the work area. Check marks and their effects are separate fields, so a mark that disagrees with
// the window's state shows up.
struct ObservedSettings {
  bool on_top_checked = true;
  std::optional<bool> stays_on_top = true;  // the band pmiOnTopClick applied
  bool countdown_show = true;
  std::vector<MenuItem> transparency = {MenuItem::pmi0};
  std::uint8_t constant_alpha = 255;
  std::vector<MenuItem> countdown = {MenuItem::pmiChristmas};
  std::vector<MenuItem> speed = {MenuItem::pmiNormal};
  int interval_ms = 30;
  bool snow_checked = true;
  bool snow_on = true;
  WindowPosition position;
  bool start_up = true;

  friend bool operator==(const ObservedSettings&, const ObservedSettings&) = default;
};

// Takes a snapshot: later changes to the form don't reach the returned value. The item groups come
// back as lists, so a group with no mark or with two fails the comparison too.
inline ObservedSettings Observe(const FakeForm& form) {
  ObservedSettings seen;
  seen.on_top_checked = form.Checked(MenuItem::pmiOnTop);
  seen.stays_on_top = form.stays_on_top;
  seen.countdown_show = form.Checked(MenuItem::pmiCountdownShow);
  seen.transparency = form.CheckedOf(kTransparencyItems);
  seen.constant_alpha = form.constant_alpha;
  seen.countdown = form.CheckedOf(kCountdownItems);
  seen.speed = form.CheckedOf(kSpeedItems);
  seen.interval_ms = form.interval_ms;
  seen.snow_checked = form.Checked(MenuItem::pmiSnow);
  seen.snow_on = form.snow_on;
  seen.position = form.position;
  seen.start_up = form.Checked(MenuItem::pmiStartUp);
  return seen;
}

// Has to stand before the ObservedSettings printer, which finds it by ordinary lookup in this
// namespace; MenuItem's own namespace is the enclosing one.
inline std::ostream& operator<<(std::ostream& out, const std::vector<MenuItem>& items) {
  out << '{';
  for (const MenuItem item : items) {
    out << ' ' << static_cast<int>(item);
  }
  return out << " }";
}

inline std::ostream& operator<<(std::ostream& out, const ObservedSettings& seen) {
  // The alpha goes through `int{}` because a stream prints a `uint8_t` as a character. An empty
  // `stays_on_top` prints as "unset" and is not dereferenced.
  return out << "on top " << seen.on_top_checked << " (band "
             << (seen.stays_on_top ? (*seen.stays_on_top ? "top" : "normal") : "unset")
             << "), countdown shown " << seen.countdown_show << ", transparency "
             << seen.transparency << " alpha " << int{seen.constant_alpha} << ", countdown "
             << seen.countdown << ", speed " << seen.speed << ' ' << seen.interval_ms
             << " ms, snow " << seen.snow_checked << " (SnowOn " << seen.snow_on << "), at ("
             << seen.position.left << ", " << seen.position.top << "), start-up " << seen.start_up;
}

}  // namespace frostlume::testing
