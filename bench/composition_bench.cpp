// How long a tick's composition takes, against the floor of merely copying the bytes it must
// read and write.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "app/ornament.h"
#include "pictures/picture_store.h"
#include "scene/overlay_blend.h"
#include "scene/scene.h"
#include "window/display_scale.h"
#include "window/offline_host.h"

namespace frostlume {
namespace {

const Picture& Find(std::string_view name) {
  return *PictureStore::Embedded().FindPicture(name);
}

// The clock stands at noon on a December day for every benchmark.
constexpr LocalDateTime kNow{2026, 12, 15, 12, 0, 0, 0};

// 500, 250 and 31 live flakes: the most the counts ever reach.
void SetHeaviestSnow(Snowfall& snow) {
  snow.SizeFlakeArrays();
  snow.FarFlakeCount = 500;
  snow.MidFlakeCount = 250;
  snow.NearFlakeCount = 31;
}

// An ornament started as a first start shows it, presenting to host.
struct StartedOrnament {
  explicit StartedOrnament(WindowHost& host) { ornament.CreateAndStart(host, kNow); }
  // The heaviest snow the counts ever reach: 500, 250 and 31 live flakes.
  void SetHeaviestSnow() { ornament.scene().SetLiveFlakes(500, 250, 31); }
  Ornament ornament;
};

// A whole day cycle at the heaviest snow (500, 250 and 31 live flakes) with the badge on, each
// tick timed on its own: the mean, the worst tick and which tick that is. The cycle runs several
// times and each tick keeps its best time, so that a tick the scheduler interrupted does not pass
// for a slow one.
void BM_RenderFrameWholeCycle(benchmark::State& state) {
  const Clock clock = [] { return kNow; };
  constexpr int kTicks = 5301;
  constexpr int kRounds = 5;
  constexpr int kFirstMinuteTicks = 2000;
  for (auto _ : state) {
    std::vector<double> best(kTicks, 1e300);
    for (int round = 0; round < kRounds; ++round) {
      OfflineHost host;
      StartedOrnament started(host);
      started.SetHeaviestSnow();
      Ornament& ornament = started.ornament;
      for (int tick = 0; tick < kTicks; ++tick) {
        const auto start = std::chrono::steady_clock::now();
        ornament.Tick(host, TickChecks{}, clock);
        const double us =
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count();
        best[tick] = std::min(best[tick], us);
      }
    }
    double total = 0.0;
    int worst_tick = 0;
    for (int tick = 0; tick < kTicks; ++tick) {
      total += best[tick];
      if (best[tick] > best[worst_tick])
        worst_tick = tick;
    }
    state.counters["mean_tick_us"] = total / kTicks;
    // The minute at Normal speed after a start, which the desktop benchmark measures: night
    // fading, the sky rising and the sun climbing change the most pixels per tick.
    double first_minute = 0.0;
    for (int tick = 0; tick < kFirstMinuteTicks; ++tick)
      first_minute += best[tick];
    state.counters["first_minute_mean_us"] = first_minute / kFirstMinuteTicks;
    state.counters["worst_tick_us"] = best[worst_tick];
    state.counters["worst_tick"] = worst_tick;
  }
}
BENCHMARK(BM_RenderFrameWholeCycle)->Iterations(1)->Unit(benchmark::kMillisecond);

// A window that is always there and always visible; what its present does is the benchmark's.
class BenchmarkHost : public WindowHost {
 public:
  std::string MakeLayered() override { return {}; }
  void ResizeWindow(int, int) override {}
  bool SceneVisible() override { return true; }
  void ShowFailure(std::string_view) override {}
};

// A window that keeps its own copy of the surface, as the shared-memory present does, and
// takes only the damage into it.
class CopyingHost final : public BenchmarkHost {
 public:
  bool Present(ConstBitmapView surface, std::uint8_t, const SurfaceDamage& damage,
               PresentKind) override {
    if (damage.whole || shown_.width() != surface.width()) {
      shown_ = Bitmap(surface.width(), surface.height());
      CopyPixels(shown_.view(), surface);
    } else {
      for (const PixelRect& rect : DamageBands(damage, surface.width(), surface.height()))
        CopyPixels(SubView(shown_.view(), rect), SubView(surface, rect));
    }
    return true;
  }

