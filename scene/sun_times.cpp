#include "scene/sun_times.h"

#include <cmath>
#include <numbers>

namespace frostlume {
namespace {

// The formulas are those of the NOAA Global Monitoring Laboratory's solar calculator
// (gml.noaa.gov/grad/solcalc, "General Solar Position Calculations" and its spreadsheets), which
// follow Jean Meeus, "Astronomical Algorithms" (Willmann-Bell, 1991): the sun's apparent
// longitude and declination, the equation of time, and the hour angle at which its centre has a
// given altitude. Their error is about a minute at mid latitudes, more near the poles, where the
// sun meets the horizon at a grazing angle.

constexpr double kDegree = std::numbers::pi / 180.0;
constexpr double kUnixEpochJulianDay = 2440587.5;

// The sun's declination (degrees) and the equation of time (minutes) at a Julian day.
struct SunPosition {
  double declination;
  double equation_of_time;
};

SunPosition SunPositionAt(double julian_day) {
  const double t = (julian_day - 2451545.0) / 36525.0;  // Julian centuries since J2000.0
  const double mean_longitude =
      std::fmod(280.46646 + t * (36000.76983 + t * 0.0003032), 360.0) * kDegree;
  const double mean_anomaly = (357.52911 + t * (35999.05029 - 0.0001537 * t)) * kDegree;
  const double eccentricity = 0.016708634 - t * (0.000042037 + 0.0000001267 * t);
  const double centre = std::sin(mean_anomaly) * (1.914602 - t * (0.004817 + 0.000014 * t)) +
                        std::sin(2 * mean_anomaly) * (0.019993 - 0.000101 * t) +
                        std::sin(3 * mean_anomaly) * 0.000289;
  const double true_longitude = mean_longitude / kDegree + centre;
  const double omega = (125.04 - 1934.136 * t) * kDegree;
  const double apparent_longitude =
      (true_longitude - 0.00569 - 0.00478 * std::sin(omega)) * kDegree;
  const double mean_obliquity =
      23.0 + (26.0 + (21.448 - t * (46.815 + t * (0.00059 - t * 0.001813))) / 60.0) / 60.0;
  const double obliquity = (mean_obliquity + 0.00256 * std::cos(omega)) * kDegree;
  const double declination = std::asin(std::sin(obliquity) * std::sin(apparent_longitude));
  const double y = std::pow(std::tan(obliquity / 2), 2);
  const double equation_of_time =
      4.0 / kDegree *
      (y * std::sin(2 * mean_longitude) - 2 * eccentricity * std::sin(mean_anomaly) +
       4 * eccentricity * y * std::sin(mean_anomaly) * std::cos(2 * mean_longitude) -
       0.5 * y * y * std::sin(4 * mean_longitude) -
       1.25 * eccentricity * eccentricity * std::sin(2 * mean_anomaly));
  return {declination / kDegree, equation_of_time};
}

double JulianDay(UtcMinutes moment) {
  return kUnixEpochJulianDay + moment / kMinutesPerDay;
}

// The solar noon nearest `guess` at this longitude.
UtcMinutes SolarNoonNear(UtcMinutes guess, double longitude) {
  UtcMinutes noon = guess;
  for (int pass = 0; pass < 2; ++pass) {
    const double day_start = std::floor(noon / kMinutesPerDay) * kMinutesPerDay;
    const double eot = SunPositionAt(JulianDay(noon)).equation_of_time;
    noon = day_start + 720.0 - 4.0 * longitude - eot;
    // The noon of the UTC day found may lie a day off the guess at longitudes far from the
    // zone's meridian; take the one nearest.
    noon += std::round((guess - noon) / kMinutesPerDay) * kMinutesPerDay;
  }
  return noon;
}

// The hour angle (degrees, 0..180) at which the sun's centre has `altitude`, or the kind of day
// where it never does.
SunCrossing::Kind HourAngle(double latitude, double declination, double altitude, double& angle) {
  const double cosine = (std::sin(altitude * kDegree) -
                         std::sin(latitude * kDegree) * std::sin(declination * kDegree)) /
                        (std::cos(latitude * kDegree) * std::cos(declination * kDegree));
  if (cosine > 1.0)
    return SunCrossing::Kind::kAlwaysBelow;
  if (cosine < -1.0)
    return SunCrossing::Kind::kAlwaysAbove;
  angle = std::acos(cosine) / kDegree;
  return SunCrossing::Kind::kCrosses;
}

// One crossing of `altitude` on the morning (side -1) or the afternoon (side +1) of `noon`:
// worked out at noon's position, then again at the crossing's own, as the sun moves meanwhile.
SunCrossing::Kind Crossing(const GeoPoint& place, UtcMinutes noon, double altitude, int side,
                           UtcMinutes& moment) {
  moment = noon;
  SunCrossing::Kind kind = SunCrossing::Kind::kCrosses;
  for (int pass = 0; pass < 3; ++pass) {
    const SunPosition sun = SunPositionAt(JulianDay(moment));
    double angle = 0.0;
    kind = HourAngle(place.latitude, sun.declination, altitude, angle);
    if (kind != SunCrossing::Kind::kCrosses)
      return pass == 0 ? kind : SunCrossing::Kind::kCrosses;
    // The moment the sun stands at that hour angle, by this moment's equation of time.
    const double day_start = std::floor(noon / kMinutesPerDay) * kMinutesPerDay;
    UtcMinutes local_noon = day_start + 720.0 - 4.0 * place.longitude - sun.equation_of_time;
    local_noon += std::round((noon - local_noon) / kMinutesPerDay) * kMinutesPerDay;
    moment = local_noon + side * 4.0 * angle;
  }
  return kind;
}

SunCrossing CrossingsAt(const GeoPoint& place, UtcMinutes noon, double altitude) {
  SunCrossing crossing;
  UtcMinutes up = 0.0;
  UtcMinutes down = 0.0;
  const SunCrossing::Kind morning = Crossing(place, noon, altitude, -1, up);
  const SunCrossing::Kind evening = Crossing(place, noon, altitude, +1, down);
  // Both sides are taken at noon's declination first, so they agree on the kind.
  crossing.kind = morning == SunCrossing::Kind::kCrosses ? evening : morning;
  if (crossing.kind == SunCrossing::Kind::kCrosses) {
    crossing.up = up;
    crossing.down = down;
  }
  return crossing;
}

}  // namespace

std::int64_t DaysFromCivil(int year, int month, int day) {
  // Howard Hinnant's days_from_civil: March-based years make February the year's last month.
  const std::int64_t y = static_cast<std::int64_t>(year) - (month <= 2 ? 1 : 0);
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t year_of_era = y - era * 400;
  const std::int64_t day_of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const std::int64_t day_of_era =
      year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  return era * 146097 + day_of_era - 719468;
}

SunDay SunDayAt(const GeoPoint& place, int year, int month, int day, int utc_offset_minutes) {
  const UtcMinutes local_midnight =
      static_cast<double>(DaysFromCivil(year, month, day)) * kMinutesPerDay - utc_offset_minutes;
  SunDay sun;
  sun.noon = SolarNoonNear(local_midnight + 720.0, place.longitude);
  sun.sunrise = CrossingsAt(place, sun.noon, kSunriseAltitude);
  sun.civil = CrossingsAt(place, sun.noon, kCivilTwilightAltitude);
  return sun;
}

SunDay DefaultSunDay(int year, int month, int day, int utc_offset_minutes) {
  const UtcMinutes local_midnight =
      static_cast<double>(DaysFromCivil(year, month, day)) * kMinutesPerDay - utc_offset_minutes;
  SunDay sun;
  sun.noon = local_midnight + 12 * 60;
  sun.sunrise = {SunCrossing::Kind::kCrosses, local_midnight + 8 * 60, local_midnight + 16 * 60};
  sun.civil = {SunCrossing::Kind::kCrosses, local_midnight + 7 * 60 + 30,
               local_midnight + 16 * 60 + 30};
  return sun;
}

}  // namespace frostlume
