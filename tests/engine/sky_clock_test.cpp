// The sky clock: the sun times against published tables, the mapping of the clock onto the day
// cycle, the way a tick follows it, and the place the time zone gives.
#include "scene/sky_clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/ornament.h"
#include "app/render_command.h"
#include "countdown/local_clock.h"
#include "scene/windows_zones.h"
#include "scene/zone_places.h"
#include "window/offline_host.h"
#ifndef _WIN32
#include "settings/posix/zone_name.h"
#endif

namespace frostlume {
namespace {

constexpr double kMinutesPerDay = 1440.0;

UtcMinutes LocalMidnight(int year, int month, int day, int offset) {
  return static_cast<double>(DaysFromCivil(year, month, day)) * kMinutesPerDay - offset;
}

// Minutes after the local date's midnight.
double LocalMinutes(UtcMinutes moment, int year, int month, int day, int offset) {
  return moment - LocalMidnight(year, month, day, offset);
}

std::string ShownAt(double minutes) {
  char text[16];
  const int whole = static_cast<int>(std::lround(minutes));
  std::snprintf(text, sizeof text, "%02d:%02d", whole / 60, whole % 60);
  return text;
}

// A day at a place as timeanddate.com's tables (which follow NOAA's calculations) publish it:
// sunrise and sunset on the local clock, rounded to the minute; -1 where the table says the
// sun neither rises nor sets. A sunset after midnight counts on past 24:00.
struct PublishedDay {
  const char* zone;  // the place is the zone's, from the compiled zone table
  int year, month, day;
  int utc_offset;  // minutes, daylight saving included
  int sunrise;     // minutes after local midnight
  int sunset;
};

constexpr int At(int hour, int minute) {
  return hour * 60 + minute;
}

constexpr PublishedDay kPublished[] = {
    {"Europe/Berlin", 2026, 12, 21, 60, At(8, 15), At(15, 54)},
    {"Europe/Berlin", 2026, 6, 21, 120, At(4, 43), At(21, 33)},
    {"America/New_York", 2026, 12, 21, -300, At(7, 17), At(16, 32)},
    {"America/New_York", 2026, 6, 21, -240, At(5, 25), At(20, 31)},
    {"Australia/Sydney", 2026, 12, 21, 660, At(5, 41), At(20, 5)},
    {"Australia/Sydney", 2026, 6, 21, 600, At(7, 0), At(16, 54)},
    {"Atlantic/Reykjavik", 2026, 12, 21, 0, At(11, 22), At(15, 29)},
    {"Atlantic/Reykjavik", 2026, 6, 21, 0, At(2, 55), At(24, 4)},
    {"Asia/Singapore", 2026, 12, 21, 480, At(7, 1), At(19, 4)},
    {"Asia/Singapore", 2026, 6, 21, 480, At(7, 0), At(19, 12)},
    {"Arctic/Longyearbyen", 2026, 12, 21, 60, -1, -1},  // polar night
    {"Arctic/Longyearbyen", 2026, 6, 21, 120, -1, -1},  // midnight sun
};

GeoPoint PlaceOf(const char* zone) {
  const std::optional<GeoPoint> place = ZonePlace(zone);
  EXPECT_TRUE(place.has_value()) << zone << " is not in the compiled zone table";
  return place.value_or(GeoPoint{});
}

TEST(SunTimes, SunriseAndSunsetAreWithinTwoMinutesOfThePublishedTables) {
  for (const PublishedDay& day : kPublished) {
    SCOPED_TRACE(std::string(day.zone) + " " + std::to_string(day.month) + "/" +
                 std::to_string(day.day));
    const SunDay sun = SunDayAt(PlaceOf(day.zone), day.year, day.month, day.day, day.utc_offset);
    if (day.sunrise < 0) {
      EXPECT_NE(sun.sunrise.kind, SunCrossing::Kind::kCrosses);
      continue;
    }
    ASSERT_EQ(sun.sunrise.kind, SunCrossing::Kind::kCrosses);
    const double rise = LocalMinutes(sun.sunrise.up, day.year, day.month, day.day, day.utc_offset);
    const double set = LocalMinutes(sun.sunrise.down, day.year, day.month, day.day, day.utc_offset);
    EXPECT_NEAR(rise, day.sunrise, 2.0) << "sunrise " << ShownAt(rise);
    EXPECT_NEAR(set, day.sunset, 2.0) << "sunset " << ShownAt(set);
  }
}

TEST(SunTimes, TheHighLatitudesDaysAreOfTheirKinds) {
  using Kind = SunCrossing::Kind;
  struct Case {
    const char* zone;
    int month, day, offset;
    Kind sunrise, civil;
  } cases[] = {
      // Longyearbyen, 78 degrees north: in late December the sun stays below -11 degrees, in
      // June above +11.
      {"Arctic/Longyearbyen", 12, 21, 60, Kind::kAlwaysBelow, Kind::kAlwaysBelow},
      {"Arctic/Longyearbyen", 6, 21, 120, Kind::kAlwaysAbove, Kind::kAlwaysAbove},
      // Early November: civil twilight around noon, but no sunrise.
      {"Arctic/Longyearbyen", 11, 5, 60, Kind::kAlwaysBelow, Kind::kCrosses},
      // Reykjavik at midsummer: the sun sets, but civil twilight lasts the night through.
      {"Atlantic/Reykjavik", 6, 21, 0, Kind::kCrosses, Kind::kAlwaysAbove},
      {"Europe/Berlin", 12, 21, 60, Kind::kCrosses, Kind::kCrosses},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.month) + "/" + std::to_string(c.day));
    const SunDay sun = SunDayAt(PlaceOf(c.zone), 2026, c.month, c.day, c.offset);
    EXPECT_EQ(sun.sunrise.kind, c.sunrise);
    EXPECT_EQ(sun.civil.kind, c.civil);
  }
  // Civil twilight in Berlin on 21 December, as published: 07:33 to 16:36.
  const SunDay berlin = SunDayAt(PlaceOf("Europe/Berlin"), 2026, 12, 21, 60);
  EXPECT_NEAR(LocalMinutes(berlin.civil.up, 2026, 12, 21, 60), At(7, 33), 2.0);
  EXPECT_NEAR(LocalMinutes(berlin.civil.down, 2026, 12, 21, 60), At(16, 36), 2.0);
}