 private:
  Bitmap shown_;
};

// A window that copies nothing and only counts what each present would put, as the X present
// puts it (the damage's rectangles, one request each): the tick alone is timed with it.
class PutCountingHost final : public BenchmarkHost {
 public:
  bool Present(ConstBitmapView surface, std::uint8_t, const SurfaceDamage& damage,
               PresentKind) override {
    ++presents;
    for (const PixelRect& rect : DamageBands(damage, surface.width(), surface.height())) {
      put_pixels += static_cast<double>(rect.width) * rect.height;
      ++requests;
    }
    return true;
  }
  double put_pixels = 0.0;
  double requests = 0.0;
  int presents = 0;
};

// A window that also tells how many pixels of the surface each present changed against the one
// before it, and checks that every one of them lies inside what the present puts.
class ChangeCountingHost final : public BenchmarkHost {
 public:
  bool Present(ConstBitmapView surface, std::uint8_t, const SurfaceDamage& damage,
               PresentKind) override {
    const int width = surface.width();
    const int height = surface.height();
    const bool fresh = last_.width() != width || last_.height() != height;
    if (fresh) {
      last_ = Bitmap(width, height);
      put_.assign(static_cast<std::size_t>(width) * height, 0);
    }
    std::fill(put_.begin(), put_.end(), std::uint8_t{0});
    const std::vector<PixelRect> rects = DamageBands(damage, width, height);
    for (const PixelRect& rect : rects) {
      put_pixels += static_cast<double>(rect.width) * rect.height;
      ++requests;
      for (int y = rect.y; y < rect.bottom(); ++y) {
        std::uint8_t* row = put_.data() + static_cast<std::size_t>(y) * width;
        for (int x = rect.x; x < rect.right(); ++x)
          ++row[x];
      }
    }
    for (int y = 0; y < height; ++y) {
      const std::uint8_t* now = surface.row(y).data();
      const std::uint8_t* then = last_.row(y).data();
      const std::uint8_t* row = put_.data() + static_cast<std::size_t>(y) * width;
      for (int x = 0; x < width; ++x) {
        if (row[x] > 1)
          put_twice += 1;
        if (!fresh && std::memcmp(now + 4 * x, then + 4 * x, 4) != 0) {
          changed_pixels += 1;
          if (row[x] == 0)
            missed_pixels += 1;
        }
      }
    }
    CopyPixels(last_.view(), surface);
    ++presents;
    return true;
  }
  // Counts from here on; the surface last presented stays the one to compare with.
  void ResetCounts() {
    changed_pixels = put_pixels = requests = missed_pixels = put_twice = 0.0, presents = 0;
  }
  double changed_pixels = 0.0;
  double put_pixels = 0.0;
  double requests = 0.0;
  double missed_pixels = 0.0;  // changed but not put: a fault
  double put_twice = 0.0;      // covered by more than one rectangle
  int presents = 0;

