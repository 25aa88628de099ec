// Whole runs of the scene, checked by one checksum: what no hand-picked case catches.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "app/ornament.h"
#include "pictures/draw_picture.h"
#include "scene/overlay_blend.h"
#include "scene/scene.h"
#include "tests/engine/process_memory.h"
#include "tests/engine/recording_host.h"

namespace frostlume {
namespace {

// A started ornament, as the desktop window starts it, at Normal speed with the clock standing
// still.
struct StartedOrnament {
  static constexpr LocalDateTime kNow{2026, 12, 20, 18, 0, 0, 0};
  RecordingHost host;
  Ornament ornament;

  StartedOrnament() { ornament.CreateAndStart(host, kNow); }
  void Tick(int tick, const TickChecks& checks = {}, bool draw = true) {
    ornament.VirtualTick(
        host, checks, [] { return kNow; }, tick, 30, draw);
  }
  const Bitmap& buffer() const { return *ornament.surface().window_buffer(); }
};

// The CRC-32 of every tick's window surface over a whole cycle and the first ticks of the next.
std::vector<std::uint32_t> RunChecksums(OverlayKernel kernel) {
  SetOverlayKernel(kernel);
  StartedOrnament ornament;
  std::vector<std::uint32_t> checksums;
  for (int tick = 0; tick < 5301 + 50; ++tick) {
    ornament.Tick(tick);
    const Bitmap& buffer = ornament.buffer();
    checksums.push_back(static_cast<std::uint32_t>(
        crc32(0L, buffer.data(), static_cast<uInt>(buffer.size_bytes()))));
  }
  SetOverlayKernel(OverlayKernel::kVector);
  return checksums;
}

std::uint32_t Combined(const std::vector<std::uint32_t>& checksums) {
  return static_cast<std::uint32_t>(
      crc32(0L, reinterpret_cast<const Bytef*>(checksums.data()),
            static_cast<uInt>(checksums.size() * sizeof(std::uint32_t))));
}

TEST(CompositionRun, VectorAndScalarKernelsComposeTheSameBytesEveryTick) {
  const std::vector<std::uint32_t> vector = RunChecksums(OverlayKernel::kVector);
  const std::vector<std::uint32_t> scalar = RunChecksums(OverlayKernel::kScalar);
  ASSERT_EQ(vector.size(), scalar.size());
  for (std::size_t tick = 0; tick < vector.size(); ++tick) {
    ASSERT_EQ(vector[tick], scalar[tick]) << "first difference on tick " << tick;
  }
  // Pinned: a change to any picture, rule or rounding of the scene shows here. After a
  // deliberate change, take the new value from the failure message.
  EXPECT_EQ(Combined(vector), 2691312928u);
}

TEST(CompositionRun, TicksThatOnlyAdvanceReachTheSameFramesAsTicksDrawnEveryTime) {
  const std::vector<std::uint32_t> drawn = RunChecksums(OverlayKernel::kVector);
  for (const int target : {1, 7, 137, 2000, 5300, 5350}) {
    SCOPED_TRACE(target);
    StartedOrnament ornament;
    for (int tick = 0; tick <= target; ++tick)
      ornament.Tick(tick, TickChecks{}, tick == target);
    const Bitmap& buffer = ornament.buffer();
    EXPECT_EQ(crc32(0L, buffer.data(), static_cast<uInt>(buffer.size_bytes())),
              drawn[static_cast<std::size_t>(target)]);
  }
}

// What the window shows when each present puts only the damage it names: it must end up as
// the surface itself after every present.
struct DamageFollowingWindow {
  Bitmap shown;
  int partial_presents = 0;

