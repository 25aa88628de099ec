/*
 * Pins down how a desktop's scale request becomes a drawing factor, whole or fractional, and how
 * ScreenSurface turns a small surface into the enlarged, weighted copy on screen. The surface
 * tests share one path: NumberedSurface makes a source, Update or Show brings the copy up to date
 * from a damage list, and ExpectBlocksOf compares the result with the source. Between calls the
 * copy keeps its pixels, so tests change the source first and then name the change in the damage.
 * A changed factor, size or weight must override even an empty damage list.
 */
#include "window/display_scale.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "tests/engine/recording_host.h"

namespace frostlume {
namespace {

TEST(WholeDisplayScale, TakesTheNearestWholeFactorOfWhatTheDesktopAsks) {
  struct Case {
    const char* what;
    ScreenScaleRequest request;
    int expected;
  };
  // A DPI counts against 96, so 144 is 1.5 and rounds up to 2, while 120 is 1.25 and rounds down
  // to 1. A per-screen list takes the place of the DPI, even for a screen it does not reach.
  const Case cases[] = {
      {"nothing asked", {}, 1},
      {"QT_SCALE_FACTOR=2", {.scale_factor = "2"}, 2},
      {"QT_SCALE_FACTOR=1.25 rounds down", {.scale_factor = "1.25"}, 1},
      {"QT_SCALE_FACTOR=1.5 rounds up", {.scale_factor = "1.5"}, 2},
      {"QT_SCALE_FACTOR=0.5 stays whole", {.scale_factor = "0.5"}, 1},
      {"QT_SCALE_FACTOR=abc counts as 1", {.scale_factor = "abc"}, 1},
      {"QT_SCALE_FACTOR=-2 counts as 1", {.scale_factor = "-2"}, 1},
      {"Xft.dpi 192", {.logical_dpi = 192}, 2},
      {"Xft.dpi 144", {.logical_dpi = 144}, 2},
      {"Xft.dpi 120", {.logical_dpi = 120}, 1},
      {"both multiply", {.scale_factor = "1.5", .logical_dpi = 192}, 3},
      {"a list by place", {.screen_scale_factors = "1;2", .screen_index = 1}, 2},
      {"a list by name", {.screen_scale_factors = "DP-1=1,HDMI-1=3", .screen_name = "HDMI-1"}, 3},
      {"a list overrides the DPI", {.screen_scale_factors = "1", .logical_dpi = 192}, 1},
      {"a screen the list leaves out", {.screen_scale_factors = "2", .screen_index = 1}, 1},
      {"a huge factor is bounded", {.scale_factor = "1e9"}, 16},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WholeDisplayScale(c.request), c.expected) << c.what;
  }
}

// The factor the menu and the messages are drawn at: the desktop's own, fractions kept.
TEST(DisplayScale, KeepsTheFractionTheDesktopAsks) {
  struct Case {
    const char* what;
    ScreenScaleRequest request;
    double expected;
  };
  // The bounds 1 and 16 hold here too, but nothing between them is rounded: 1.25 with 192 DPI
  // gives 1.25 * 2 = 2.5.
  const Case cases[] = {
      {"nothing asked", {}, 1},
      {"QT_SCALE_FACTOR=1.25", {.scale_factor = "1.25"}, 1.25},
      {"QT_SCALE_FACTOR=1.75", {.scale_factor = "1.75"}, 1.75},
      {"Xft.dpi 144", {.logical_dpi = 144}, 1.5},
      {"both multiply", {.scale_factor = "1.25", .logical_dpi = 192}, 2.5},
      {"a list by name", {.screen_scale_factors = "DP-1=1.5", .screen_name = "DP-1"}, 1.5},
      {"below 1 is 1", {.scale_factor = "0.5"}, 1},
      {"a huge factor is bounded", {.scale_factor = "1e9"}, 16},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(DisplayScale(c.request), c.expected) << c.what;
  }
}

// A surface whose every pixel differs from its neighbours, with a varied fourth byte.
Bitmap NumberedSurface(int width, int height) {
  Bitmap surface(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint8_t* pixel = surface.pixel(x, y);
      // Bytes 0 and 1 carry the column and row, so a pixel fetched from the wrong place shows up
      // at once. The sums below may pass 255 and wrap, which does no harm.
      pixel[0] = static_cast<std::uint8_t>(x);
      pixel[1] = static_cast<std::uint8_t>(y);
      pixel[2] = static_cast<std::uint8_t>(x * 7 + y * 13);
      pixel[3] = static_cast<std::uint8_t>(x + y * 3);
    }
  }
  return surface;
}

