/*
 * Checks what the day cycle asks to be drawn on each tick: the sky's offset, the sun, sundown or
 * moon sprite, and the cloud and night opacities. One fixture advances a cycle through two full
 * rounds of 5301 ticks and keeps each drawing, and its tests only read that record by tick number.
 * The plain tests advance a cycle of their own, because they look at its fields between ticks.
 * Both depend on a default Random giving the same sequence each time it is made.
 */
#include "scene/day_cycle.h"

#include <gtest/gtest.h>

#include <vector>

namespace frostlume {
namespace {

// What every tick of two whole cycles and a bit draws, from a fresh start.
class DayCycleRun : public ::testing::Test {
 protected:
  // Runs once for the whole suite, so the tests must leave the record unchanged. Index i holds the
  // drawing of tick i counted from the start; the second cycle begins at index 5301.
  static void SetUpTestSuite() {
    Random random;
    DayCycle cycle;
    drawings_ = new std::vector<CycleDrawing>;
    for (int i = 0; i < 2 * 5301 + 10; ++i) {
      drawings_->push_back(cycle.Advance(random));
      // Read after Advance, so this is the tick that comes next, not the one just drawn.
      ticks_after_.push_back(cycle.CycleTick);
    }
    // A fresh generator repeats the first value the cycle drew. This holds only while the moon's
    // column is the first thing the cycle takes from its generator.
    Random replay;
    first_moon_r_ = replay(150);
  }
  static void TearDownTestSuite() { delete drawings_; }