// The cycle tick at a moment given in UTC, with its local date.
std::int32_t TickAt(SkyClock& sky, UtcMinutes moment, int offset) {
  const LocalDateTime local =
      FromDateValue(static_cast<DateValue>(std::llround((moment + offset) * 60000.0)));
  return sky.CycleTickAt(moment, local.year, local.month, local.day, offset);
}

bool InDay(std::int32_t tick) {
  return tick >= kSunriseTick && tick < kSunsetTick;
}
bool InNight(std::int32_t tick) {
  return tick >= kCivilDuskTick && tick <= kLastCycleTick;
}
// The ticks that draw a sun, rising or setting.
bool ShowsSun(std::int32_t tick) {
  return tick <= 1430 || (tick > 2200 && tick < 3700);
}

TEST(SkyClock, TheSunsMomentsAreThePhasesBoundaries) {
  SkyClock sky(SkyPlace{PlaceOf("Europe/Berlin")});
  const SunDay sun = SunDayAt(PlaceOf("Europe/Berlin"), 2026, 12, 21, 60);
  EXPECT_EQ(TickAt(sky, sun.civil.up, 60), kCivilDawnTick);
  EXPECT_EQ(TickAt(sky, sun.sunrise.up, 60), kSunriseTick);
  EXPECT_EQ(TickAt(sky, sun.sunrise.down, 60), kSunsetTick);
  EXPECT_EQ(TickAt(sky, sun.civil.down, 60), kCivilDuskTick);
  // Just before each: the phase before it, at its end.
  EXPECT_EQ(TickAt(sky, sun.civil.up - 0.01, 60), kLastCycleTick);
  EXPECT_EQ(TickAt(sky, sun.sunrise.up - 0.01, 60), kSunriseTick - 1);
  EXPECT_EQ(TickAt(sky, sun.sunrise.down - 0.01, 60), kSunsetTick - 1);
  EXPECT_EQ(TickAt(sky, sun.civil.down - 0.01, 60), kCivilDuskTick - 1);
  // Halfway through the day, the day's middle.
  EXPECT_NEAR(TickAt(sky, (sun.sunrise.up + sun.sunrise.down) / 2, 60),
              (kSunriseTick + kSunsetTick) / 2, 1);
}

