/*
 * Drives whole ticks of a Scene into a WindowSurface and a RecordingHost, and reads the outcome
 * from the surface's pixels, the host's presents and failures, and the scene's own cycle and
 * flakes. The fixture builds the surface, starts the scene and makes the window opaque, in that
 * order, then forgets the presents so far so that a test counts only its own ticks. The clock
 * stands still and the generator has a fixed seed, so runs repeat.
 */
#include "scene/scene.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/engine/recording_host.h"

namespace frostlume {
namespace {

// A started ornament: surface built and opaque, flake arrays sized, dates fixed.
class SceneTick : public ::testing::Test {
 protected:
  SceneTick() : scene_(PictureStore::Embedded(), random_) {
    surface_.BuildWindowSurface(host_, Frame());
    scene_.Start(kNow, FallbackLongDate);
    surface_.SetWindowOpacity(host_, Frame(), 255);
    host_.Forget();
  }
  static const Picture& Frame() { return *PictureStore::Embedded().FindPicture("imgBg"); }
  void Tick(const TickChecks& checks = {}) {
    scene_.RenderFrame(surface_, host_, checks, [] { return kNow; });
  }
  Bitmap SceneArea() const {
    Bitmap area(400, 267);
    for (int y = 0; y < 267; ++y) {
      std::memcpy(area.row(y).data(), surface_.window_buffer()->pixel(15, 15 + y), 400 * 4);
    }
    return area;
  }

