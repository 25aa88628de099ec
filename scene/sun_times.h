// When the sun rises and sets at a place: the times of one local day's civil dawn, sunrise,
// sunset and civil dusk, from the sun's position as NOAA's solar calculator works it out.
#pragma once

#include <cstdint>

namespace frostlume {

// A place on the Earth in degrees: latitude north positive, longitude east positive.
struct GeoPoint {
  double latitude = 0.0;
  double longitude = 0.0;
  friend bool operator==(const GeoPoint&, const GeoPoint&) = default;
};

// Moments are minutes since 1970-01-01 00:00 UTC.
using UtcMinutes = double;
inline constexpr double kMinutesPerDay = 1440.0;

// The sun's centre at this altitude is sunrise and sunset: its upper edge on a flat horizon,
// with the air's refraction.
inline constexpr double kSunriseAltitude = -0.833;
// Civil twilight ends in the evening and begins in the morning with the sun 6 degrees down.
inline constexpr double kCivilTwilightAltitude = -6.0;

// How the sun meets one altitude over a day.
struct SunCrossing {
  enum class Kind {
    kCrosses,      // it passes the altitude going up (`up`) and going down (`down`)
    kAlwaysAbove,  // it stays above it all day
    kAlwaysBelow,  // it stays below it all day
  };
  Kind kind = Kind::kCrosses;
  UtcMinutes up = 0.0;
  UtcMinutes down = 0.0;
};

// One local day's course of the sun.
struct SunDay {
  UtcMinutes noon = 0.0;  // the sun at its highest: the solar noon that falls on the local date
  SunCrossing sunrise;    // at kSunriseAltitude: sunrise and sunset
  SunCrossing civil;      // at kCivilTwilightAltitude: civil dawn and civil dusk
};

// The sun's day at `place` for the local date year-month-day of a zone utc_offset_minutes ahead
// of UTC: the solar noon nearest that date's local noon, and the crossings around it.
SunDay SunDayAt(const GeoPoint& place, int year, int month, int day, int utc_offset_minutes);

// The day where no place is known: civil dawn 07:30, sunrise 08:00, sunset 16:00 and civil dusk
// 16:30 on the local clock, noon at 12:00.
SunDay DefaultSunDay(int year, int month, int day, int utc_offset_minutes);

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar.
std::int64_t DaysFromCivil(int year, int month, int day);

}  // namespace frostlume