// Whole-number division maps each screen pixel back to its source: at scale 3, column 7 belongs to
// source column 2. The sizes are asserted first because the loops index the surface by the scaled
// size. A failed ASSERT leaves only this helper, and the calling test goes on.
void ExpectBlocksOf(const Bitmap& scaled, const Bitmap& surface, int scale) {
  ASSERT_EQ(scaled.width(), surface.width() * scale);
  ASSERT_EQ(scaled.height(), surface.height() * scale);
  for (int y = 0; y < scaled.height(); ++y) {
    for (int x = 0; x < scaled.width(); ++x) {
      const std::uint8_t* want = surface.pixel(x / scale, y / scale);
      const std::uint8_t* got = scaled.pixel(x, y);
      ASSERT_TRUE(std::equal(want, want + kBytesPerPixel, got)) << "at (" << x << ", " << y << ")";
    }
  }
}

TEST(ScreenSurface, EveryPixelBecomesABlockAndDamageKeepsItCurrent) {
  constexpr int kScale = 3;
  Bitmap surface = NumberedSurface(45, 37);
  ScreenSurface scaled;
  const SurfaceDamage first = scaled.Update(surface.view(), kScale, 255, SurfaceDamage::Whole());
  EXPECT_TRUE(first.whole);
  Bitmap copy(surface.width() * kScale, surface.height() * kScale);
  CopyPixels(copy.view(), scaled.view());
  ExpectBlocksOf(copy, surface, kScale);

  // Two pixels change; the damage names them, and the screen's damage is their blocks' bands.
  surface.pixel(3, 4)[0] = 200;
  // This change is in the fourth byte alone, 40 + 30 * 3 = 130 before, so a copy that skipped that
  // byte would fail.
  surface.pixel(40, 30)[3] = 1;
  SurfaceDamage damage;
  damage.Clear();
  damage.Add({3, 4, 1, 1});
  damage.Add({40, 30, 1, 1});
  const SurfaceDamage on_screen = scaled.Update(surface.view(), kScale, 255, damage);
  ASSERT_FALSE(on_screen.whole);
  // Damage comes back in screen pixels, and each rectangle must start on a block's corner, here a
  // multiple of 3.
  for (const PixelRect& rect : on_screen.rects) {
    EXPECT_EQ(rect.x % kScale, 0);
    EXPECT_EQ(rect.y % kScale, 0);
  }
  // Takes source coordinates. One rectangle holding a block's first and last pixel holds the whole
  // block: (3, 4) needs (9, 12) to (11, 14).
  const auto covers = [&](int x, int y) {
    for (const PixelRect& rect : on_screen.rects)
      if (rect.Contains(x * kScale, y * kScale) &&
          rect.Contains(x * kScale + kScale - 1, y * kScale + kScale - 1))
        return true;
    return false;
  };
  EXPECT_TRUE(covers(3, 4));
  EXPECT_TRUE(covers(40, 30));
  // The whole picture is compared again, so a pixel outside the damage that lost its value is
  // caught as well.
  CopyPixels(copy.view(), scaled.view());
  ExpectBlocksOf(copy, surface, kScale);

  // Nothing changed: nothing to send.
  SurfaceDamage none;
  none.Clear();
  EXPECT_TRUE(scaled.Update(surface.view(), kScale, 255, none).none());
}