  void Take(ConstBitmapView surface, const SurfaceDamage& damage) {
    if (damage.whole || shown.width() != surface.width() || shown.height() != surface.height()) {
      shown = Bitmap(surface.width(), surface.height());
      CopyPixels(shown.view(), surface);
      return;
    }
    ++partial_presents;
    for (const PixelRect& rect : damage.rects) {
      ASSERT_EQ(Intersection(rect, {0, 0, surface.width(), surface.height()}), rect);
      CopyPixels(SubView(shown.view(), rect), SubView(surface, rect));
    }
  }
};

TEST(CompositionRun, RedrawingOnlyWhatChangedMatchesAFreshSceneEveryTick) {
  // Two ornaments with the same seed, one composing every tick from scratch. Covered stretches,
  // rebuilds for a new transparency level and the snow and badge switched off and on again all
  // change what the kept layers and the last tick's snow must account for.
  StartedOrnament kept, fresh;
  DamageFollowingWindow window;
  kept.host.on_present = [&](ConstBitmapView surface, const SurfaceDamage& damage) {
    window.Take(surface, damage);
  };
  for (int tick = 0; tick < 5301 + 50; ++tick) {
    const bool covered = (tick / 97) % 5 == 3;
    TickChecks checks;
    checks.snow = (tick / 400) % 4 != 1;
    checks.countdown_show = (tick / 300) % 3 != 2;
    for (StartedOrnament* started : {&kept, &fresh}) {
      started->host.visible = !covered;
      if (tick % 1000 == 999) {
        started->ornament.SetWindowOpacity(started->host, kTransparencyAlpha[(tick / 1000) % 10]);
      }
    }
    fresh.ornament.scene().ForgetKeptLayers();
    kept.Tick(tick, checks);
    fresh.Tick(tick, checks);
    ASSERT_EQ(kept.buffer(), fresh.buffer()) << "tick " << tick;
    ASSERT_EQ(window.shown, kept.buffer()) << "damage missed on tick " << tick;
    kept.host.Forget();
    fresh.host.Forget();
  }
  // Most ticks sent only what they changed.
  EXPECT_GT(window.partial_presents, 4000);
}

TEST(DrawPictureRuns, TheRunWalkDrawsWhatThePlainLoopDraws) {
  Random random(99);
  const PictureStore& pictures = PictureStore::Embedded();
  for (const Picture& picture : pictures.pictures()) {
    if (picture.kind != PictureKind::kAlphaPicture)
      continue;
    for (int attempt = 0; attempt < 6; ++attempt) {
      const int x = random(500) - 250;
      const int y = random(1200) - 900;
      Bitmap plain(400, 267);
      for (std::size_t i = 0; i < plain.size_bytes(); ++i) {
        plain.data()[i] = static_cast<std::uint8_t>(random(256));
      }
      Bitmap runs = plain;
      DrawPicture(plain.view(), x, y, picture.pixels);
      DrawPicture(runs.view(), x, y, picture);
      ASSERT_EQ(runs, plain) << picture.name << " at " << x << "," << y;
    }
  }
}

TEST(CompositionRun, MemoryStaysFlatOverManyCycles) {
  // About 19 day cycles with the snow drifting and the transparency level changed every
  // 1,000 ticks: heap and resident size end where the first cycle left them.
  StartedOrnament ornament;
  std::size_t heap_after_first = 0, resident_after_first = 0;
  for (int tick = 0; tick < 100'000; ++tick) {
    if (tick % 1000 == 999) {
      ornament.ornament.SetWindowOpacity(ornament.host, kTransparencyAlpha[(tick / 1000) % 10]);
    }
    ornament.Tick(tick);
    ornament.host.Forget();
    if (tick == 5300) {
      heap_after_first = HeapBytes();
      resident_after_first = ResidentBytes();
    }
  }
#if defined(__SANITIZE_ADDRESS__)
  // The sanitizer holds freed memory in quarantine and keeps its own heap: sizes say nothing
  // here, the sanitizer itself judges every access and leak of the run.
  GTEST_SKIP() << "sizes are not meaningful under AddressSanitizer";
#endif
  // The allocator may round a reused block differently, so a few hundred bytes can move; a leak
  // of a single byte per tick would show as 95 kB.
  const std::size_t heap_now = HeapBytes();
  EXPECT_LE(heap_now, heap_after_first + 4096);
  EXPECT_LE(ResidentBytes(), resident_after_first + 64 * 1024) << "within a few pages";
  std::printf("heap %zu -> %zu bytes, resident %zu -> %zu bytes\n", heap_after_first, heap_now,
              resident_after_first, ResidentBytes());
}

}  // namespace
}  // namespace frostlume
