/*
 * Checks the layered window's drawing surface from its pixel arithmetic up to the rectangles it
 * reports as changed. The first tests take single bitmaps through premultiplying, alpha copying,
 * copying and moving, and page prefaulting. The surface tests then hand a picture from the
 * embedded store to a WindowSurface together with a RecordingHost, and read back both the pixel
 * buffer and what the host noted: the size asked for, the opacity of each present and the failure
 * messages in order. The last test needs no surface: it turns lists of damaged rectangles into
 * bands for a surface of 430 by 297.
 */
#include "window/window_surface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/engine/recording_host.h"

namespace frostlume {
namespace {

TEST(Premultiply, ScalesColourByAlphaRoundingDown) {
  struct Case {
    std::uint8_t colour, alpha, expected;
  };
  // The expected value is colour * alpha / 255 with the fraction dropped. 200 at alpha 112 gives
  // 87.84 and so 87, and 1 at alpha 254 gives 0.996 and so 0; rounding to the nearest would give
  // 88 and 1.
  const Case cases[] = {{255, 128, 128}, {200, 112, 87}, {1, 254, 0},    {255, 0, 0},
                        {77, 0, 0},      {77, 255, 77},  {255, 255, 255}};
  for (const Case& c : cases) {
    Bitmap bitmap(1, 1);
    bitmap.Fill(c.colour, c.colour, c.colour, c.alpha);
    Premultiply(bitmap.view());
    const std::uint8_t* p = bitmap.pixel(0, 0);
    EXPECT_EQ(p[kBlue], c.expected) << int(c.colour) << " at alpha " << int(c.alpha);
    EXPECT_EQ(p[kRed], c.expected);
    EXPECT_EQ(p[kAlpha], c.alpha);
  }
}

TEST(CopyAlphaChannel, TakesOnlyTheFourthByte) {
  Bitmap bitmap(3, 2), picture(3, 2);
  bitmap.Fill(10, 20, 30, 40);
  picture.Fill(1, 2, 3, 0);
  // Only the last pixel of the last row gets an alpha of its own, so a copy that stopped early or
  // mixed up rows would miss the 99. The first pixel must go from 40 to 0, which shows that a zero
  // alpha is copied too.
  picture.pixel(2, 1)[kAlpha] = 99;
  CopyAlphaChannel(bitmap.view(), picture.view());
  EXPECT_EQ(bitmap.pixel(0, 0)[kAlpha], 0);
  EXPECT_EQ(bitmap.pixel(2, 1)[kAlpha], 99);
  EXPECT_EQ(bitmap.pixel(2, 1)[kBlue], 10);
  EXPECT_EQ(bitmap.pixel(2, 1)[kRed], 30);
}

const Picture& Frame() {
  return *PictureStore::Embedded().FindPicture("imgBg");
}

TEST(Bitmap, ACopyOfABitmapInGivenMemoryIsOfItsOwnAndAMoveKeepsTheMemory) {
  // Four bytes a pixel for 3 by 2 pixels, 24 in all. The test keeps its own share of the memory,
  // so it can still compare addresses after the bitmap has moved.
  auto memory = std::make_shared<WatchedMemory>(4 * 3 * 2);
  Bitmap given(3, 2, memory);
  given.Fill(1, 2, 3, 4);
  const Bitmap copy = given;
  EXPECT_EQ(copy.memory(), nullptr);
  given.Fill(9, 9, 9, 9);  // the memory changes under the original only
  EXPECT_EQ(copy.pixel(2, 1)[kRed], 3);
  EXPECT_NE(copy, given);
  // The 9 read below is the second fill, made through the original: the move hands over the same
  // bytes and copies nothing.
  Bitmap moved = std::move(given);
  EXPECT_EQ(moved.memory(), memory.get());
  EXPECT_EQ(moved.data(), memory->bytes().data());
  EXPECT_EQ(moved.pixel(0, 0)[kBlue], 9);
}

// Mapping a buffer's pages ahead must never touch what they hold: the hint is given to buffers
// that already hold pixels, such as memory that the display server lends.
TEST(Bitmap, PagesMappedAheadKeepWhatTheyHeldAndALargeBitmapStartsZeroed) {
  // The size is no whole number of pages, and the call below starts 5 bytes in, so neither end
  // falls on a page boundary. As 7 is odd, i * 7 + 1 runs through all 256 byte values before it
  // repeats, and a page that had been zeroed would fail the comparison.
  std::vector<std::uint8_t> bytes(300 * 1024 + 123);
  for (std::size_t i = 0; i < bytes.size(); ++i)
    bytes[i] = static_cast<std::uint8_t>(i * 7 + 1);
  PrefaultPages(bytes.data() + 5, bytes.size() - 5);  // an unaligned start, as from malloc
  for (std::size_t i = 0; i < bytes.size(); ++i)
    ASSERT_EQ(bytes[i], static_cast<std::uint8_t>(i * 7 + 1)) << "byte " << i;

  const Bitmap large(430, 297);
  EXPECT_TRUE(std::all_of(large.data(), large.data() + large.size_bytes(),
                          [](std::uint8_t byte) { return byte == 0; }));
}

TEST(WindowSurface, BuildsTheFrameTransparentAndPremultiplied) {
  RecordingHost host;
  WindowSurface surface;
  surface.BuildWindowSurface(host, Frame());
  ASSERT_NE(surface.window_buffer(), nullptr);
  const Bitmap& buffer = *surface.window_buffer();
  EXPECT_EQ(buffer.width(), 430);
  EXPECT_EQ(buffer.height(), 297);
  EXPECT_EQ(host.resized_to, (std::pair{430, 297}));
  ASSERT_EQ(host.presents.size(), 1u);
  EXPECT_EQ(host.presents[0], 0) << "at creation the window is fully transparent";

  struct Sample {
    int x, y, alpha;
  };
  // The points cover clear, partly clear and opaque places of the frame. (14, 148) and (5, 148)
  // lie in one row, nine pixels apart, with alpha 112 and 0, so a shift in x would show.
  for (const Sample s : {Sample{0, 0, 0},
                         {15, 15, 255},
                         {14, 148, 112},
                         {5, 148, 0},
                         {413, 280, 255},
                         {14, 14, 61}}) {
    const std::uint8_t* p = buffer.pixel(s.x, s.y);
    EXPECT_EQ(p[kAlpha], s.alpha) << s.x << "," << s.y;
  }
  // Colour 0 is a valid premultiplied value at any alpha, so the bare frame is black where it is
  // opaque. A colour byte left over from the picture would make the OR of the three nonzero.
  for (int y = 0; y < 297; ++y) {
    for (int x = 0; x < 430; ++x) {
      const std::uint8_t* p = buffer.pixel(x, y);
      ASSERT_EQ(p[kBlue] | p[kGreen] | p[kRed], 0) << "every colour byte is 0 at " << x << "," << y;
    }
  }
}

TEST(WindowSurface, EveryOpacityChoiceRebuildsFromTheFrame) {
  // The three levels checked lie on 255 - 22 * index: 255 - 110 = 145, 255 - 198 = 57 and 255 - 22
  // = 233.
  EXPECT_EQ(kTransparencyAlpha[5], 145);
  EXPECT_EQ(kTransparencyAlpha[9], 57);
  EXPECT_EQ(kTransparencyAlpha[1], 233);
  RecordingHost host;
  WindowSurface surface;
  surface.BuildWindowSurface(host, Frame());
  surface.window_buffer()->pixel(100, 100)[kRed] = 200;  // a painted scene
  surface.SetWindowOpacity(host, Frame(), kTransparencyAlpha[9]);
  EXPECT_EQ(surface.constant_alpha(), 57);
  EXPECT_EQ(surface.window_buffer()->pixel(100, 100)[kRed], 0) << "back to the bare frame";
  surface.window_buffer()->pixel(100, 100)[kRed] = 200;
  // Choosing the level already set must not be skipped as no change: the painted pixel has to go
  // and a third present has to reach the host.
  surface.SetWindowOpacity(host, Frame(), kTransparencyAlpha[9]);  // the same level again
  EXPECT_EQ(surface.window_buffer()->pixel(100, 100)[kRed], 0);
  EXPECT_EQ(host.presents, (std::vector<int>{0, 57, 57}));
}

TEST(WindowSurface, FailuresAreShownAndTheBuildGoesOn) {
  RecordingHost host;
  // Both steps fail here. The second message can only appear if the build went on to present after
  // the first failure, and the order of the two messages is part of the check.
  host.layered_error = "Access is denied";
  host.present_succeeds = false;
  WindowSurface surface;
  surface.BuildWindowSurface(host, Frame());
  EXPECT_EQ(host.failures, (std::vector<std::string>{"Access is denied", "No!!!!!"}));
  EXPECT_NE(surface.window_buffer(), nullptr);
}

TEST(WindowSurface, TheSurfaceExistsWhileAFailureMessageIsOpen) {
  // A message box runs its own event loop, in which timer ticks read WindowBuffer.
  RecordingHost host;
  // The buffer is looked at inside the failure callback, so it has to be in place before the
  // present is tried. No BuildWindowSurface comes first: SetWindowOpacity must make the buffer
  // itself.
  host.present_succeeds = false;
  WindowSurface surface;
  bool buffer_seen = false;
  host.on_failure = [&] { buffer_seen = surface.window_buffer() != nullptr; };
  surface.SetWindowOpacity(host, Frame(), 255);
  EXPECT_TRUE(buffer_seen);
}

}  // namespace
}  // namespace frostlume

