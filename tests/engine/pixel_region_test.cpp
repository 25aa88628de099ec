/*
 * Checks that the rectangles made from a surface's alpha channel cover exactly the pixels a
 * predicate keeps. The rectangles are painted back into a grid of counters, which is compared with
 * the predicate pixel by pixel, so both gaps and overlaps show. A small hand-made pattern also
 * tests uniting a region with one more rectangle, and an embedded picture tests that the number of
 * rectangles stays low.
 */
#include "window/pixel_region.h"

#include <gtest/gtest.h>

#include <vector>

#include "pictures/picture_store.h"

namespace frostlume {
namespace {

// Which pixels of a width x height surface the rectangles cover, each at most once.
std::vector<int> Coverage(const std::vector<PixelRect>& rects, int width, int height) {
  // Counters rather than flags, so a pixel covered twice reads 2 and fails. Indices are not
  // clipped: each rectangle must lie within width x height.
  std::vector<int> covered(static_cast<std::size_t>(width * height), 0);
  for (const PixelRect& rect : rects) {
    for (int y = rect.y; y < rect.bottom(); ++y) {
      for (int x = rect.x; x < rect.right(); ++x)
        ++covered[static_cast<std::size_t>(y * width + x)];
    }
  }
  return covered;
}

Bitmap AlphaPattern(const std::vector<std::vector<int>>& rows) {
  // The first row sets the width, so there must be at least one row and none may be shorter than
  // it.
  Bitmap surface(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
  for (int y = 0; y < surface.height(); ++y) {
    for (int x = 0; x < surface.width(); ++x)
      surface.pixel(x, y)[kAlpha] = static_cast<std::uint8_t>(rows[y][x]);
  }
  return surface;
}

TEST(PixelRegion, TheRectanglesCoverExactlyThePixelsKeptOnceEach) {
  const Bitmap surface = AlphaPattern({
      {0, 0, 9, 9, 0, 255},
      {0, 0, 9, 9, 0, 255},
      {255, 0, 0, 0, 0, 0},
      {0, 0, 0, 0, 0, 0},
      {9, 9, 9, 9, 9, 9},
  });
  const auto visible = [](std::uint8_t a) { return a != 0; };
  const std::vector<PixelRect> region = PixelsWhereAlpha(surface.view(), visible);
  const std::vector<int> covered = Coverage(region, 6, 5);
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 6; ++x) {
      EXPECT_EQ(covered[static_cast<std::size_t>(y * 6 + x)],
                visible(surface.pixel(x, y)[kAlpha]) ? 1 : 0)
          << x << "," << y;
    }
  }
  // Alike rows share one band: rows 0 and 1 give two rectangles, not four.
  EXPECT_EQ(region.size(), 4u);

  // The added square spans columns and rows 1 to 3 and overlaps the kept pixels at columns 2 and 3
  // of row 1. Those must still count once, so simply appending the square would fail.
  const std::vector<PixelRect> united = UniteWith(region, {1, 1, 3, 3}, 6, 5);
  const std::vector<int> after = Coverage(united, 6, 5);
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 6; ++x) {
      const bool inside = x >= 1 && x < 4 && y >= 1 && y < 4;
      EXPECT_EQ(after[static_cast<std::size_t>(y * 6 + x)],
                inside || visible(surface.pixel(x, y)[kAlpha]) ? 1 : 0)
          << x << "," << y;
    }
  }
}

TEST(PixelRegion, TheFramesShadowIsAFewDozenRectangles) {
  const Picture& frame = *PictureStore::Embedded().FindPicture("imgBg");
  Bitmap surface(frame.width(), frame.height());
  CopyPixels(surface.view(), frame.pixels);
  // The unary plus turns each lambda into a plain function pointer. Without it the two pairs would
  // have different types and could not share one list.
  for (const auto& [keep, name] : {std::pair{+[](std::uint8_t a) { return a != 0; }, "visible"},
                                   std::pair{+[](std::uint8_t a) { return a == 255; }, "opaque"}}) {
    SCOPED_TRACE(name);
    const std::vector<PixelRect> region = PixelsWhereAlpha(surface.view(), keep);
    EXPECT_LT(region.size(), 200u);
    const std::vector<int> covered = Coverage(region, surface.width(), surface.height());
    for (int y = 0; y < surface.height(); ++y) {
      for (int x = 0; x < surface.width(); ++x) {
        // ASSERT stops at the first wrong pixel; a misplaced band would otherwise report a failure
        // for each pixel it touches.
        ASSERT_EQ(covered[static_cast<std::size_t>(y * surface.width() + x)],
                  keep(surface.pixel(x, y)[kAlpha]) ? 1 : 0)
            << x << "," << y;
      }
    }
  }
}

}  // namespace
}  // namespace frostlume