 private:
  Bitmap last_;
  std::vector<std::uint8_t> put_;
};

// What the presents of a run put against what really changed, per tick: over the minute after
// a start at Normal speed (2000 ticks) and over a whole cycle (5301), the snow counts drifting
// from their start as on the desktop. The surface's build before the first tick is left out.
void BM_DamageAgainstChange(benchmark::State& state) {
  const Clock clock = [] { return kNow; };
  const int ticks = static_cast<int>(state.range(0));
  for (auto _ : state) {
    ChangeCountingHost host;
    StartedOrnament started(host);
    host.ResetCounts();  // not the build's present
    for (int tick = 0; tick < ticks; ++tick)
      started.ornament.VirtualTick(host, TickChecks{}, clock, tick, 30);
    const double presents = host.presents;
    state.counters["changed_px_per_tick"] = host.changed_pixels / presents;
    state.counters["put_px_per_tick"] = host.put_pixels / presents;
    state.counters["requests_per_tick"] = host.requests / presents;
    state.counters["put_over_changed"] = host.put_pixels / std::max(host.changed_pixels, 1.0);
    state.counters["missed_px"] = host.missed_pixels;
    state.counters["put_twice_px"] = host.put_twice;
  }
}
BENCHMARK(BM_DamageAgainstChange)
    ->Arg(2000)
    ->Arg(5301)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The minute after a start at Normal speed, as the desktop runs it: the snow count drifting from
// its start, the window's copy of the surface taken from the damage, and the caches emptied
// between ticks as the X server and the compositor empty them. The heaviest minute of the cycle:
// night fading, the sky rising and the sun climbing.
void BM_FirstMinuteColdCache(benchmark::State& state) {
  const Clock clock = [] { return kNow; };
  constexpr int kTicks = 2000;
  std::vector<std::uint8_t> scrub(16 << 20, 1);
  for (auto _ : state) {
    CopyingHost host;
    StartedOrnament started(host);
    Ornament& ornament = started.ornament;
    double total = 0.0;
    for (int tick = 0; tick < kTicks; ++tick) {
      // The snow timer, untimed; the tick, timed.
      for (int count = SnowCountsDueAt(tick, 30); count > 0; --count)
        ornament.CountSnow();
      for (std::size_t i = 0; i < scrub.size(); i += 64)
        scrub[i] = static_cast<std::uint8_t>(scrub[i] + 1);
      benchmark::ClobberMemory();
      const auto start = std::chrono::steady_clock::now();
      ornament.Tick(host, TickChecks{}, clock);
      total += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                   .count();
    }
    state.counters["mean_tick_us"] = total / kTicks;
  }
}
BENCHMARK(BM_FirstMinuteColdCache)->Iterations(1)->Unit(benchmark::kMillisecond);

// The ticks of the first fifteen seconds after a start at their own pace, 30 ms apart, the snow
// timer's counts between them: what a tick costs when it comes to a processor that has done
// other work, or none, since the last one, as it does on a desktop. The window copies nothing,
// so the tick alone is timed, not a copy the X server makes on a desktop.
void BM_FirstTicksAtPace(benchmark::State& state) {
  const Clock clock = [] { return kNow; };
  constexpr int kTicks = 500;
  constexpr auto kInterval = std::chrono::milliseconds(30);
  for (auto _ : state) {
    PutCountingHost host;
    StartedOrnament started(host);
    Ornament& ornament = started.ornament;
    double total = 0.0;
    auto due = std::chrono::steady_clock::now();
    for (int tick = 0; tick < kTicks; ++tick) {
      due += kInterval;
      std::this_thread::sleep_until(due);
      for (int count = SnowCountsDueAt(tick, 30); count > 0; --count)
        ornament.CountSnow();
      const auto start = std::chrono::steady_clock::now();
      ornament.Tick(host, TickChecks{}, clock);
      total += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                   .count();
    }
    state.counters["mean_tick_us"] = total / kTicks;
    state.counters["put_pixels_per_tick"] = host.put_pixels / host.presents;
    state.counters["requests_per_tick"] = host.requests / host.presents;
  }
}
BENCHMARK(BM_FirstTicksAtPace)->Iterations(1)->Unit(benchmark::kMillisecond);

// What a scaled screen adds to the present: each tick's damage scaled into the window's copy of
// twice or three times the size, over the minute after a start (the heaviest of the cycle).
class ScalingHost final : public BenchmarkHost {
 public:
  explicit ScalingHost(int scale) : scale_(scale) {}
  bool Present(ConstBitmapView surface, std::uint8_t, const SurfaceDamage& damage,
               PresentKind) override {
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(scaled_.Update(surface, scale_, 255, damage).rects.size());
    total_us +=
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    ++presents;
    return true;
  }
  double total_us = 0.0;
  int presents = 0;

