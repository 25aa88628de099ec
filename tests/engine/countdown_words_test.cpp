// The countdown in words: the badge's own count and target, each holiday's day ahead, today and
// past, and each language's plural forms, from the catalogues the program carries.
#include "countdown/countdown_words.h"

#include <gtest/gtest.h>

#include <string>

#include "language/catalogue.h"
#include "language/translation.h"

#include "tests/engine/wall_clock.h"

namespace frostlume {
namespace {

using testing::At;

// A long date that shows which day the sentence was given.
std::string DottedDate(int year, int month, int day) {
  // No padding, so 7 January 2027 gives 7.1.2027. The form is the same for each language, which
  // keeps the date in the expected sentences independent of the translation.
  return std::to_string(day) + "." + std::to_string(month) + "." + std::to_string(year);
}

// Sets the language for as long as the object lives. The installed translator outlasts the call
// that sets it, so the destructor installs an empty one again; without that, a later English case
// would still speak the language before it. An empty language installs nothing and relies on that
// state.
struct Speaking {
  explicit Speaking(std::string_view language) {
    if (language.empty())
      return;
    const Catalogue* catalogue = FindCatalogue(language);
    EXPECT_NE(catalogue, nullptr) << language;
    // EXPECT_NE records a failure but does not leave the constructor, so the pointer is tested
    // again before it is dereferenced.
    if (catalogue != nullptr)
      InstallTranslator(CatalogueTranslator(*catalogue));
  }
  ~Speaking() { InstallTranslator({}); }
};

// The flags stand in the order Christmas, New Year, Julian Christmas.
constexpr CountdownChecks kChristmas{true, false, false};
constexpr CountdownChecks kNewYear{false, true, false};
constexpr CountdownChecks kJulian{false, false, true};

// The start fixes the holiday dates and now is the moment of reading; an empty sentence means
// there is nothing to say.
struct Case {
  const char* language;  // "" for English
  LocalDateTime started;
  LocalDateTime now;
  CountdownChecks checks;
  const char* sentence;
};

// Builds a countdown from scratch for each case and compares the whole sentence, so the expected
// date must be written in the form long_date gives.
void Check(const Case& c, const LongDateFormatter& long_date) {
  // Must be a named object: a temporary would be destroyed at the end of this statement and the
  // sentence would come out in English.
  const Speaking speaking(c.language);
  Countdown countdown;
  countdown.UpdateCountdownDates(c.started, long_date);
  const LocalDateTime now = c.now;
  EXPECT_EQ(CountdownSentence(countdown, c.checks, now, long_date), c.sentence)
      << c.language << " " << now.year << "-" << now.month << "-" << now.day << " " << now.hour
      << ":" << now.minute << ":" << now.second << "." << now.millisecond;
}

// The words need more than the badge's number, since 0 covers both the day before and the day
// itself, and 1 occurs on both sides of the holiday. At 00:00 on 24 December a full 24 hours
// remain, which reads as 1 day; one millisecond later the count is 0 and the sentence says
// tomorrow. At 00:00 on the 26th a full day has passed, hence yesterday.
TEST(CountdownWords, EnglishFollowsTheBadgesCountAndTargetThroughTheEdgeDays) {
  // This start fixes 25 December 2026, 1 January 2027 and 7 January 2027 as the targets, also for
  // the cases whose now lies in January.
  const LocalDateTime december = At(2026, 12, 1);
  const Case cases[] = {
      {"", december, At(2026, 12, 21), kChristmas, "4 days to Christmas, December 25, 2026"},
      // The badge's whole 24-hour periods: 24 days to go less half a day.
      {"", december, At(2026, 12, 1, 12), kChristmas, "23 days to Christmas, December 25, 2026"},
      {"", december, At(2026, 12, 23, 12), kChristmas, "1 day to Christmas, December 25, 2026"},
      {"", december, At(2026, 12, 24), kChristmas, "1 day to Christmas, December 25, 2026"},
      // All of 24 December the badge reads 0.
      {"", december, At(2026, 12, 24, 0, 0, 0, 1), kChristmas,
       "Christmas is tomorrow, December 25, 2026"},
      {"", december, At(2026, 12, 24, 23, 59, 59, 999), kChristmas,
       "Christmas is tomorrow, December 25, 2026"},
      {"", december, At(2026, 12, 25), kChristmas, "Christmas is today, December 25, 2026"},
      {"", december, At(2026, 12, 25, 23, 59, 59, 999), kChristmas,
       "Christmas is today, December 25, 2026"},
      // From 26 December the badge counts up again: 1, the same as on 23 December.
      {"", december, At(2026, 12, 26), kChristmas, "Christmas was yesterday, December 25, 2026"},
      {"", december, At(2026, 12, 26, 23), kChristmas,
       "Christmas was yesterday, December 25, 2026"},
      {"", december, At(2026, 12, 27, 8), kChristmas,
       "Christmas was 2 days ago, December 25, 2026"},
      {"", december, At(2027, 1, 2, 9), kChristmas, "Christmas was 8 days ago, December 25, 2026"},
      // Started after Christmas: the one just passed.
      {"", At(2026, 12, 27, 9), At(2026, 12, 27, 9), kChristmas,
       "Christmas was 2 days ago, December 25, 2026"},
      {"", december, At(2026, 12, 30, 10), kNewYear, "1 day to New Year, January 1, 2027"},
      {"", december, At(2026, 12, 31, 10), kNewYear, "New Year is tomorrow, January 1, 2027"},
      {"", december, At(2027, 1, 1, 10), kNewYear, "New Year is today, January 1, 2027"},
      {"", december, At(2027, 1, 2), kNewYear, "New Year was yesterday, January 1, 2027"},
      {"", At(2027, 1, 1, 10), At(2027, 1, 1, 10), kNewYear,
       "364 days to New Year, January 1, 2028"},
      // Julian Christmas of a run that began in December: days away, and on the badge.
      {"", december, At(2027, 1, 2), kJulian, "5 days to Julian Christmas, January 7, 2027"},
      {"", december, At(2027, 1, 6, 12), kJulian, "Julian Christmas is tomorrow, January 7, 2027"},
      {"", december, At(2027, 1, 7, 12), kJulian, "Julian Christmas is today, January 7, 2027"},
      {"", december, At(2027, 1, 8, 12), kJulian,
       "Julian Christmas was yesterday, January 7, 2027"},
      // Started on 1 to 3 January: next year's, beyond what the badge shows.
      {"", At(2027, 1, 2), At(2027, 1, 2), kJulian,
       "370 days to Julian Christmas, January 7, 2028"},
      {"", At(2028, 1, 4), At(2028, 1, 4), kJulian,
       "369 days to Julian Christmas, January 7, 2029"},
      // The last checked target counts, as for the badge; none checked, nothing to say.
      {"", december, At(2026, 12, 21), CountdownChecks{true, false, true},
       "17 days to Julian Christmas, January 7, 2027"},
      {"", december, At(2026, 12, 21), CountdownChecks{false, false, false}, ""},
  };
  for (const Case& c : cases)
    Check(c, FallbackLongDate);
}

// The moments are chosen by the count they give: 00:00 on 4 December is 21 days ahead and 00:00 on
// 15 January is 21 days past, and both take the Russian form for one. Counts of 11 and 12 take the
// form for many although they end in 1 and 2.
TEST(CountdownWords, EachLanguageTakesThePluralFormOfTheCount) {
  const LocalDateTime december = At(2026, 12, 1);
  const Case cases[] = {
      // Russian: one for 1 and 21, few for 2 and 22, many for 5 and 11.
      {"ru", december, At(2026, 12, 24), kChristmas, "1 день до Рождества, 25.12.2026"},
      {"ru", december, At(2026, 12, 23), kChristmas, "2 дня до Рождества, 25.12.2026"},
      {"ru", december, At(2026, 12, 20), kChristmas, "5 дней до Рождества, 25.12.2026"},
      {"ru", december, At(2026, 12, 14), kChristmas, "11 дней до Рождества, 25.12.2026"},
      {"ru", december, At(2026, 12, 4), kChristmas, "21 день до Рождества, 25.12.2026"},
      {"ru", december, At(2026, 12, 3), kChristmas, "22 дня до Рождества, 25.12.2026"},
      {"ru", december, At(2027, 1, 15), kChristmas, "Рождество было 21 день назад, 25.12.2026"},
      {"ru", december, At(2027, 1, 6), kChristmas, "Рождество было 12 дней назад, 25.12.2026"},
      {"ru", december, At(2026, 12, 24, 10), kChristmas, "Завтра Рождество, 25.12.2026"},
      {"ru", december, At(2026, 12, 25, 10), kChristmas, "Сегодня Рождество, 25.12.2026"},
      {"ru", december, At(2026, 12, 31, 10), kNewYear, "Завтра Новый год, 1.1.2027"},
      {"ru", december, At(2027, 1, 4), kJulian, "3 дня до юлианского Рождества, 7.1.2027"},
      {"ru", At(2027, 1, 2), At(2027, 1, 2), kJulian, "370 дней до юлианского Рождества, 7.1.2028"},
      {"ru", At(2027, 1, 3), At(2027, 1, 3), kJulian, "369 дней до юлианского Рождества, 7.1.2028"},
      // German: one for 1 alone.
      {"de", december, At(2026, 12, 21), kChristmas, "4 Tage bis Weihnachten, 25.12.2026"},
      {"de", december, At(2026, 12, 24), kChristmas, "1 Tag bis Weihnachten, 25.12.2026"},
      {"de", december, At(2026, 12, 4), kChristmas, "21 Tage bis Weihnachten, 25.12.2026"},
      {"de", december, At(2026, 12, 25, 18), kChristmas, "Heute ist Weihnachten, 25.12.2026"},
      {"de", december, At(2026, 12, 26, 18), kChristmas, "Gestern war Weihnachten, 25.12.2026"},
      {"de", december, At(2027, 1, 2, 9), kChristmas, "Weihnachten war vor 8 Tagen, 25.12.2026"},
      {"de", december, At(2026, 12, 31, 9), kNewYear, "Morgen ist Neujahr, 1.1.2027"},
      // Ukrainian and Serbian, three forms each.
      {"uk", december, At(2026, 12, 3), kChristmas, "22 дні до Різдва, 25.12.2026"},
      {"uk", december, At(2026, 12, 14), kChristmas, "11 днів до Різдва, 25.12.2026"},
      {"sr", december, At(2026, 12, 4), kChristmas, "21 дан до Божића, 25.12.2026"},
      {"sr", december, At(2026, 12, 20), kChristmas, "5 дана до Божића, 25.12.2026"},
      {"es", december, At(2026, 12, 21), kChristmas, "Faltan 4 días para Navidad, 25.12.2026"},
      {"fr", december, At(2026, 12, 21), kChristmas, "Noël dans 4 jours, 25.12.2026"},
  };
  for (const Case& c : cases)
    Check(c, DottedDate);
}

// Readings can be compared without making the sentence, so equality has to follow the words: the
// count alone is not enough, as the side of the holiday and the target change them too.
TEST(CountdownWords, AReadingChangesOnlyWhenItsWordsDo) {
  Countdown countdown;
  countdown.UpdateCountdownDates(At(2026, 12, 1), FallbackLongDate);
  const auto read = [&](const LocalDateTime& now, const CountdownChecks& checks = kChristmas) {
    return ReadCountdown(countdown, checks, now);
  };
  // 01:00 is 4 days and 23 hours before the 25th and 23:59 is 4 days and 1 minute before it, so
  // both count 4.
  EXPECT_EQ(read(At(2026, 12, 20, 1)), read(At(2026, 12, 20, 23, 59)));
  // 00:00 on the 21st would still count 4; one millisecond later it is 3.
  EXPECT_NE(read(At(2026, 12, 20, 23, 59)), read(At(2026, 12, 21, 0, 0, 0, 1)));
  // The same count, 0, on the day before and on the day itself; 1 on either side of them.
  EXPECT_NE(read(At(2026, 12, 24, 12)), read(At(2026, 12, 25, 12)));
  // Noon on the 23rd and noon on the 26th are each 1.5 days from 00:00 on the 25th, so only the
  // side differs.
  EXPECT_NE(read(At(2026, 12, 23, 12)), read(At(2026, 12, 26, 12)));
  // The same moment is 5 days from Christmas and 12 from New Year.
  EXPECT_NE(read(At(2026, 12, 20)), read(At(2026, 12, 20), kNewYear));
  // With no target checked the reading is an empty optional, whereas CurrentCount gives 0 for such
  // checks.
  EXPECT_FALSE(read(At(2026, 12, 20), CountdownChecks{false, false, false}));
  const std::optional<CountdownReading> reading = read(At(2026, 12, 24, 12));
  ASSERT_TRUE(reading);
  // The words and the badge must agree, so the count is held to CurrentCount at the same moment,
  // here 0 with 12 hours to go.
  EXPECT_EQ(reading->count,
            countdown.CurrentCount(kChristmas, [] { return At(2026, 12, 24, 12); }));
  // At a count of 0 this is what tells the eve from the day itself.
  EXPECT_EQ(reading->day, TargetDay::kAhead);
  EXPECT_EQ(reading->target, CountdownTarget::kChristmas);
  EXPECT_EQ(reading->date, countdown.ChristmasDate);
}

}  // namespace
}  // namespace frostlume
