#include "pictures/draw_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "pictures/bitmap.h"

namespace frostlume {
namespace {

Bitmap Solid(int width, int height, std::uint8_t b, std::uint8_t g, std::uint8_t r,
             std::uint8_t a) {
  Bitmap bitmap(width, height);
  bitmap.Fill(b, g, r, a);
  return bitmap;
}

TEST(DrawPicture, FollowsTheRoundedBlendForEveryAlphaAndTarget) {
  // Exhaustive over alpha and target byte for a spread of source bytes: the fast paths for
  // alpha 0 and 255 must agree with the formula. A row of 256 is taken eight pixels at a time
  // where the processor can, else four; one of 255 ends in four and then single pixels.
  for (int width : {256, 255}) {
    for (int s : {0, 1, 77, 128, 200, 254, 255}) {
      for (int a = 0; a < 256; ++a) {
        Bitmap picture = Solid(width, 1, static_cast<std::uint8_t>(s), static_cast<std::uint8_t>(s),
                               static_cast<std::uint8_t>(s), static_cast<std::uint8_t>(a));
        Bitmap target(width, 1);
        for (int t = 0; t < width; ++t) {
          std::uint8_t* p = target.pixel(t, 0);
          p[kBlue] = p[kGreen] = p[kRed] = static_cast<std::uint8_t>(t);
          p[kAlpha] = static_cast<std::uint8_t>(255 - t);
        }
        DrawPicture(target.view(), 0, 0, picture.view());
        for (int t = 0; t < width; ++t) {
          const int expected = (s * a + t * (255 - a) + 255) / 256;
          const std::uint8_t* p = target.pixel(t, 0);
          ASSERT_EQ(p[kBlue], expected) << "s=" << s << " a=" << a << " t=" << t;
          ASSERT_EQ(p[kGreen], expected);
          ASSERT_EQ(p[kRed], expected);
          ASSERT_EQ(p[kAlpha], 255 - t) << "the fourth byte is never changed";
        }
      }
    }
  }
}

TEST(DrawPicture, BlendsEachChannelWithItsOwnSourceByte) {
  struct Case {
    std::uint8_t sb, sg, sr, a, tb, tg, tr;
    std::uint8_t eb, eg, er;
  };
  const Case cases[] = {
      {200, 200, 200, 128, 100, 100, 100, 150, 150, 150},  // the documented example
      {255, 0, 10, 255, 1, 2, 3, 255, 0, 10},              // opaque: the source exactly
      {255, 0, 10, 0, 1, 2, 3, 1, 2, 3},                   // transparent: the target kept
      {0, 255, 128, 64, 255, 0, 128, 191, 64, 128},
  };
  for (const Case& c : cases) {
    Bitmap picture = Solid(1, 1, c.sb, c.sg, c.sr, c.a);
    Bitmap target = Solid(1, 1, c.tb, c.tg, c.tr, 7);
    DrawPicture(target.view(), 0, 0, picture.view());
    const std::uint8_t* p = target.pixel(0, 0);
    EXPECT_EQ(p[kBlue], c.eb);
    EXPECT_EQ(p[kGreen], c.eg);
    EXPECT_EQ(p[kRed], c.er);
    EXPECT_EQ(p[kAlpha], 7);
  }
}

// A picture whose every pixel is opaque and different from the target, to see exactly which
// target pixels a drawing touches.
int CountChanged(const Bitmap& before, const Bitmap& after, int& min_x, int& max_x, int& min_y,
                 int& max_y) {
  int changed = 0;
  min_x = min_y = 1 << 30;
  max_x = max_y = -1;
  for (int y = 0; y < before.height(); ++y) {
    for (int x = 0; x < before.width(); ++x) {
      if (std::memcmp(before.pixel(x, y), after.pixel(x, y), 4) != 0) {
        ++changed;
        min_x = std::min(min_x, x);
        max_x = std::max(max_x, x);
        min_y = std::min(min_y, y);
        max_y = std::max(max_y, y);
      }
    }
  }
  return changed;
}

TEST(DrawPicture, ClipsToTheTarget) {
  struct Case {
    const char* what;
    int picture_width, picture_height, x, y;
    int changed, min_x, max_x, min_y, max_y;  // changed == 0: nothing drawn
  };
  const Case cases[] = {
      {"inside", 10, 10, 5, 6, 100, 5, 14, 6, 15},
      {"a sun at x = -100: its columns 100..160 land on 0..60", 161, 161, -100, 50, 61 * 161, 0, 60,
       50, 210},
      {"negative both ways", 10, 10, -8, -9, 2, 0, 1, 0, 0},
      {"past the right and bottom edges", 10, 10, 395, 262, 25, 395, 399, 262, 266},
      {"entirely left", 10, 10, -10, 0, 0, 0, 0, 0, 0},
      {"entirely below", 10, 10, 0, 267, 0, 0, 0, 0, 0},
      {"far off", 10, 10, 2'000'000'000, -2'000'000'000, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bitmap picture = Solid(c.picture_width, c.picture_height, 1, 2, 3, 255);
    Bitmap target = Solid(400, 267, 255, 255, 255, 255);
    const Bitmap before = target;
    DrawPicture(target.view(), c.x, c.y, picture.view());
    int min_x, max_x, min_y, max_y;
    const int changed = CountChanged(before, target, min_x, max_x, min_y, max_y);
    EXPECT_EQ(changed, c.changed);
    if (c.changed > 0) {
      EXPECT_EQ(min_x, c.min_x);
      EXPECT_EQ(max_x, c.max_x);
      EXPECT_EQ(min_y, c.min_y);
      EXPECT_EQ(max_y, c.max_y);
    }
  }
}

TEST(DrawPicture, SkyAtItsHighestOffsetChangesOnlyTheUpperRows) {
  // The sky is opaque but for its transparent last row; at -680 rows 680..890 land on 0..210.
  Bitmap sky = Solid(400, 892, 10, 20, 30, 255);
  for (int x = 0; x < 400; ++x)
    sky.pixel(x, 891)[kAlpha] = 0;
  Bitmap scene = Solid(400, 267, 255, 255, 255, 255);
  const Bitmap before = scene;
  DrawPicture(scene.view(), 0, -680, sky.view());
  int min_x, max_x, min_y, max_y;
  EXPECT_EQ(CountChanged(before, scene, min_x, max_x, min_y, max_y), 400 * 211);
  EXPECT_EQ(min_y, 0);
  EXPECT_EQ(max_y, 210);
}

}  // namespace
}  // namespace frostlume