namespace frostlume {
namespace {

TEST(DamageBands, EachBandTouchedTakesTheSpanOfItsDamageAndLikeNeighboursJoin) {
  struct Case {
    const char* what;
    SurfaceDamage damage;
    std::vector<PixelRect> bands;
  };
  // The expected rectangles fit bands of 16 rows. The flake at row 14, 3 high, covers rows 14 to
  // 16 and so touches two bands; with equal columns they join again. In the next case the second
  // band also holds columns 10 and 11, so its span runs from 10 to 52, 43 wide, over rows 16 to
  // 18, and it can no longer join the first.
  const std::vector<Case> cases = {
      {"whole", SurfaceDamage::Whole(), {{0, 0, 430, 297}}},
      {"nothing", {false, {}}, {}},
      {"two flakes in one band", {false, {{20, 3, 3, 3}, {300, 9, 7, 7}}}, {{20, 3, 287, 13}}},
      {"a flake across a band edge is one rectangle again",
       {false, {{50, 14, 3, 3}}},
       {{50, 14, 3, 3}}},
      {"bands of different columns stay apart",
       {false, {{50, 14, 3, 3}, {10, 17, 2, 2}}},
       {{50, 14, 3, 2}, {10, 16, 43, 3}}},
      {"snow all over is one rectangle",
       {false, {{0, 0, 430, 5}, {0, 5, 1, 300}, {429, 5, 1, 300}}},
       {{0, 0, 430, 297}}},
      {"the last, shorter band", {false, {{0, 290, 430, 7}}}, {{0, 290, 430, 7}}},
      {"clipped to the surface",
       {false, {{-5, -5, 10, 10}, {425, 295, 20, 20}}},
       {{0, 0, 5, 5}, {425, 295, 5, 2}}},
      {"empty rectangles add nothing", {false, {{10, 10, 0, 5}}}, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DamageBands(c.damage, 430, 297), c.bands) << c.what;
  }
}

}  // namespace
}  // namespace frostlume
