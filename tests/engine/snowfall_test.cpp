/*
 * Tests the two halves of Snowfall: CountSnowTick, which walks the number of live flakes towards a
 * random target, and DrawSnow, which draws the live flakes, moves them and respawns those that
 * have fallen out. Tests of the count set the fields directly and follow single steps, often with
 * a copy of the generator that tells the coming draws in advance. Tests of the drawing size the
 * arrays first, then use black flakes on a white scene, so a landing place can be read from the
 * pixels. The generator's draw counter shows when no random number may be taken.
 */
#include "scene/snowfall.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <set>

namespace frostlume {
namespace {

// Six opaque black flakes of the catalogue's sizes: where one lands is plain to see.
PictureStore FlakeFixtures() {
  std::vector<Picture> pictures;
  const std::pair<const char*, int> flakes[] = {{"Snow1", 1}, {"Snow2", 3}, {"Snow3", 1},
                                                {"Snow4", 3}, {"Snow5", 7}, {"Snow6", 7}};
  for (auto [name, size] : flakes) {
    Bitmap pixels(size, size);
    pixels.Fill(0, 0, 0, 255);
    pictures.push_back(Picture::Decoded(name, PictureKind::kAlphaPicture, std::move(pixels), 6));
  }
  return PictureStore::FromPictures(std::move(pictures));
}

Bitmap WhiteScene() {
  Bitmap scene(400, 267);
  scene.Fill(255, 255, 255, 255);
  return scene;
}

TEST(SnowCount, ThinsOutFromTheStartWithoutDrawingRandomNumbers) {
  Random random;
  Snowfall snow;
  EXPECT_EQ(snow.FarFlakeCount, 500);
  EXPECT_EQ(snow.MidFlakeCount, 200);
  EXPECT_EQ(snow.NearFlakeCount, 30);
  snow.CountSnowTick(random);
  // The far count steps down by one and the other two are derived from it, whatever they held
  // before: 499 / 2 = 249 and 499 / 16 = 31.
  EXPECT_EQ(snow.FarFlakeCount, 499);
  EXPECT_EQ(snow.MidFlakeCount, 249);
  EXPECT_EQ(snow.NearFlakeCount, 31);
  // Starts at 1 because one tick has already run; 500 ticks in all take the count from 500 to 0.
  for (int i = 1; i < 500; ++i)
    snow.CountSnowTick(random);
  EXPECT_EQ(snow.FarFlakeCount, 0);
  EXPECT_EQ(snow.MidFlakeCount, 0);
  EXPECT_EQ(snow.NearFlakeCount, 0);
  EXPECT_EQ(random.draws(), 0u) << "no target is drawn before the count first reaches it";
}

TEST(SnowCount, DerivedCountsUseIntegerDivision) {
  const std::pair<int, std::pair<int, int>> cases[] = {
      {1, {0, 0}}, {2, {1, 0}}, {15, {7, 0}}, {16, {8, 1}}, {31, {15, 1}}, {499, {249, 31}}};
  for (auto [far, derived] : cases) {
    Random random;
    Snowfall snow;
    // Starts one below the wanted count, so that the single tick lands on it and derives the
    // others from it.
    snow.FarFlakeCount = far - 1;
    snow.FlakeTarget = 499;  // walking up
    snow.CountSnowTick(random);
    EXPECT_EQ(snow.FarFlakeCount, far);
    EXPECT_EQ(snow.MidFlakeCount, derived.first) << far;
    EXPECT_EQ(snow.NearFlakeCount, derived.second) << far;
  }
}

// A generator whose next draws give a new target without a pause (quarter != 0) or with one.
Random SeedWhoseSecondDrawIs(bool pause) {
  // Tries seeds in turn until the draw out of 4 that follows the target's draw is 0, for a pause,
  // or isn't. The probe has already used up numbers, so a fresh generator with the same seed is
  // returned.
  for (std::uint64_t seed = 1;; ++seed) {
    Random probe(seed);
    probe(500);
    if ((probe(4) == 0) == pause)
      return Random(seed);
  }
}

TEST(SnowCount, ATargetEqualToTheCountStillStepsOnceAndBack) {
  Random random = SeedWhoseSecondDrawIs(false);
  // The copy draws the same numbers and leaves the original where it was, so the test knows the
  // next target beforehand.
  Random probe = random;
  const int target = probe(500);
  Snowfall snow;
  snow.FarFlakeCount = target;
  snow.FlakeTarget = target;  // arrived: the next tick draws a new target
  // The new target equals the count. With both at 200, the count goes to 201, then back to 200,
  // and the third tick finds it at its target and draws again.
  snow.CountSnowTick(random);
  EXPECT_EQ(snow.FlakeTarget, target);
  EXPECT_EQ(snow.FarFlakeCount, target + 1) << "equal counts step up";
  snow.CountSnowTick(random);
  EXPECT_EQ(snow.FarFlakeCount, target);
  const std::uint64_t draws = random.draws();
  snow.CountSnowTick(random);
  EXPECT_GT(random.draws(), draws) << "a new target is drawn on the tick after that";
}

TEST(SnowCount, ATargetOfZeroAtZeroPausesAtOneThenReturns) {
  Random random = SeedWhoseSecondDrawIs(true);
  Random probe = random;
  probe(500);
  probe(4);
  // The third draw sets the length of the pause, 0 to 499 plus 50, so 50 to 549 ticks.
  const int pause = probe(500) + 50;
  Snowfall snow;
  snow.FarFlakeCount = 0;
  snow.FlakeTarget = 0;
  snow.CountSnowTick(random);
  EXPECT_EQ(snow.FlakeTarget, 0);
  EXPECT_EQ(snow.SnowPause, pause);
  EXPECT_GE(pause, 50);
  EXPECT_LE(pause, 549);
  EXPECT_EQ(snow.FarFlakeCount, 1);
  const std::uint64_t draws = random.draws();
  // With a pause of 50, these 50 ticks bring SnowPause to 0 while the count stays at 1. The 51st
  // steps down to 0 without a draw, and the 52nd, now at its target, draws again.
  for (int i = 0; i < pause; ++i)
    snow.CountSnowTick(random);
  EXPECT_EQ(snow.FarFlakeCount, 1) << "the counts stand still for the whole pause";
  EXPECT_EQ(snow.SnowPause, 0);
  snow.CountSnowTick(random);
  EXPECT_EQ(snow.FarFlakeCount, 0);
  EXPECT_EQ(random.draws(), draws);
  snow.CountSnowTick(random);
  EXPECT_GT(random.draws(), draws);
}

TEST(SnowCount, StaysWithinItsBoundsOverALongRun) {
  Random random;
  Snowfall snow;
  int lowest = 500, highest = 0;
  for (int i = 0; i < 200'000; ++i) {
    snow.CountSnowTick(random);
    lowest = std::min(lowest, snow.FarFlakeCount);
    highest = std::max(highest, snow.FarFlakeCount);
    ASSERT_GE(snow.FlakeTarget, 0);
    ASSERT_LE(snow.FlakeTarget, 499);
    // Targets end at 499, but a count equal to its target still steps up once, so the far count
    // can reach 500. That gives at most 500 / 2 = 250 here and 500 / 16 = 31 for the near flakes.
    ASSERT_LE(snow.MidFlakeCount, 250);
    ASSERT_LE(snow.NearFlakeCount, 31);
  }
  EXPECT_EQ(lowest, 0);
  EXPECT_LE(highest, 500);
  EXPECT_GE(highest, 495) << "heavy snow comes back";
}

TEST(DrawSnow, ArraysAreSizedFromTheStartingCounts) {
  Snowfall snow;
  snow.SizeFlakeArrays();
  EXPECT_EQ(snow.FarFlakes.size(), 500u);
  // Larger than the starting count of 200, as the near array is than its 30: the counts later rise
  // to 250 and 31, and the arrays must hold them.
  EXPECT_EQ(snow.MidFlakes.size(), 300u);
  EXPECT_EQ(snow.NearFlakes.size(), 40u);
  EXPECT_EQ(snow.FarFlakes[123].Kind, 0);
}

TEST(DrawSnow, FlakeSpeedsFollowTheirLayersRules) {
  const PictureStore pictures = FlakeFixtures();
  Random random;
  Snowfall snow;
  snow.SizeFlakeArrays();
  // The highest counts these layers reach, for the largest sample of speeds.
  snow.MidFlakeCount = 250;
  snow.NearFlakeCount = 31;
  Bitmap scene = WhiteScene();
  snow.DrawSnow(scene.view(), random, pictures);

  // Tenths have no exact double, so speeds are compared as whole hundredths. Rounding matters,
  // since a cast alone would cut a value just under its whole number down to the one below.
  auto hundredths = [](double v) { return static_cast<int>(std::lround(v * 100)); };
  std::set<int> far_dy, far_dx, mid_dy, mid_dx, near_dy;
  for (const Flake& f : snow.FarFlakes) {
    far_dy.insert(hundredths(f.DY));
    far_dx.insert(hundredths(f.DX));
  }
  for (int i = 0; i < 250; ++i) {
    mid_dy.insert(hundredths(snow.MidFlakes[i].DY));
    mid_dx.insert(hundredths(snow.MidFlakes[i].DX));
  }
  for (int i = 0; i < 31; ++i) {
    near_dy.insert(hundredths(snow.NearFlakes[i].DY));
    EXPECT_EQ(snow.NearFlakes[i].DX, 0.0) << "near flakes fall straight down";
  }
  EXPECT_EQ(far_dy, (std::set<int>{50, 60, 70})) << "the far layer's first fall is slow";
  // The far drift is k / 10 - 0.75: k = 0 gives -0.75 and k = 14 gives 0.65. The sets are sorted,
  // so their ends are the extremes.
  EXPECT_EQ(*far_dx.begin(), -75);
  EXPECT_EQ(*far_dx.rbegin(), 65);
  EXPECT_EQ(mid_dy, (std::set<int>{150, 160, 170, 180, 190, 200}));
  EXPECT_EQ(*mid_dx.begin(), -50);
  EXPECT_EQ(*mid_dx.rbegin(), 140);
  EXPECT_EQ(near_dy, (std::set<int>{250, 260, 270, 280, 290, 300}));
  EXPECT_EQ(snow.MidFlakes[250].Kind, 0) << "records beyond the live count are untouched";

  // Fall until every far flake has respawned once: later falls are faster.
  std::set<int> later_dy;
  std::vector<bool> respawned(500, false);
  // At the slowest first speed, 0.5 rows a tick, the fall from row 0 to row 310 takes 620 ticks,
  // so 700 are enough.
  for (int tick = 0; tick < 700; ++tick) {
    std::vector<double> before;
    for (const Flake& f : snow.FarFlakes)
      before.push_back(f.Y);
    snow.DrawSnow(scene.view(), random, pictures);
    for (int i = 0; i < 500; ++i) {
      // Flakes only ever fall, so a smaller Y than before the tick means a respawn.
      if (snow.FarFlakes[i].Y < before[i])
        respawned[i] = true;
      if (respawned[i])
        later_dy.insert(hundredths(snow.FarFlakes[i].DY));
    }
  }
  EXPECT_EQ(later_dy, (std::set<int>{80, 90, 100}));
}

TEST(DrawSnow, RespawnsAtRow310AndRoundsHalvesToEven) {
  const PictureStore pictures = FlakeFixtures();
  struct Case {
    const char* what;
    double x, y;
    bool respawned;
    int drawn_x, drawn_y;  // -1: drawn below the scene, invisible
  };
  // The limit applies to the unrounded row: 309.6 would round to 310 but isn't respawned, and
  // lands below the 267 rows of the scene. A drawn_x of -2 leaves the column unchecked, since a
  // respawn picks one at random.
  const Case cases[] = {
      {"row 309.6 is not respawned and lands below the scene", 100.0, 309.6, false, 100, -1},
      {"row 310.0 is respawned and drawn on row 0", 100.0, 310.0, true, -2, 0},
      {"column 98.5 is drawn at 98", 98.5, 50.0, false, 98, 50},
      {"column 99.5 is drawn at 100", 99.5, 50.0, false, 100, 50},
      {"row 50.5 is drawn at 50", 10.0, 50.5, false, 10, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Random random;
    Snowfall snow;
    snow.SizeFlakeArrays();
    snow.FarFlakeCount = 1;
    snow.MidFlakeCount = 0;
    snow.NearFlakeCount = 0;
    // Kind 1 is a single pixel in the fixtures, so the black pixel found below is the flake's
    // exact place.
    snow.FarFlakes[0] = Flake{1, c.x, c.y, 0.25, 0.5};
    Bitmap scene = WhiteScene();
    snow.DrawSnow(scene.view(), random, pictures);
    const Flake& f = snow.FarFlakes[0];
    if (c.respawned) {
      EXPECT_GT(random.draws(), 0u);
      EXPECT_GE(f.DY, 0.8) << "a respawn takes the later, faster speed";
      EXPECT_DOUBLE_EQ(f.Y, f.DY) << "drawn at row 0, then moved";
    } else {
      // A flake that is still falling moves by its own speed and takes no random numbers, even
      // when it is drawn out of sight.
      EXPECT_EQ(random.draws(), 0u);
      EXPECT_DOUBLE_EQ(f.Y, c.y + 0.5);
      EXPECT_DOUBLE_EQ(f.X, c.x + 0.25);
    }
    int black = 0, bx = -1, by = -1;
    for (int y = 0; y < scene.height(); ++y) {
      for (int x = 0; x < scene.width(); ++x) {
        if (scene.pixel(x, y)[kRed] == 0) {
          ++black;
          bx = x;
          by = y;
        }
      }
    }
    if (c.drawn_y < 0) {
      EXPECT_EQ(black, 0);
    } else {
      EXPECT_GT(black, 0);
      // The scan ends on the lowest black row. A respawn may choose Kind 2, which is 3 pixels
      // tall, so when drawn at row 0 its last row is 2.
      EXPECT_EQ(by, c.drawn_y + (f.Kind == 2 && c.respawned ? 2 : 0));
      if (c.drawn_x >= 0) {
        EXPECT_EQ(bx, c.drawn_x);
      }
    }
  }
}

TEST(DrawSnow, NearFlakesKeepTheirColumnUntilTheyRespawn) {
  const PictureStore pictures = FlakeFixtures();
  Random random;
  Snowfall snow;
  snow.SizeFlakeArrays();
  snow.FarFlakeCount = snow.MidFlakeCount = 0;
  snow.NearFlakeCount = 31;
  Bitmap scene = WhiteScene();
  snow.DrawSnow(scene.view(), random, pictures);
  std::vector<double> columns;
  for (int i = 0; i < 31; ++i)
    columns.push_back(snow.NearFlakes[i].X);
  int kept = 0, changed = 0;
  // A near flake falls 2.5 to 3 rows a tick and so covers 310 rows in at most 124 ticks; 200 are
  // enough to see respawns.
  for (int tick = 0; tick < 200; ++tick) {
    std::vector<double> rows;
    for (int i = 0; i < 31; ++i)
      rows.push_back(snow.NearFlakes[i].Y);
    snow.DrawSnow(scene.view(), random, pictures);
    for (int i = 0; i < 31; ++i) {
      const bool respawned = snow.NearFlakes[i].Y < rows[i];
      // A respawn may draw its old column again by chance, so an unchanged column is counted
      // neither way and isn't an error.
      if (!respawned) {
        ASSERT_EQ(snow.NearFlakes[i].X, columns[i]);
        ++kept;
      } else if (snow.NearFlakes[i].X != columns[i]) {
        ++changed;
      }
      // After a respawn the new column is the one to be kept.
      columns[i] = snow.NearFlakes[i].X;
    }
  }
  EXPECT_GT(kept, 0);
  EXPECT_GT(changed, 0) << "a respawn takes a new random column";
}

TEST(DrawSnow, NoLiveFlakesDrawsNothingAndNoRandomNumbers) {
  const PictureStore pictures = FlakeFixtures();
  Random random;
  Snowfall snow;
  snow.SizeFlakeArrays();
  // The arrays keep their full size, so it is the counts alone that must stop the drawing.
  snow.FarFlakeCount = snow.MidFlakeCount = snow.NearFlakeCount = 0;
  Bitmap scene = WhiteScene();
  const Bitmap before = scene;
  snow.DrawSnow(scene.view(), random, pictures);
  EXPECT_EQ(scene, before);
  EXPECT_EQ(random.draws(), 0u);
}

#if LDBL_MANT_DIG == 64
TEST(DrawSnow, SpeedsAreTheNearestDoublesOfTheirDecimals) {
  // Each rule is k/10 plus an offset, carried in extended precision and stored as a double:
  // the nearest double to the decimal value.
  Random random;
  Snowfall snow;
  snow.SizeFlakeArrays();
  snow.MidFlakeCount = snow.NearFlakeCount = 0;
  const PictureStore pictures = FlakeFixtures();
  Bitmap scene = WhiteScene();
  snow.DrawSnow(scene.view(), random, pictures);
  for (const Flake& f : snow.FarFlakes) {
    // Gets k back from the stored speed: a DX of -0.05 gives (-0.05 + 0.75) * 10, rounded to 7.
    // The rule is then worked out again in extended precision and narrowed once. In plain doubles
    // 0.7 - 0.75 would come out as a slightly different number, which the exact comparison would
    // catch.
    const double k = std::round((f.DX + 0.75) * 10);
    const long double exact = static_cast<long double>(k) / 10.0L - 0.75L;
    ASSERT_EQ(f.DX, static_cast<double>(exact)) << "k = " << k;
    const long double first_dy = std::round((f.DY - 0.5) * 10) / 10.0L + 0.5L;
    ASSERT_EQ(f.DY, static_cast<double>(first_dy));
  }
}
#endif

}  // namespace
}  // namespace frostlume