  static constexpr LocalDateTime kNow{2026, 12, 15, 12, 0, 0, 0};
  // Declared before scene_, which is built with it: members are constructed in the order of their
  // declaration.
  Random random_;
  RecordingHost host_;
  WindowSurface surface_;
  Scene scene_;
};

TEST_F(SceneTick, AVisibleTickPaintsTheInnerAreaOpaque) {
  const Bitmap frame = *surface_.window_buffer();
  Tick();
  const Bitmap& buffer = *surface_.window_buffer();
  for (int y = 0; y < 297; ++y) {
    for (int x = 0; x < 430; ++x) {
      // The scene of 400 by 267 starts at (15, 15), so it covers columns 15 to 414 and rows 15 to
      // 281 of the window.
      const bool inside = x >= 15 && x < 415 && y >= 15 && y < 282;
      if (inside) {
        ASSERT_EQ(buffer.pixel(x, y)[kAlpha], 255) << x << "," << y;
      } else {
        ASSERT_EQ(std::memcmp(buffer.pixel(x, y), frame.pixel(x, y), 4), 0)
            << "the shadow outside the scene is kept at " << x << "," << y;
      }
    }
  }
  EXPECT_EQ(host_.presents, (std::vector<int>{255}));
  EXPECT_EQ(scene_.cycle().CycleTick, 1);
}

TEST_F(SceneTick, ACoveredTickAdvancesTheCycleButDrawsNothing) {
  Tick();
  const Bitmap shown = *surface_.window_buffer();
  const std::vector<Flake> flakes = scene_.snow().FarFlakes;
  host_.visible = false;
  for (int i = 0; i < 50; ++i)
    Tick();
  EXPECT_EQ(*surface_.window_buffer(), shown);
  // One visible tick and 50 covered ones.
  EXPECT_EQ(scene_.cycle().CycleTick, 51);
  EXPECT_EQ(host_.presents.size(), 51u) << "every tick presents";
  EXPECT_EQ(scene_.snow().FarFlakes[0].Y, flakes[0].Y) << "snow stands still while covered";
  host_.visible = true;
  Tick();
  EXPECT_NE(*surface_.window_buffer(), shown) << "uncovered, it shows the current moment";
}

TEST_F(SceneTick, SnowAndBadgeFollowTheirCheckMarks) {
  Tick();
  const double y = scene_.snow().FarFlakes[0].Y;
  Tick({.snow = false, .countdown_show = true, .countdown = {}});
  EXPECT_EQ(scene_.snow().FarFlakes[0].Y, y) << "unchecked snow is frozen";
  Tick();
  EXPECT_NE(scene_.snow().FarFlakes[0].Y, y) << "and resumes where it stood";

  // The badge: the same tick drawn with and without it differs only in the badge rows.
  Scene other(PictureStore::Embedded(), random_);
  other.Start(kNow, FallbackLongDate);
  // The cycle advances once and the same drawing is composed twice, with snow off both times, so
  // only the badge can make a difference.
  const CycleDrawing drawing = other.AdvanceCycle();
  Bitmap with(400, 267), without(400, 267);
  with.Fill(255, 255, 255, 255);
  without.Fill(255, 255, 255, 255);
  const Clock clock = [] { return kNow; };
  other.ComposeScene(with.view(), drawing, {false, true, {}}, clock);
  other.ComposeScene(without.view(), drawing, {false, false, {}}, clock);
  int differing = 0;
  for (int y = 0; y < 267; ++y) {
    for (int x = 0; x < 400; ++x) {
      if (std::memcmp(with.pixel(x, y), without.pixel(x, y), 4) != 0) {
        ++differing;
        // These rows count from the top of the scene's own bitmap, so the window's margin of 15
        // isn't added.
        ASSERT_GE(y, kBadgeY);
        ASSERT_LT(y, kBadgeY + 20);
      }
    }
  }
  // Without this, a badge that drew nothing would pass the loop.
  EXPECT_GT(differing, 100);
}

TEST_F(SceneTick, AFailedPresentIsReportedAndTheCycleGoesOn) {
  host_.present_succeeds = false;
  Tick();
  EXPECT_EQ(host_.failures, (std::vector<std::string>{"UpdateLayeredWindow error"}));
  EXPECT_EQ(scene_.cycle().CycleTick, 1);
  host_.present_succeeds = true;
  Tick();
  EXPECT_EQ(host_.failures.size(), 1u);
}

TEST_F(SceneTick, ATickWithoutASurfaceDoesNothing) {
  surface_.Free();
  Tick();
  EXPECT_TRUE(host_.presents.empty());
  // Unlike a covered tick, one without a surface doesn't count.
  EXPECT_EQ(scene_.cycle().CycleTick, 0);
}

TEST(SceneInWindowMemory, TicksDrawTheSameFramesThereAndWaitForTheWindowToHaveReadThem) {
  // The window reads the surface where it is: a tick may change it only once the window has
  // read the last present, and what is drawn there is what is drawn in memory of its own.
  constexpr LocalDateTime kNow{2026, 12, 15, 12, 0, 0, 0};
  const Picture& frame = *PictureStore::Embedded().FindPicture("imgBg");
  struct Run {
    // Each run has its own generator with the same fixed seed, so both draw the same numbers as
    // long as they ask in the same order.
    Random random;
    RecordingHost host;
    WindowSurface surface;
    Scene scene{PictureStore::Embedded(), random};
  };
  Run own, given;
  // Set before the build, because the host looks at it when it is asked for the surface's memory.
  given.host.gives_memory = true;
  for (Run* run : {&own, &given}) {
    run->surface.BuildWindowSurface(run->host, frame);
    run->scene.Start(kNow, FallbackLongDate);
    run->surface.SetWindowOpacity(run->host, frame, 255);
  }
  ASSERT_NE(given.host.memory, nullptr);
  ASSERT_EQ(given.surface.window_buffer()->memory(), given.host.memory.get());
  // The given memory starts as noise, so equality also shows that none of it is left in the
  // picture.
  EXPECT_EQ(*given.surface.window_buffer(), *own.surface.window_buffer()) << "the build";
  for (int tick = 0; tick < 40; ++tick) {
    // Covered ticks present without drawing; they too must leave the pixels alone.
    const bool covered = tick % 7 == 3;
    for (Run* run : {&own, &given}) {
      run->host.visible = !covered;
      run->scene.RenderFrame(run->surface, run->host, {}, [] { return kNow; });
    }
    ASSERT_EQ(*given.surface.window_buffer(), *own.surface.window_buffer()) << "tick " << tick;
  }
  EXPECT_FALSE(given.host.memory->changed_while_read);
  // Ticks 3, 10, 17, 24, 31 and 38 are covered. The other 34 of the 40 draw, and have to wait for
  // the readers first.
  EXPECT_GE(given.host.memory->awaits, 34);
}

TEST_F(SceneTick, TicksInsideAnOpenFailureMessageAreSafe) {
  // The message box's own event loop keeps the timer firing: ticks run inside the failing one.
  host_.present_succeeds = false;
  int nested = 0;
  // A tick's failure starts the next from inside ShowFailure until nested reaches 3, so the outer
  // tick and three inner ones make four ticks and four messages.
  host_.on_failure = [&] {
    if (nested++ < 3)
      Tick();
  };
  Tick();
  EXPECT_EQ(scene_.cycle().CycleTick, 4);
  EXPECT_EQ(host_.failures.size(), 4u);
}

}  // namespace
}  // namespace frostlume