TEST(SkyClock, HalfAnHourAfterSunriseIsDayAndAfterCivilDuskNightEverywhere) {
  for (const PublishedDay& day : kPublished) {
    SCOPED_TRACE(std::string(day.zone) + " " + std::to_string(day.month) + "/" +
                 std::to_string(day.day));
    const GeoPoint place = PlaceOf(day.zone);
    SkyClock sky(SkyPlace{place});
    const SunDay sun = SunDayAt(place, day.year, day.month, day.day, day.utc_offset);
    if (sun.sunrise.kind == SunCrossing::Kind::kCrosses) {
      EXPECT_TRUE(InDay(TickAt(sky, sun.sunrise.up + 30, day.utc_offset)));
    }
    if (sun.civil.kind == SunCrossing::Kind::kCrosses) {
      EXPECT_TRUE(InNight(TickAt(sky, sun.civil.down + 30, day.utc_offset)));
    }
  }
}

TEST(SkyClock, PolarNightShowsNoSunAllDayAndPolarDayNoNight) {
  SkyClock night(SkyPlace{PlaceOf("Arctic/Longyearbyen")});
  SkyClock day(SkyPlace{PlaceOf("Arctic/Longyearbyen")});
  for (int minute = 0; minute < 1440; ++minute) {
    const std::int32_t dark = TickAt(night, LocalMidnight(2026, 12, 21, 60) + minute, 60);
    ASSERT_TRUE(InNight(dark)) << ShownAt(minute) << ": tick " << dark;
    ASSERT_FALSE(ShowsSun(dark));
    const std::int32_t bright = TickAt(day, LocalMidnight(2026, 6, 21, 120) + minute, 120);
    ASSERT_TRUE(bright >= kSunriseTick && bright <= kSunsetTick - 1)
        << ShownAt(minute) << ": tick " << bright;
  }
}

// Three days minute by minute: the cycle never goes back, runs one cycle a day, and moves in
// small steps except where a rule passes a phase the real day leaves out.
TEST(SkyClock, TheCycleGoesForwardOnceRoundADayThroughDaylightSavingToo) {
  struct Case {
    const char* zone;
    int year, month, day;
    int offset_before, offset_after;
    UtcMinutes change;  // when the offset changes, UTC; 0 for never
    // The largest step a minute may take: near the equator the dawn's 500 ticks take 22
    // minutes.
    int largest_step;
  } cases[] = {
      {"Europe/Berlin", 2026, 12, 20, 60, 60, 0, 25},
      // Summer time ends on 25 October 2026 at 01:00 UTC: the wall clock goes back an hour.
      {"Europe/Berlin", 2026, 10, 24, 120, 60, LocalMidnight(2026, 10, 25, 0) + 60, 25},
      {"Australia/Sydney", 2026, 12, 20, 660, 660, 0, 25},
      {"Asia/Singapore", 2026, 12, 20, 480, 480, 0, 25},
      {"Atlantic/Reykjavik", 2026, 6, 20, 0, 0, 0, 2200},       // white nights
      {"Arctic/Longyearbyen", 2026, 12, 20, 60, 60, 0, 4000},   // polar night
      {"Arctic/Longyearbyen", 2026, 6, 20, 120, 120, 0, 3000},  // midnight sun
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.month) + "/" + std::to_string(c.day));
    SkyClock sky(SkyPlace{PlaceOf(c.zone)});
    const UtcMinutes start = LocalMidnight(c.year, c.month, c.day, c.offset_before);
    const auto offset = [&](UtcMinutes moment) {
      return c.change != 0 && moment >= c.change ? c.offset_after : c.offset_before;
    };
    std::int32_t last = TickAt(sky, start, offset(start));
    std::int64_t run = 0;
    for (int minute = 1; minute <= 3 * 1440; ++minute) {
      const UtcMinutes moment = start + minute;
      const std::int32_t tick = TickAt(sky, moment, offset(moment));
      const std::int32_t step = (tick - last + kCycleLength) % kCycleLength;
      ASSERT_LE(step, c.largest_step) << "minute " << minute << ": " << last << " to " << tick;
      run += step;
      last = tick;
    }
    // Three days are three cycles, give or take the ticks by which a day's length changes.
    EXPECT_NEAR(static_cast<double>(run), 3.0 * kCycleLength, 60.0);
  }
}