 private:
  int scale_;
  ScreenSurface scaled_;
};

void BM_ScaledPresentFirstMinute(benchmark::State& state) {
  const Clock clock = [] { return kNow; };
  constexpr int kTicks = 2000;
  for (auto _ : state) {
    ScalingHost host(static_cast<int>(state.range(0)));
    StartedOrnament started(host);
    for (int tick = 0; tick < kTicks; ++tick)
      started.ornament.VirtualTick(host, TickChecks{}, clock, tick, 30);
    state.counters["mean_scale_us"] = host.total_us / host.presents;
  }
}
BENCHMARK(BM_ScaledPresentFirstMinute)
    ->Arg(2)
    ->Arg(3)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The whole surface scaled, as after a rebuild or a repaint.
void BM_ScaleWholeSurface(benchmark::State& state) {
  const int scale = static_cast<int>(state.range(0));
  Bitmap surface(430, 297);
  surface.Fill(10, 20, 30, 255);
  Bitmap scaled(430 * scale, 297 * scale);
  for (auto _ : state) {
    ScalePixels(surface.view(), scaled.view(), scale, {0, 0, 430, 297});
    benchmark::DoNotOptimize(scaled.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ScaleWholeSurface)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

void BM_BlendOverlay(benchmark::State& state, const char* picture) {
  const Picture& overlay = Find(picture);
  const int opacity = static_cast<int>(state.range(0));
  Bitmap scene(400, 267);
  for (auto _ : state) {
    state.PauseTiming();
    scene.Fill(200, 150, 100, 255);
    state.ResumeTiming();
    BlendOverlay(overlay.pixels, scene.view(), 0, 0, opacity);
    benchmark::DoNotOptimize(scene.data());
  }
}
BENCHMARK_CAPTURE(BM_BlendOverlay, clouds, "imgClouds")
    ->Arg(37)
    ->Arg(100)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BlendOverlay, night, "imgNight")
    ->Arg(37)
    ->Arg(100)
    ->Unit(benchmark::kMicrosecond);

// The heaviest snow alone: 500, 250 and 31 flakes drawn and moved over a plain scene.
void BM_DrawSnow(benchmark::State& state) {
  Random random;
  Snowfall snow;
  SetHeaviestSnow(snow);
  Bitmap scene(400, 267);
  scene.Fill(100, 100, 100, 255);
  for (auto _ : state) {
    snow.DrawSnow(scene.view(), random, PictureStore::Embedded());
    benchmark::DoNotOptimize(scene.data());
  }
}
BENCHMARK(BM_DrawSnow)->Unit(benchmark::kMicrosecond);

// The floor: every byte a tick must read (the visible sky, the clouds, the day and night views)
// copied once into the scene, and the scene copied once into the window surface.
void BM_TickCopyFloor(benchmark::State& state) {
  const ConstBitmapView sources[] = {Find("imgSky").pixels, Find("imgClouds").pixels,
                                     Find("imgDay").pixels, Find("imgNight").pixels};
  Bitmap scene(400, 267);
  Bitmap window(430, 297);
  for (auto _ : state) {
    for (const ConstBitmapView& source : sources) {
      const int rows = std::min(source.height(), scene.height());
      for (int y = 0; y < rows; ++y) {
        std::memcpy(scene.row(y).data(), source.row(y).data(), scene.row(y).size());
      }
    }
    for (int y = 0; y < scene.height(); ++y) {
      std::memcpy(window.pixel(15, 15 + y), scene.row(y).data(), scene.row(y).size());
    }
    benchmark::DoNotOptimize(window.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_TickCopyFloor)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace frostlume

BENCHMARK_MAIN();
