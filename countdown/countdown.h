// The days to (or since) Christmas, New Year or Julian Christmas, and the badge that shows them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "pictures/bitmap.h"
#include "pictures/picture_store.h"

namespace frostlume {

// A local wall-clock moment, as the clock gives it.
struct LocalDateTime {
  int year = 1970;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;
};

// A date value: milliseconds since 1970-01-01 00:00 of the local wall clock. Whole days are
// 86,400,000 apart whatever daylight saving does, as a day count of the calendar expects.
using DateValue = std::int64_t;
inline constexpr DateValue kMillisecondsPerDay = 86'400'000;

DateValue ToDateValue(const LocalDateTime& moment);
DateValue DateOf(int year, int month, int day);
LocalDateTime FromDateValue(DateValue value);

// |target - now| in days, truncated toward zero.
std::int64_t DayCount(DateValue target, DateValue now);

// The check marks of the three countdown items, read at each drawing.
struct CountdownChecks {
  bool christmas = true;
  bool new_year = false;
  bool julian = false;
};

using Clock = std::function<LocalDateTime()>;
// The user's long date of a day, e.g. "Friday, December 25, 2026".
using LongDateFormatter = std::function<std::string(int year, int month, int day)>;

// "mmmm d, yyyy": the long date where the locale supplies none.
std::string FallbackLongDate(int year, int month, int day);

// The three target dates in the user's long date format, for the menu's captions.
struct CountdownLongDates {
  std::string christmas;
  std::string new_year;
  std::string julian;
};

// Badge layout constants, in pixels of the scene.
inline constexpr int kBadgeX = 160;
inline constexpr int kBadgeY = 245;
inline constexpr int kLargestCountShown = 367;

class Countdown {
 public:
  // Fixes the three dates from the year of `now` and returns them as long dates, which the
  // menu's captions take ("Christmas - <long date>", MenuModel::SetCountdownCaptions).
  CountdownLongDates UpdateCountdownDates(const LocalDateTime& now,
                                          const LongDateFormatter& long_date);

  // The count the badge shows for the checked target, reading the clock for each count taken;
  // 0 when no target is checked.
  std::int64_t CurrentCount(const CountdownChecks& checks, const Clock& clock) const;

  // Draws the badge with its origin at (x, y): digit pictures overlapping by 2 pixels, then
  // "day" or "days" 8 pixels further. Counts outside 0..367 draw nothing. Returns the rectangle
  // the badge's pictures cover (empty when nothing was drawn), not clipped to the bitmap.
  PixelRect DrawCountdown(BitmapView bitmap, int x, int y, const CountdownChecks& checks,
                          const Clock& clock, const PictureStore& pictures) const;

  DateValue ChristmasDate = 0;
  DateValue NewYearDate = 0;
  DateValue JulianChristmasDate = 0;
};

// One picture of the badge and the left edge it is drawn at.
struct BadgePiece {
  const Picture* picture;
  int x;
};

// The badge of count n with its origin at column x: the digits, then the label; empty for a
// count outside 0..367. Widths come from the pictures themselves.
std::vector<BadgePiece> BadgeLayout(std::int64_t n, int x, const PictureStore& pictures);

// Draws the badge of count n at (x, y) and returns the rectangle its pictures cover.
PixelRect DrawBadge(BitmapView bitmap, int x, int y, std::int64_t n, const PictureStore& pictures);

}  // namespace frostlume
