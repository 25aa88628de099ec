// The countdown in words, for those who do not read the badge's pictures: a tooltip, a screen
// reader. It says what the badge shows and what it cannot: the holiday, whether its day is ahead,
// today or past, the days to it or since it, and its date, in the user's language.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "countdown/countdown.h"

namespace frostlume {

enum class CountdownTarget { kChristmas, kNewYear, kJulianChristmas };

// Where the checked target's day stands from a moment.
enum class TargetDay {
  kAhead,  // the day has not begun; on the day before it the badge's count is 0
  kToday,  // from 00:00 of the day to its end
  kPast,   // the day has ended
};

// The countdown as the badge reads it at one moment. Two readings are equal while the words for
// them are the same, so that a caller can make the sentence anew only when the reading changes
// (at local midnight, or when another target is checked).
struct CountdownReading {
  CountdownTarget target = CountdownTarget::kChristmas;
  DateValue date = 0;      // the target's day, fixed at start (00:00 local time)
  std::int64_t count = 0;  // the badge's count, also where the badge shows none (over 367)
  TargetDay day = TargetDay::kAhead;

  bool operator==(const CountdownReading&) const = default;
};

// The reading for the target the marks check, at `now`: the badge's count and target (of the
// three checked, the last of Christmas, New Year, Julian Christmas counts, as for the badge);
// none when no target is checked.
std::optional<CountdownReading> ReadCountdown(const Countdown& countdown,
                                              const CountdownChecks& checks,
                                              const LocalDateTime& now);

// The reading in words in the user's language, with the target's date in the user's long date
// format: "4 days to Christmas, Friday, 25 December 2026", "Christmas is tomorrow, ...",
// "Christmas is today, ...", "Christmas was yesterday, ...", "Christmas was 8 days ago, ...".
std::string CountdownSentence(const CountdownReading& reading, const LongDateFormatter& long_date);

// Both at once: the sentence for the checked target at `now`; empty when no target is checked.
std::string CountdownSentence(const Countdown& countdown, const CountdownChecks& checks,
                              const LocalDateTime& now, const LongDateFormatter& long_date);

}  // namespace frostlume
