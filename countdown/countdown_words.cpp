#include "countdown/countdown_words.h"

#include "language/translation.h"

namespace frostlume {
namespace {

// Which of a target's six sentences a reading takes. The count is the badge's: whole days to
// 00:00 of the target's day, so on the day before it the count is 0 ("tomorrow"); after the day,
// whole days since its 00:00, so all of the next day it is 1 ("yesterday").
enum class Wording { kDaysTo, kOneDayTo, kTomorrow, kToday, kYesterday, kDaysAgo };

Wording WordingOf(const CountdownReading& reading) {
  switch (reading.day) {
    case TargetDay::kAhead:
      return reading.count == 0   ? Wording::kTomorrow
             : reading.count == 1 ? Wording::kOneDayTo
                                  : Wording::kDaysTo;
    case TargetDay::kToday:
      return Wording::kToday;
    case TargetDay::kPast:
      break;
  }
  return reading.count <= 1 ? Wording::kYesterday : Wording::kDaysAgo;
}

// Every sentence is whole in the catalogues, for a language puts the holiday's name in the case
// its words ask for. %1 is the holiday's date in the user's long date format.
std::string ChristmasWords(Wording wording, std::int64_t n) {
  switch (wording) {
    case Wording::kDaysTo:
      //: The countdown in words, read out for the badge. %n days (2 or more) are left until
      //: 00:00 of 25 December; %1 is that date in the user's long date format, e.g. "Friday,
      //: 25 December 2026".
      return Translate("Countdown", "%n days to Christmas, %1", nullptr, n);
    case Wording::kOneDayTo:
      //: The countdown in words: one day is left until 00:00 of 25 December. %1 is that date.
      return Translate("Countdown", "1 day to Christmas, %1");
    case Wording::kTomorrow:
      //: The countdown in words, on 24 December. %1 is the date of Christmas.
      return Translate("Countdown", "Christmas is tomorrow, %1");
    case Wording::kToday:
      //: The countdown in words, on 25 December. %1 is today's date.
      return Translate("Countdown", "Christmas is today, %1");
    case Wording::kYesterday:
      //: The countdown in words, on 26 December. %1 is the date of Christmas.
      return Translate("Countdown", "Christmas was yesterday, %1");
    case Wording::kDaysAgo:
      //: The countdown in words: %n days (2 or more) have passed since 00:00 of 25 December.
      //: %1 is that date.
      return Translate("Countdown", "Christmas was %n days ago, %1", nullptr, n);
  }
  return {};
}

std::string NewYearWords(Wording wording, std::int64_t n) {
  switch (wording) {
    case Wording::kDaysTo:
      //: The countdown in words: %n days (2 or more) are left until 00:00 of 1 January. %1 is
      //: that date in the user's long date format.
      return Translate("Countdown", "%n days to New Year, %1", nullptr, n);
    case Wording::kOneDayTo:
      //: The countdown in words: one day is left until 00:00 of 1 January. %1 is that date.
      return Translate("Countdown", "1 day to New Year, %1");
    case Wording::kTomorrow:
      //: The countdown in words, on 31 December. %1 is the date of New Year.
      return Translate("Countdown", "New Year is tomorrow, %1");
    case Wording::kToday:
      //: The countdown in words, on 1 January. %1 is today's date.
      return Translate("Countdown", "New Year is today, %1");
    case Wording::kYesterday:
      //: The countdown in words, on 2 January. %1 is the date of New Year.
      return Translate("Countdown", "New Year was yesterday, %1");
    case Wording::kDaysAgo:
      //: The countdown in words: %n days (2 or more) have passed since 00:00 of 1 January. %1
      //: is that date.
      return Translate("Countdown", "New Year was %n days ago, %1", nullptr, n);
  }
  return {};
}

std::string JulianChristmasWords(Wording wording, std::int64_t n) {
  switch (wording) {
    case Wording::kDaysTo:
      //: The countdown in words: %n days (2 or more) are left until 00:00 of 7 January,
      //: Christmas of the Julian calendar as the Orthodox churches keep it. %1 is that date in
      //: the user's long date format.
      return Translate("Countdown", "%n days to Julian Christmas, %1", nullptr, n);
    case Wording::kOneDayTo:
      //: The countdown in words: one day is left until 00:00 of 7 January. %1 is that date.
      return Translate("Countdown", "1 day to Julian Christmas, %1");
    case Wording::kTomorrow:
      //: The countdown in words, on 6 January. %1 is the date of Julian Christmas.
      return Translate("Countdown", "Julian Christmas is tomorrow, %1");
    case Wording::kToday:
      //: The countdown in words, on 7 January. %1 is today's date.
      return Translate("Countdown", "Julian Christmas is today, %1");
    case Wording::kYesterday:
      //: The countdown in words, on 8 January. %1 is the date of Julian Christmas.
      return Translate("Countdown", "Julian Christmas was yesterday, %1");
    case Wording::kDaysAgo:
      //: The countdown in words: %n days (2 or more) have passed since 00:00 of 7 January. %1
      //: is that date.
      return Translate("Countdown", "Julian Christmas was %n days ago, %1", nullptr, n);
  }
  return {};
}

}  // namespace

std::optional<CountdownReading> ReadCountdown(const Countdown& countdown,
                                              const CountdownChecks& checks,
                                              const LocalDateTime& now) {
  std::optional<CountdownReading> reading;
  const auto take = [&](CountdownTarget target, DateValue date) {
    reading = CountdownReading{target, date, 0, TargetDay::kAhead};
  };
  // In the badge's order: a later checked item replaces an earlier one.
  if (checks.christmas)
    take(CountdownTarget::kChristmas, countdown.ChristmasDate);
  if (checks.new_year)
    take(CountdownTarget::kNewYear, countdown.NewYearDate);
  if (checks.julian)
    take(CountdownTarget::kJulianChristmas, countdown.JulianChristmasDate);
  if (!reading)
    return std::nullopt;
  const DateValue moment = ToDateValue(now);
  reading->count = DayCount(reading->date, moment);
  if (moment < reading->date) {
    reading->day = TargetDay::kAhead;
  } else if (moment < reading->date + kMillisecondsPerDay) {
    reading->day = TargetDay::kToday;
  } else {
    reading->day = TargetDay::kPast;
  }
  return reading;
}

std::string CountdownSentence(const CountdownReading& reading, const LongDateFormatter& long_date) {
  const Wording wording = WordingOf(reading);
  std::string words;
  switch (reading.target) {
    case CountdownTarget::kChristmas:
      words = ChristmasWords(wording, reading.count);
      break;
    case CountdownTarget::kNewYear:
      words = NewYearWords(wording, reading.count);
      break;
    case CountdownTarget::kJulianChristmas:
      words = JulianChristmasWords(wording, reading.count);
      break;
  }
  const LocalDateTime date = FromDateValue(reading.date);
  return FillIn(words, {long_date(date.year, date.month, date.day)});
}

std::string CountdownSentence(const Countdown& countdown, const CountdownChecks& checks,
                              const LocalDateTime& now, const LongDateFormatter& long_date) {
  const std::optional<CountdownReading> reading = ReadCountdown(countdown, checks, now);
  return reading ? CountdownSentence(*reading, long_date) : std::string();
}

}  // namespace frostlume