TEST(ScreenSurface, ANewFactorOrSizeStartsAgainWhole) {
  Bitmap surface = NumberedSurface(20, 10);
  ScreenSurface scaled;
  scaled.Update(surface.view(), 2, 255, SurfaceDamage::Whole());
  SurfaceDamage none;
  none.Clear();
  // Damage says nothing changed, but the copy is of another factor: it is made anew.
  EXPECT_TRUE(scaled.Update(surface.view(), 3, 255, none).whole);
  Bitmap copy(60, 30);
  CopyPixels(copy.view(), scaled.view());
  ExpectBlocksOf(copy, surface, 3);
  // The factor stays 3 and the damage stays empty; only the width differs, 21 * 3 = 63.
  Bitmap larger = NumberedSurface(21, 10);
  EXPECT_TRUE(scaled.Update(larger.view(), 3, 255, none).whole);
  EXPECT_EQ(scaled.view().width(), 63);
}

// The copy in memory the window system reads where it is: shown from there, never written while
// a present from it may still be read, and let go where it is not needed.
TEST(ScreenSurface, TheCopyLivesInTheMemoryGivenAndWaitsForItsReaders) {
  // The test keeps its own reference to each block of memory, so it can inspect one after the
  // surface has dropped it.
  std::vector<std::shared_ptr<WatchedMemory>> given;
  ScreenSurface screen([&](int width, int height) {
    // The cast comes before the multiplication so that the size is computed as std::size_t and not
    // as int.
    given.push_back(
        std::make_shared<WatchedMemory>(static_cast<std::size_t>(width) * height * kBytesPerPixel));
    return given.back();
  });
  Bitmap surface = NumberedSurface(20, 10);
  const auto show = [&](int scale, const SurfaceDamage& damage) {
    const ScreenSurface::Frame frame = screen.Show(surface.view(), scale, 255, damage);
    // At one pixel a pixel the frame is the surface itself, so the newest memory is marked as
    // being read only when the frame lies in it.
    if (!given.empty() && given.back()->Holds(frame.pixels))
      given.back()->Presented();  // the window system reads it from now on
    return frame;
  };
  ScreenSurface::Frame frame = show(2, SurfaceDamage::Whole());
  ASSERT_EQ(given.size(), 1u);
  EXPECT_TRUE(given[0]->Holds(frame.pixels));
  ExpectBlocksOf(Bitmap(frame.pixels), surface, 2);

  for (int tick = 0; tick < 3; ++tick) {
    surface.pixel(tick, 2 * tick)[1] = static_cast<std::uint8_t>(90 + tick);
    SurfaceDamage damage;
    damage.Clear();
    damage.Add({tick, 2 * tick, 1, 1});
    frame = show(2, damage);
    EXPECT_TRUE(given[0]->Holds(frame.pixels));
    ExpectBlocksOf(Bitmap(frame.pixels), surface, 2);
  }
  // The first Show had no earlier present to wait for; each of the three ticks wrote into memory
  // already presented, and so waited once.
  EXPECT_EQ(given[0]->awaits, 3);
  EXPECT_FALSE(given[0]->changed_while_read);

  // Another factor asks for memory of its size; one pixel a pixel shows the surface itself, and
  // the copy made again afterwards starts whole.
  frame = show(3, SurfaceDamage::Whole());
  ASSERT_EQ(given.size(), 2u);
  EXPECT_TRUE(given[1]->Holds(frame.pixels));
  // Pointers are compared, not pixels: at factor 1 no copy is made.
  EXPECT_EQ(show(1, SurfaceDamage::Whole()).pixels.data(), surface.view().data());
  EXPECT_EQ(given[1].use_count(), 1) << "the copy let its memory go";
  surface.pixel(5, 5)[0] = 7;
  SurfaceDamage none;
  none.Clear();
  // The damage does not mention the pixel just changed. The frame must be whole all the same,
  // since the earlier copy is gone and a third block of memory is asked for.
  frame = show(3, none);
  EXPECT_TRUE(frame.damage.whole);
  ASSERT_EQ(given.size(), 3u);
  ExpectBlocksOf(Bitmap(frame.pixels), surface, 3);
  for (const std::shared_ptr<WatchedMemory>& memory : given)
    EXPECT_FALSE(memory->changed_while_read);
}

