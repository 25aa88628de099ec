/*
 * Checks the countdown arithmetic and the badge that shows its number, with fixed moments in place
 * of a running clock. A start moment first fixes the holiday dates through UpdateCountdownDates;
 * CurrentCount then compares the checked date with the moment its clock callback gives. The layout
 * and drawing tests take a count directly and place pictures from a small store built here, so
 * their expected positions rest on the widths in that store.
 */
#include "countdown/countdown.h"

#include <gtest/gtest.h>

#include "tests/engine/wall_clock.h"

namespace frostlume {
namespace {

using testing::At;

// The count is the number of whole 24-hour periods between now and 00:00 of the target day, in
// either direction, with the rest dropped. Noon on 1 December is 23.5 days before the 25th and
// gives 23; 08:00 on the 26th is 1 day and 8 hours after it and gives 1.
TEST(Countdown, DayCountsFromTheClock) {
  struct Case {
    const char* what;
    LocalDateTime started;
    LocalDateTime now;
    CountdownChecks checks;
    std::int64_t expected;
  };
  const CountdownChecks christmas{true, false, false};
  const CountdownChecks new_year{false, true, false};
  const CountdownChecks julian{false, false, true};
  // The starts in early January count to the next year's date: from 10:00 on 2 January 2027 to 7
  // January 2028 is 370 days less 10 hours, so 369.
  const Case cases[] = {
      {"noon on 1 December", At(2026, 12, 1), At(2026, 12, 1, 12), christmas, 23},
      {"just after midnight on 24 December", At(2026, 12, 1), At(2026, 12, 24, 0, 0, 0, 1),
       christmas, 0},
      {"exactly midnight on 24 December", At(2026, 12, 1), At(2026, 12, 24), christmas, 1},
      {"late on 24 December", At(2026, 12, 1), At(2026, 12, 24, 23, 59, 59, 999), christmas, 0},
      {"all through 25 December", At(2026, 12, 1), At(2026, 12, 25, 23, 59, 59), christmas, 0},
      {"26 December counts up", At(2026, 12, 1), At(2026, 12, 26, 8), christmas, 1},
      {"27 December", At(2026, 12, 1), At(2026, 12, 27, 8), christmas, 2},
      {"started on 20 December, noon on 10 January", At(2026, 12, 20), At(2027, 1, 10, 12),
       christmas, 16},
      {"the same run, New Year", At(2026, 12, 20), At(2027, 1, 10, 12), new_year, 9},
      {"started on 27 December: the Christmas just passed", At(2026, 12, 27, 9),
       At(2026, 12, 27, 9), christmas, 2},
      {"started on 1 January, New Year", At(2027, 1, 1, 10), At(2027, 1, 1, 10), new_year, 364},
      {"started on 1 January of a leap year", At(2028, 1, 1, 10), At(2028, 1, 1, 10), new_year,
       365},
      {"Julian Christmas from 2 January: next year's", At(2027, 1, 2, 10), At(2027, 1, 2, 10),
       julian, 369},
      {"Julian Christmas on 5 January", At(2027, 1, 5, 10), At(2027, 1, 5, 10), julian, 366},
      {"no target checked", At(2026, 12, 1), At(2026, 12, 1, 12),
       CountdownChecks{false, false, false}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh object for each case, so that the dates fixed for one start cannot carry into the
    // next.
    Countdown countdown;
    countdown.UpdateCountdownDates(c.started, FallbackLongDate);
    const LocalDateTime now = c.now;
    EXPECT_EQ(countdown.CurrentCount(c.checks, [now] { return now; }), c.expected);
  }
}

TEST(Countdown, TheCaptionsLongDatesAreTheDatesFixedAtStart) {
  Countdown countdown;
  const CountdownLongDates dates =
      countdown.UpdateCountdownDates(At(2026, 12, 27, 9), [](int y, int m, int d) {
        return std::to_string(d) + "." + std::to_string(m) + "." + std::to_string(y);
      });
  EXPECT_EQ(dates.christmas, "25.12.2026");
  EXPECT_EQ(dates.new_year, "1.1.2027");
  EXPECT_EQ(dates.julian, "7.1.2027");
  EXPECT_EQ(FallbackLongDate(2026, 12, 25), "December 25, 2026");
  EXPECT_EQ(FallbackLongDate(2027, 1, 7), "January 7, 2027");
}

TEST(Countdown, DateValuesRoundTrip) {
  for (const LocalDateTime& moment :
       {At(1970, 1, 1), At(2024, 2, 29, 23, 59, 59, 999), At(2026, 12, 31, 12), At(1899, 12, 30)}) {
    const LocalDateTime back = FromDateValue(ToDateValue(moment));
    EXPECT_EQ(back.year, moment.year);
    EXPECT_EQ(back.month, moment.month);
    EXPECT_EQ(back.day, moment.day);
    EXPECT_EQ(back.hour, moment.hour);
    EXPECT_EQ(back.millisecond, moment.millisecond);
  }
  // Differences are in milliseconds: 2026 spans 365 days and the leap year 2028 spans 366.
  EXPECT_EQ(DateOf(2027, 1, 1) - DateOf(2026, 1, 1), 365 * kMillisecondsPerDay);
  EXPECT_EQ(DateOf(2029, 1, 1) - DateOf(2028, 1, 1), 366 * kMillisecondsPerDay);
}

// Digits and labels of the badge's widths, each filled with its own colour.
PictureStore BadgeFixtures() {
  // The positions in LayoutFollowsTheDigitWidths are worked out from these widths, so changing one
  // moves the pieces to its right.
  const std::pair<const char*, int> widths[] = {
      {"d0", 17}, {"d1", 11}, {"d2", 19}, {"d3", 18}, {"d4", 18},      {"d5", 17},
      {"d6", 17}, {"d7", 16}, {"d8", 18}, {"d9", 18}, {"imgDDay", 41}, {"imgDays", 53}};
  std::vector<Picture> pictures;
  for (auto [name, width] : widths) {
    Bitmap pixels(width, 20);
    // Opaque black, so that the drawing test can tell drawn pixels from its white scene.
    pixels.Fill(0, 0, 0, 255);
    pictures.push_back(Picture::Decoded(name, PictureKind::kAlphaPicture, std::move(pixels), 6));
  }
  return PictureStore::FromPictures(std::move(pictures));
}

// Each further digit starts 2 pixels inside the end of the one before, and the label 6 pixels
// after the last digit. For 23, d2 at 156 is 19 wide, so d3 is at 156 + 19 - 2 = 173 and imgDays
// at 173 + 18 + 6 = 197. A count of 1 takes imgDDay; -1 and 368 give no pieces.
TEST(Badge, LayoutFollowsTheDigitWidths) {
  struct Case {
    std::int64_t n;
    std::vector<std::pair<std::string, int>> pieces;
  };
  const Case cases[] = {
      {0, {{"d0", 160}, {"imgDays", 183}}},
      {1, {{"d1", 170}, {"imgDDay", 187}}},
      {7, {{"d7", 160}, {"imgDays", 182}}},
      {11, {{"d1", 156}, {"d1", 165}, {"imgDays", 182}}},
      {23, {{"d2", 156}, {"d3", 173}, {"imgDays", 197}}},
      {100, {{"d1", 151}, {"d0", 160}, {"d0", 175}, {"imgDays", 198}}},
      {101, {{"d1", 151}, {"d0", 160}, {"d1", 175}, {"imgDays", 192}}},
      {367, {{"d3", 151}, {"d6", 167}, {"d7", 182}, {"imgDays", 204}}},
      {368, {}},
      {-1, {}},
  };
  const PictureStore pictures = BadgeFixtures();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    const std::vector<BadgePiece> layout = BadgeLayout(c.n, kBadgeX, pictures);
    // Stops on a wrong number of pieces, since the loop would otherwise index past the end of the
    // expected list.
    ASSERT_EQ(layout.size(), c.pieces.size());
    for (std::size_t i = 0; i < layout.size(); ++i) {
      EXPECT_EQ(layout[i].picture->name, c.pieces[i].first);
      EXPECT_EQ(layout[i].x, c.pieces[i].second);
    }
  }
}

TEST(Badge, DrawsAtTheBadgeRowsOnly) {
  const PictureStore pictures = BadgeFixtures();
  Bitmap scene(400, 267);
  scene.Fill(255, 255, 255, 255);
  DrawBadge(scene.view(), kBadgeX, kBadgeY, 23, pictures);
  // The box starts inside out, so a scene with nothing drawn leaves min_x at 400 and fails the
  // checks.
  int min_x = 400, max_x = -1, min_y = 267, max_y = -1;
  for (int y = 0; y < 267; ++y) {
    for (int x = 0; x < 400; ++x) {
      if (scene.pixel(x, y)[kRed] == 0) {
        min_x = std::min(min_x, x);
        max_x = std::max(max_x, x);
        min_y = std::min(min_y, y);
        max_y = std::max(max_y, y);
      }
    }
  }
  EXPECT_EQ(min_x, 156);
  EXPECT_EQ(max_x, 197 + 53 - 1);
  // The fixtures are 20 rows high, so a badge that starts at row 245 ends at 245 + 20 - 1 = 264.
  EXPECT_EQ(min_y, 245);
  EXPECT_EQ(max_y, 264);
}

}  // namespace
}  // namespace frostlume