TEST(SkyClock, WithoutAPlaceTheDayRunsFromEightToFour) {
  SkyClock sky;
  const auto at = [&](int hour, int minute) {
    return sky.CycleTickAt(LocalDateTime{2026, 12, 21, hour, minute, 0, 0}, 60);
  };
  EXPECT_EQ(at(7, 30), kCivilDawnTick);
  EXPECT_EQ(at(8, 0), kSunriseTick);
  EXPECT_EQ(at(16, 0), kSunsetTick);
  EXPECT_EQ(at(16, 30), kCivilDuskTick);
  EXPECT_TRUE(InNight(at(0, 0)));
  EXPECT_TRUE(InDay(at(12, 0)));
}

TEST(SkyClock, SydneysChristmasIsSummer) {
  SkyClock sky(SkyPlace{PlaceOf("Australia/Sydney")});
  const auto at = [&](int hour, int minute) {
    return sky.CycleTickAt(LocalDateTime{2026, 12, 25, hour, minute, 0, 0}, 660);
  };
  EXPECT_TRUE(InDay(at(6, 15)));
  EXPECT_TRUE(InDay(at(19, 30)));
  EXPECT_TRUE(InNight(at(21, 30)));
  EXPECT_TRUE(InNight(at(4, 0)));
}

TEST(StepToClock, AdvancesToTheClockWaitsForItAndNeverGoesBack) {
  struct Case {
    std::int32_t next;
    bool started;
    std::int32_t clock;
    SkyStep step;
  } cases[] = {
      {0, false, 1234, {1234, false}},  // the first tick: straight to the clock
      {0, false, 0, {0, false}},
      {1235, true, 1234, {0, true}},   // the clock's tick was just drawn: wait
      {1235, true, 1235, {0, false}},  // the next is the clock's
      {1235, true, 1236, {1, false}},
      {0, true, kLastCycleTick, {0, true}},  // the last drawn was 5300: across the wrap
      {0, true, 3, {3, false}},
      {1, true, kLastCycleTick, {0, true}},            // a tick behind, across the wrap
      {1235, true, 1234 - kWaitBackTicks, {0, true}},  // a little behind: wait
      // Further behind: forward round the cycle, less than one whole.
      {1235, true, 1234 - kWaitBackTicks - 1, {kCycleLength - kWaitBackTicks - 2, false}},
      {1235, true, 1000, {kCycleLength - 235, false}},
  };
  for (const Case& c : cases) {
    const SkyStep step = StepToClock(c.next, c.started, c.clock);
    EXPECT_EQ(step.advance, c.step.advance) << c.next << " to " << c.clock;
    EXPECT_EQ(step.wait, c.step.wait) << c.next << " to " << c.clock;
    EXPECT_LT(step.advance, kCycleLength);
  }
}

// A plain ornament's frame of cycle tick `tick`, without snow or badge.
Bitmap PlainFrame(std::int32_t tick) {
  OfflineHost host;
  Ornament ornament;
  ornament.CreateAndStart(host, LocalDateTime{2026, 12, 21, 12, 0, 0, 0});
  for (std::int32_t i = 0; i < tick; ++i)
    ornament.AdvanceCovered();
  ornament.Tick(host, TickChecks{false, false, {}}, [] { return LocalDateTime{}; });
  return *ornament.surface().window_buffer();
}

bool SameBytes(const Bitmap& a, const Bitmap& b) {
  if (a.width() != b.width() || a.height() != b.height())
    return false;
  for (int y = 0; y < a.height(); ++y) {
    const auto ra = a.view().row(y);
    const auto rb = b.view().row(y);
    if (!std::equal(ra.begin(), ra.end(), rb.begin()))
      return false;
  }
  return true;
}

