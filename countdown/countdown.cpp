#include "countdown/countdown.h"

#include <array>
#include <string_view>

#include "pictures/draw_picture.h"

namespace frostlume {
namespace {

// Days since 1970-01-01 of a proleptic Gregorian date, counting whole 400-year eras of 146097
// days from a year that starts in March, so that the leap day falls at the end.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t z, int& year, int& month, int& day) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (month <= 2));
}

constexpr std::array<std::string_view, 12> kMonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

}  // namespace

DateValue DateOf(int year, int month, int day) {
  return DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) *
         kMillisecondsPerDay;
}

DateValue ToDateValue(const LocalDateTime& moment) {
  return DateOf(moment.year, moment.month, moment.day) +
         ((moment.hour * 60LL + moment.minute) * 60LL + moment.second) * 1000LL +
         moment.millisecond;
}

LocalDateTime FromDateValue(DateValue value) {
  std::int64_t days = value / kMillisecondsPerDay;
  std::int64_t rest = value % kMillisecondsPerDay;
  if (rest < 0) {
    rest += kMillisecondsPerDay;
    --days;
  }
  LocalDateTime moment;
  CivilFromDays(days, moment.year, moment.month, moment.day);
  moment.millisecond = static_cast<int>(rest % 1000);
  rest /= 1000;
  moment.second = static_cast<int>(rest % 60);
  rest /= 60;
  moment.minute = static_cast<int>(rest % 60);
  moment.hour = static_cast<int>(rest / 60);
  return moment;
}

std::int64_t DayCount(DateValue target, DateValue now) {
  const DateValue difference = target > now ? target - now : now - target;
  return difference / kMillisecondsPerDay;
}

std::string FallbackLongDate(int year, int month, int day) {
  return std::string(kMonthNames[static_cast<std::size_t>(month - 1)]) + " " + std::to_string(day) +
         ", " + std::to_string(year);
}

CountdownCaptions Countdown::UpdateCountdownDates(const LocalDateTime& now,
                                                  const LongDateFormatter& long_date) {
  const int year = now.year;
  ChristmasDate = DateOf(year, 12, 25);
  NewYearDate = DateOf(year + 1, 1, 1);
  JulianChristmasDate = DateOf(year + 1, 1, 7);
  return {"Christmas - " + long_date(year, 12, 25), "New Year - " + long_date(year + 1, 1, 1),
          "Julian Christmas - " + long_date(year + 1, 1, 7)};
}

std::int64_t Countdown::CurrentCount(const CountdownChecks& checks, const Clock& clock) const {
  std::int64_t n = 0;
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

  int cursor = x;
  for (char digit : text) {
    const char name[3] = {'d', digit, '\0'};
    const Picture* picture = pictures.FindPicture(name);
    pieces.push_back({picture, cursor + shift});
    cursor += picture->width() - 2;  // neighbouring digits overlap by 2 pixels
  }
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