// Without memory given, the copy holds its pixels itself.
TEST(ScreenSurface, WithoutMemoryGivenTheCopyHoldsItsOwn) {
  // An empty pointer from the provider means that no memory is to be had, and Show must still give
  // a full frame.
  ScreenSurface screen([](int, int) { return std::shared_ptr<PixelMemory>(); });
  Bitmap surface = NumberedSurface(20, 10);
  const ScreenSurface::Frame frame = screen.Show(surface.view(), 2, 255, SurfaceDamage::Whole());
  ExpectBlocksOf(Bitmap(frame.pixels), surface, 2);
}

TEST(WeighPixels, EveryByteIsTheNearestToItsShareOfTheWeight) {
  // Every byte value at every weight, against the exact rounded quotient.
  Bitmap pixels(64, 1);
  for (int weight = 0; weight <= 255; ++weight) {
    // The 64 pixels of 4 bytes hold the values 0 to 255 once each. They are refilled for every
    // weight because WeighPixels works in place.
    for (int i = 0; i < 256; ++i)
      pixels.view().pixel(i / 4, 0)[i % 4] = static_cast<std::uint8_t>(i);
    WeighPixels(pixels.view(), static_cast<std::uint8_t>(weight), {0, 0, 64, 1});
    for (int i = 0; i < 256; ++i) {
      // For 3 at weight 128 the exact share is 384 / 255, about 1.51, and (768 + 255) / 510 gives
      // 2.
      const int expected = (i * weight * 2 + 255) / 510;  // i * weight / 255, halves up
      ASSERT_EQ(pixels.view().pixel(i / 4, 0)[i % 4], expected) << i << " at " << weight;
    }
  }
}

TEST(ScreenSurface, AWeightIsAppliedOnceToEveryPixelShownAndANewOneStartsAgainWhole) {
  Bitmap surface = NumberedSurface(20, 10);
  ScreenSurface screen;
  EXPECT_TRUE(screen.Update(surface.view(), 2, 128, SurfaceDamage::Whole()).whole);
  // Compares the 40 by 20 screen with the surface at half its coordinates, the fourth byte
  // included.
  const auto expect_weighed = [&](std::uint8_t weight) {
    for (int y = 0; y < 20; ++y) {
      for (int x = 0; x < 40; ++x) {
        for (int c = 0; c < kBytesPerPixel; ++c) {
          const int source = surface.view().pixel(x / 2, y / 2)[c];
          ASSERT_EQ(screen.view().pixel(x, y)[c], (source * weight * 2 + 255) / 510)
              << "at (" << x << ", " << y << ")";
        }
      }
    }
  };
  expect_weighed(128);
  // A damaged band is weighed again from the surface, not weighed twice.
  surface.view().pixel(3, 4)[0] = 200;
  SurfaceDamage damage;
  damage.Clear();
  damage.Add({3, 4, 1, 1});
  // The new 200 must show as 100 at weight 128; weighed a second time it would be 50.
  screen.Update(surface.view(), 2, 128, damage);
  expect_weighed(128);
  SurfaceDamage none;
  none.Clear();
  // A new weight has to start from the surface: 200 at weight 26 is 20, while weighing the old
  // copy's 100 would give 10.
  EXPECT_TRUE(screen.Update(surface.view(), 2, 26, none).whole);
  expect_weighed(26);
}

}  // namespace
}  // namespace frostlume