TEST(OrnamentOnClock, ShowsTheCyclesOwnFramesWaitsAndTakesAJumpedClockForward) {
  OfflineHost host;
  Ornament ornament;
  ornament.CreateAndStart(host, LocalDateTime{2026, 12, 21, 12, 0, 0, 0});
  const TickChecks checks{false, false, {}};
  const Clock clock = [] { return LocalDateTime{}; };

  ornament.TickOnClock(host, checks, clock, 2000);
  EXPECT_EQ(ornament.CycleTick(), 2001);
  EXPECT_TRUE(SameBytes(*ornament.surface().window_buffer(), PlainFrame(2000)));
  // The clock has not moved on: the same cycle tick again.
  ornament.TickOnClock(host, checks, clock, 2000);
  EXPECT_EQ(ornament.CycleTick(), 2001);
  EXPECT_TRUE(SameBytes(*ornament.surface().window_buffer(), PlainFrame(2000)));
  // Covered, the cycle follows the clock unseen.
  ornament.AdvanceCoveredOnClock(2600);
  EXPECT_EQ(ornament.CycleTick(), 2601);
  // The clock jumped back (a changed zone): forward round the cycle to it, in one tick.
  ornament.TickOnClock(host, checks, clock, 1000);
  EXPECT_EQ(ornament.CycleTick(), 1001);
  EXPECT_TRUE(SameBytes(*ornament.surface().window_buffer(), PlainFrame(1000)));
  // Ahead by hours (a resume from suspend): there at once.
  ornament.TickOnClock(host, checks, clock, 4200);
  EXPECT_EQ(ornament.CycleTick(), 4201);
}

TEST(ZonePlaces, TheCompiledTableHoldsZonesAndTheirLinks) {
  const std::optional<GeoPoint> berlin = ZonePlace("Europe/Berlin");
  ASSERT_TRUE(berlin);
  EXPECT_DOUBLE_EQ(berlin->latitude, 52.5);  // zone.tab: +5230+01322
  EXPECT_DOUBLE_EQ(berlin->longitude, 13.0 + 22.0 / 60.0);
  const std::optional<GeoPoint> new_york = ZonePlace("America/New_York");
  ASSERT_TRUE(new_york);  // +404251-0740023
  EXPECT_DOUBLE_EQ(new_york->latitude, 40.0 + 42.0 / 60.0 + 51.0 / 3600.0);
  EXPECT_DOUBLE_EQ(new_york->longitude, -(74.0 + 0.0 / 60.0 + 23.0 / 3600.0));
  const std::optional<GeoPoint> sydney = ZonePlace("Australia/Sydney");
  ASSERT_TRUE(sydney);
  EXPECT_LT(sydney->latitude, -33.0);
  // An older name, a link in tzdata, has its zone's place.
  EXPECT_EQ(ZonePlace("Asia/Calcutta"), ZonePlace("Asia/Kolkata"));
  EXPECT_TRUE(ZonePlace("Asia/Calcutta"));
  // A zone of its own in zone.tab keeps its own place, though tzdata links it elsewhere.
  EXPECT_NEAR(PlaceOf("Arctic/Longyearbyen").latitude, 78.0, 0.01);
  // Zones of no place. (Since tzdata 2024b, CET and EST5EDT are links to Brussels and New York,
  // so they have places where the build's tzdata is that new.)
  for (const char* none : {"Etc/UTC", "UTC", "Etc/GMT+5", "", "Europe/Nowhere", "europe/berlin"})
    EXPECT_FALSE(ZonePlace(none)) << none;
}