  static std::vector<CycleDrawing>* drawings_;
  static std::vector<int> ticks_after_;
  static int first_moon_r_;
};
std::vector<CycleDrawing>* DayCycleRun::drawings_ = nullptr;
std::vector<int> DayCycleRun::ticks_after_;
int DayCycleRun::first_moon_r_ = 0;

constexpr int kNone = -9999;

// The sky moves 0.4 a tick and is rounded to the nearest pixel: tick 497 gives -2 - 198.8 =
// -200.8, so -201. Opacities change by one every five ticks, so a full fade takes 495 ticks from
// its first step: night reads 99 at tick 2 and 0 at tick 497. The rows sit in pairs around such
// edges, where an error of one tick shows.
TEST_F(DayCycleRun, DrawsWhatEachMomentOfTheDayShows) {
  struct Case {
    int tick;
    int sky_y;
    const char* sprite;  // "" for none
    int x, y;
    int cloud, night;
  };
  // The moon's column comes from the generator; kNone marks it as checked separately.
  const Case cases[] = {
      {0, -2, "sun1", -100, 170, 0, 100},
      {1, -2, "sun2", -100, 170, 0, 100},
      {2, -3, "sun3", -100, 170, 0, 99},
      {5, -4, "sun1", -99, 169, 0, 99},
      {496, -200, "sun2", -1, 71, 0, 1},
      {497, -201, "sun3", -1, 71, 0, 0},
      {499, -202, "sun5", -1, 71, 0, 0},
      {901, -362, "sun2", 80, -10, 0, 0},
      {902, -363, "sun3", 80, -10, 0, 0},
      {903, -363, "sun4", 80, -10, 1, 0},
      {1397, -561, "sun3", 179, -109, 99, 0},
      {1398, -561, "sun4", 179, -109, 100, 0},
      {1430, -574, "sun1", 186, -116, 100, 0},
      {1431, -574, "", 0, 0, 100, 0},
      {1693, -679, "", 0, 0, 100, 0},
      {1694, -680, "", 0, 0, 100, 0},
      {2200, -680, "", 0, 0, 100, 0},
      {2201, -680, "sundown2", 50, -150, 100, 0},
      {2202, -679, "sundown3", 50, -150, 100, 0},
      {2402, -599, "sundown3", 90, -110, 100, 0},
      {2403, -599, "sundown4", 90, -110, 99, 0},
      {2897, -401, "sundown3", 189, -11, 1, 0},
      {2898, -401, "sundown4", 189, -11, 0, 0},
      {3202, -279, "sundown3", 250, 50, 0, 0},
      {3203, -279, "sundown4", 250, 50, 0, 1},
      {3697, -81, "sundown3", 349, 149, 0, 99},
      {3698, -81, "sundown4", 349, 149, 0, 100},
      {3699, -80, "sundown5", 349, 149, 0, 100},
      {3700, -80, "", 0, 0, 0, 100},
      {3893, -3, "", 0, 0, 0, 100},
      {3894, -2, "", 0, 0, 0, 100},
      {4000, -2, "", 0, 0, 0, 100},
      {4001, -2, "moon1", kNone, 150, 0, 100},
      {5299, -2, "moon4", kNone, -109, 0, 100},
      {5300, -2, "", 0, 0, 0, 100},
      {5301, -2, "sun1", -100, 170, 0, 100},  // the second cycle starts as the first did
      {5302, -2, "sun2", -100, 170, 0, 100},
      {5301 + 2201, -680, "sundown2", 50, -150, 100, 0},
      {5301 + 3699, -80, "sundown5", 349, 149, 0, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("tick " + std::to_string(c.tick));
    const CycleDrawing& drawing = (*drawings_)[c.tick];
    EXPECT_EQ(drawing.sky_y, c.sky_y);
    EXPECT_EQ(drawing.cloud_opacity, c.cloud);
    EXPECT_EQ(drawing.night_opacity, c.night);
    if (std::string(c.sprite).empty()) {
      EXPECT_FALSE(drawing.sprite.has_value());
      continue;
    }
    ASSERT_TRUE(drawing.sprite.has_value());
    EXPECT_EQ(drawing.sprite->name, c.sprite);
    if (c.x != kNone) {
      EXPECT_EQ(drawing.sprite->x, c.x);
    }
    EXPECT_EQ(drawing.sprite->y, c.y);
  }
}

TEST_F(DayCycleRun, TheMoonStartsAtARandomColumnAndClimbsRight) {
  const int r = first_moon_r_;  // the first draw of the generator: nothing else draws here
  EXPECT_EQ((*drawings_)[4001].sprite->x, r - 50);
  // 1298 ticks after 4001 the moon has moved 1298 / 5 = 259 pixels: r - 50 + 259 = r + 209.
  EXPECT_EQ((*drawings_)[5299].sprite->x, r + 209);
  // The second cycle draws a new column, so only its range is checked: 0 to 149, less 50.
  const int second = (*drawings_)[5301 + 4001].sprite->x;
  EXPECT_GE(second, -50);
  EXPECT_LE(second, 99);
}

TEST_F(DayCycleRun, SpritesFollowTheirRoundsOfFiveFrames) {
  // Within each phase the frame is tick mod 5 and the position moves one pixel per round.
  for (int t = 0; t <= 5300; ++t) {
    const auto& sprite = (*drawings_)[t].sprite;
    if (t <= 1430) {
      const int m = t / 5;
      ASSERT_EQ(sprite->name, "sun" + std::to_string(t % 5 + 1)) << t;
      ASSERT_EQ(sprite->x, -100 + m);
      ASSERT_EQ(sprite->y, 170 - m);
    } else if (t >= 2201 && t <= 3699) {
      // Counted from 2200 although the first sundown tick is 2201, so the phase opens on frame 2
      // and its first round is one tick short. Tick 3699 gives 1499: frame 5, moved by 299.
      const int m = (t - 2200) / 5;
      ASSERT_EQ(sprite->name, "sundown" + std::to_string((t - 2200) % 5 + 1)) << t;
      ASSERT_EQ(sprite->x, 50 + m);
      ASSERT_EQ(sprite->y, -150 + m);
    } else if (t >= 4001 && t <= 5299) {
      const int m = (t - 4001) / 5;
      ASSERT_EQ(sprite->name, "moon" + std::to_string((t - 4001) % 5 + 1)) << t;
      ASSERT_EQ(sprite->x, first_moon_r_ - 50 + m);
      ASSERT_EQ(sprite->y, 150 - m);
    } else {
      // No sprite shows from 1431 to 2200, from 3700 to 4000 and on tick 5300.
      ASSERT_FALSE(sprite.has_value()) << t;
    }
  }
}

TEST_F(DayCycleRun, TickWrapsFrom5300ToZero) {
  EXPECT_EQ(ticks_after_[0], 1);
  EXPECT_EQ(ticks_after_[5299], 5300);
  EXPECT_EQ(ticks_after_[5300], 0);
  EXPECT_EQ(ticks_after_[5301], 1);
}

TEST(DayCycle, SkyRampValuesAroundTheClamp) {
  Random random;
  DayCycle cycle;
  for (int t = 0; t <= 1694; ++t)
    cycle.Advance(random);
  // Near, not equal: 0.4 has no exact binary form, so the repeated steps gather a small error.
  // That error leaves tick 1695 a little above -680, and the clamp makes the value exact one tick
  // later.
  EXPECT_NEAR(cycle.SkyOffset, -679.6, 1e-6);
  cycle.Advance(random);  // 1695: just above -680
  EXPECT_GT(cycle.SkyOffset, -680.0);
  cycle.Advance(random);  // 1696: clamped
  EXPECT_EQ(cycle.SkyOffset, -680.0);
  for (int t = 1697; t <= 2200; ++t)
    cycle.Advance(random);
  EXPECT_EQ(cycle.SkyOffset, -680.0);
  cycle.Advance(random);  // 2201
  EXPECT_NEAR(cycle.SkyOffset, -679.6, 1e-6);
}

TEST(DayCycle, MoonPositionSurvivesTheCycleReset) {
  Random random;
  DayCycle cycle;
  for (int t = 0; t <= 5300; ++t)
    cycle.Advance(random);
  // Taken after tick 5300, the last of the cycle, so the next Advance is tick 0 of a new one.
  const int x = cycle.MoonX;
  const int y = cycle.MoonY;
  cycle.Advance(random);  // tick 0 resets everything but the moon's position
  EXPECT_EQ(cycle.MoonX, x);
  EXPECT_EQ(cycle.MoonY, y);
  EXPECT_EQ(cycle.MoonFrame, 1);
  // The frame has already moved on to the one for the next tick; tick 0 itself drew sun1.
  EXPECT_EQ(cycle.SunFrame, 2);
}

}  // namespace
}  // namespace frostlume
