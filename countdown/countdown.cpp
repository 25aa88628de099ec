/*
 * Turns calendar dates into millisecond values and draws the days to or from a chosen holiday as a
 * badge of digit pictures and a word. UpdateCountdownDates must run first, because it stores the
 * three target dates that CurrentCount measures against the clock. DrawCountdown passes that count
 * to DrawBadge, which draws the pieces BadgeLayout has placed.
 */
#include "countdown/countdown.h"

#include <array>
#include <chrono>
#include <string_view>

#include "pictures/draw_picture.h"

namespace frostlume {
namespace {

constexpr std::array<std::string_view, 12> kMonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

}  // namespace

DateValue DateOf(int year, int month, int day) {
  // A day past the month's end counts on into the next month, as the calendar's arithmetic has
  // it: 31 April is 1 May.
  const std::chrono::sys_days days = std::chrono::year{year} /
                                     std::chrono::month{static_cast<unsigned>(month)} /
                                     std::chrono::day{static_cast<unsigned>(day)};
  return days.time_since_epoch().count() * kMillisecondsPerDay;
}

// Wall-clock fields are counted as if every day had 24 hours, with no time zone or daylight saving
// applied, so differences between two values follow the calendar.
DateValue ToDateValue(const LocalDateTime& moment) {
  return DateOf(moment.year, moment.month, moment.day) +
         ((moment.hour * 60LL + moment.minute) * 60LL + moment.second) * 1000LL +
         moment.millisecond;
}

LocalDateTime FromDateValue(DateValue value) {
  using std::chrono::milliseconds;
  const std::chrono::sys_time<milliseconds> moment{milliseconds{value}};
  // Floor, not truncation, keeps the time of day non-negative before 1970: a value of -1 gives 31
  // December 1969, 23:59:59.999.
  const std::chrono::sys_days day = std::chrono::floor<std::chrono::days>(moment);
  const std::chrono::year_month_day date{day};
  const std::chrono::hh_mm_ss time{moment - day};
  return {static_cast<int>(date.year()),
          static_cast<int>(static_cast<unsigned>(date.month())),
          static_cast<int>(static_cast<unsigned>(date.day())),
          static_cast<int>(time.hours().count()),
          static_cast<int>(time.minutes().count()),
          static_cast<int>(time.seconds().count()),
          static_cast<int>(time.subseconds().count())};
}

// Whole days between the two moments, in either direction, with the part day dropped. For 25
// December at midnight, noon on 15 December is 9.5 days away and gives 9; noon on 27 December
// gives 2.
std::int64_t DayCount(DateValue target, DateValue now) {
  const DateValue difference = target > now ? target - now : now - target;
  return difference / kMillisecondsPerDay;
}

std::string FallbackLongDate(int year, int month, int day) {
  return std::string(kMonthNames[static_cast<std::size_t>(month - 1)]) + " " + std::to_string(day) +
         ", " + std::to_string(year);
}

CountdownLongDates Countdown::UpdateCountdownDates(const LocalDateTime& now,
                                                   const LongDateFormatter& long_date) {
  const int year = now.year;
  ChristmasDate = DateOf(year, 12, 25);
  NewYearDate = DateOf(year + 1, 1, 1);
  JulianChristmasDate = DateOf(year + 1, 1, 7);
  return {long_date(year, 12, 25), long_date(year + 1, 1, 1), long_date(year + 1, 1, 7)};
}

std::int64_t Countdown::CurrentCount(const CountdownChecks& checks, const Clock& clock) const {
  std::int64_t n = 0;
  // The checks are not exclusive: a later one overwrites an earlier one, so julian wins over
  // new_year and new_year over christmas. With none set the count is 0.
  if (checks.christmas)
    n = DayCount(ChristmasDate, ToDateValue(clock()));
  if (checks.new_year)
    n = DayCount(NewYearDate, ToDateValue(clock()));
  if (checks.julian)
    n = DayCount(JulianChristmasDate, ToDateValue(clock()));
  return n;
}

PixelRect Countdown::DrawCountdown(BitmapView bitmap, int x, int y, const CountdownChecks& checks,
                                   const Clock& clock, const PictureStore& pictures) const {
  return DrawBadge(bitmap, x, y, CurrentCount(checks, clock), pictures);
}

std::vector<BadgePiece> BadgeLayout(std::int64_t n, int x, const PictureStore& pictures) {
  std::vector<BadgePiece> pieces;
  // A count out of range yields no pieces, so DrawBadge draws nothing.
  if (n < 0 || n > kLargestCountShown)
    return pieces;
  const std::string text = std::to_string(n);
  // The shift keeps the badge's middle near the middle of the scene whatever its width.
  int shift = 0;
  if (text.size() == 2)
    shift = -4;
  if (text.size() == 3)
    shift = -9;
  if (text == "1")
    shift = 10;

  // The shift is added to each piece but never to the cursor. With n = 12 and x = 100, the first
  // digit lands at 96.
  int cursor = x;
  for (char digit : text) {
    const char name[3] = {'d', digit, '\0'};
    const Picture* picture = pictures.FindPicture(name);
    pieces.push_back({picture, cursor + shift});
    cursor += picture->width() - 2;  // neighbouring digits overlap by 2 pixels
  }
  // Together with the 2 pixels taken off after the last digit, this leaves a gap of 6 before the
  // word.
  cursor += 8;
  pieces.push_back({pictures.FindPicture(text == "1" ? "imgDDay" : "imgDays"), cursor + shift});
  return pieces;
}

PixelRect DrawBadge(BitmapView bitmap, int x, int y, std::int64_t n, const PictureStore& pictures) {
  PixelRect covered;
  for (const BadgePiece& piece : BadgeLayout(n, x, pictures)) {
    DrawPicture(bitmap, piece.x, y, *piece.picture);
    covered = BoundingRect(covered, {piece.x, y, piece.picture->width(), piece.picture->height()});
  }
  return covered;
}

}  // namespace frostlume