TEST(ZonePlaces, ZoneNamesComeFromTzValuesAndLinks) {
  struct Case {
    const char* text;
    const char* zone;
  } cases[] = {
      {"Europe/Berlin", "Europe/Berlin"},
      {":Europe/Berlin", "Europe/Berlin"},
      {"/usr/share/zoneinfo/Europe/Berlin", "Europe/Berlin"},
      {":/usr/share/zoneinfo/America/New_York", "America/New_York"},
      {"../usr/share/zoneinfo/posix/Australia/Sydney", "Australia/Sydney"},
      {"/usr/share/zoneinfo/right/Asia/Singapore", "Asia/Singapore"},
      {"America/Port-au-Prince", "America/Port-au-Prince"},
      {"Etc/GMT+5", "Etc/GMT+5"},
      {"CET-1CEST,M3.5.0,M10.5.0/3", ""},  // a POSIX rule names no zone
      {"EST5EDT,M3.2.0,M11.1.0", ""},
      {"", ""},
      {"/etc/localtime", ""},
      {"Europe/../../etc/passwd", ""},
      {"Europe/Berlin Europe/Paris", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ZoneNameFrom(c.text), c.zone) << c.text;

  const ChosenPlace own = ChoosePlace(GeoPoint{60.17, 24.94}, "Europe/Berlin");
  EXPECT_EQ(own.source, PlaceSource::kSettings);
  EXPECT_EQ(own.point, (GeoPoint{60.17, 24.94}));
  const ChosenPlace zone = ChoosePlace(std::nullopt, "Europe/Berlin");
  EXPECT_EQ(zone.source, PlaceSource::kZone);
  EXPECT_EQ(zone.point, ZonePlace("Europe/Berlin"));
  const ChosenPlace none = ChoosePlace(std::nullopt, "Etc/UTC");
  EXPECT_EQ(none.source, PlaceSource::kNone);
  EXPECT_FALSE(none.point);
}

TEST(ZonePlaces, EveryWindowsZoneNamesAZoneWithAPlace) {
  EXPECT_EQ(IanaZoneOfWindowsKey("W. Europe Standard Time"), "Europe/Berlin");
  EXPECT_EQ(IanaZoneOfWindowsKey("Eastern Standard Time"), "America/New_York");
  EXPECT_EQ(IanaZoneOfWindowsKey("AUS Eastern Standard Time"), "Australia/Sydney");
  EXPECT_EQ(IanaZoneOfWindowsKey("Singapore Standard Time"), "Asia/Singapore");
  EXPECT_EQ(IanaZoneOfWindowsKey("Greenwich Standard Time"), "Atlantic/Reykjavik");
  EXPECT_EQ(IanaZoneOfWindowsKey("Nowhere Standard Time"), "");
  // Each key the table knows leads to a place, unless it is one of the plain offsets.
  for (const char* key : {"Dateline Standard Time",
                          "Hawaiian Standard Time",
                          "Alaskan Standard Time",
                          "Pacific Standard Time",
                          "Mountain Standard Time",
                          "Central Standard Time",
                          "SA Pacific Standard Time",
                          "Atlantic Standard Time",
                          "E. South America Standard Time",
                          "Argentina Standard Time",
                          "Azores Standard Time",
                          "GMT Standard Time",
                          "Romance Standard Time",
                          "Central European Standard Time",
                          "GTB Standard Time",
                          "Egypt Standard Time",
                          "South Africa Standard Time",
                          "FLE Standard Time",
                          "Israel Standard Time",
                          "Turkey Standard Time",
                          "Russian Standard Time",
                          "Iran Standard Time",
                          "Arabian Standard Time",
                          "Pakistan Standard Time",
                          "India Standard Time",
                          "Nepal Standard Time",
                          "Bangladesh Standard Time",
                          "SE Asia Standard Time",
                          "China Standard Time",
                          "Tokyo Standard Time",
                          "Korea Standard Time",
                          "Cen. Australia Standard Time",
                          "E. Australia Standard Time",
                          "Tasmania Standard Time",
                          "New Zealand Standard Time",
                          "Fiji Standard Time",
                          "Samoa Standard Time",
                          "Line Islands Standard Time",
                          "Newfoundland Standard Time",
                          "Myanmar Standard Time",
                          "Afghanistan Standard Time",
                          "Morocco Standard Time"}) {
    const std::string_view zone = IanaZoneOfWindowsKey(key);
    ASSERT_FALSE(zone.empty()) << key;
    EXPECT_TRUE(ZonePlace(zone) || zone.substr(0, 4) == "Etc/") << key << ": " << zone;
  }
}

#ifndef _WIN32
TEST(ZonePlaces, TheLocalZoneIsTzElseTheLinkElseDebiansFile) {
  namespace fs = std::filesystem;
  const fs::path root = fs::temp_directory_path() / "frostlume-zone-name-test";
  fs::remove_all(root);
  fs::create_directories(root / "etc");
  // No link, no file: no zone.
  EXPECT_EQ(ZoneNameOf(std::nullopt, root), "");
  std::ofstream(root / "etc" / "timezone") << "Australia/Sydney\n";
  EXPECT_EQ(ZoneNameOf(std::nullopt, root), "Australia/Sydney");
  // A link to a zone file names it, before the file beside it.
  fs::create_symlink("/usr/share/zoneinfo/Asia/Singapore", root / "etc" / "localtime");
  EXPECT_EQ(ZoneNameOf(std::nullopt, root), "Asia/Singapore");
  // TZ comes first; set but naming no zone, it is the zone all the same.
  EXPECT_EQ(ZoneNameOf(std::string(":Europe/Berlin"), root), "Europe/Berlin");
  EXPECT_EQ(ZoneNameOf(std::string("CET-1CEST,M3.5.0,M10.5.0/3"), root), "");
  EXPECT_EQ(ZoneNameOf(std::string(""), root), "");
  // A link that names no zone (a copied file's place) leaves the file's word.
  fs::remove(root / "etc" / "localtime");
  fs::create_symlink("/etc/zone-copy", root / "etc" / "localtime");
  EXPECT_EQ(ZoneNameOf(std::nullopt, root), "Australia/Sydney");
  fs::remove_all(root);
}
#endif

TEST(RenderOnClock, TheFrameIsTheCycleTickTheClockGives) {
  const auto render = [](const char* now, bool sky_clock, std::int64_t tick) {
    RenderOptions options;
    options.tick = tick;
    options.now = ParseLocalDateTime(now);
    options.snow = false;
    options.countdown_show = false;
    options.sky_clock = sky_clock;
    if (sky_clock) {
      options.latitude = 52.52;
      options.longitude = 13.40;
    }
    return RenderSurface(options);
  };
  SkyClock berlin(SkyPlace{GeoPoint{52.52, 13.40}});
  const auto tick_at = [&](const char* now) {
    const LocalDateTime moment = *ParseLocalDateTime(now);
    return berlin.CycleTickAt(moment, UtcOffsetMinutesAt(moment));
  };
  // Noon: the very frame the plain cycle shows at the clock's tick.
  const std::int32_t noon = tick_at("2026-12-21T12:00:00");
  EXPECT_TRUE(InDay(noon));
  const Bitmap day = render("2026-12-21T12:00:00", true, 0);
  EXPECT_TRUE(SameBytes(day, render("2026-12-21T12:00:00", false, noon)));
  // Eleven at night: a night frame (whose moon takes its column from the generator, which the
  // plain render's snow counts have moved on), much darker than the day's.
  EXPECT_TRUE(InNight(tick_at("2026-12-21T23:00:00")));
  const Bitmap night = render("2026-12-21T23:00:00", true, 0);
  const auto brightness = [](const Bitmap& frame) {
    double sum = 0;
    for (int y = 15; y < frame.height() - 15; ++y) {
      for (int x = 15; x < frame.width() - 15; ++x)
        sum += frame.pixel(x, y)[kRed] + frame.pixel(x, y)[kGreen] + frame.pixel(x, y)[kBlue];
    }
    return sum;
  };
  EXPECT_LT(brightness(night), brightness(day) / 2);
}

TEST(RenderOnClock, OptionsAreParsedAndChecked) {
  const ParsedRenderOptions parsed =
      ParseRenderOptions({"--render", "0", "--output", "x.png", "--sky-clock", "--latitude",
                          "-33.87", "--longitude=151.21"});
  ASSERT_EQ(parsed.error, "");
  EXPECT_TRUE(parsed.options.sky_clock);
  EXPECT_DOUBLE_EQ(*parsed.options.latitude, -33.87);
  EXPECT_DOUBLE_EQ(*parsed.options.longitude, 151.21);
  for (const std::vector<std::string>& wrong :
       {std::vector<std::string>{"--render", "0", "--output", "x", "--sky-clock", "--latitude",
                                 "91", "--longitude", "0"},
        {"--render", "0", "--output", "x", "--sky-clock", "--latitude", "north", "--longitude",
         "0"},
        {"--render", "0", "--output", "x", "--sky-clock", "--latitude", "50"},
        {"--render", "0", "--output", "x", "--latitude", "50", "--longitude", "8"}}) {
    EXPECT_NE(ParseRenderOptions(wrong).error, "") << wrong[6];
  }
}

}  // namespace
}  // namespace frostlume
