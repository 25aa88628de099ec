// The user's place as the time zone tells it: the principal place of each zone, from tzdata's
// zone.tab, compiled in at build time. A zone's place may lie far from the user (a zone that
// spans a country); a Latitude and Longitude in the settings then say better.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "scene/sun_times.h"

namespace frostlume {

// One zone (or a name linked to one) and its place in arc-seconds, north and east positive.
struct ZonePlaceEntry {
  const char* zone;
  std::int32_t latitude_seconds;
  std::int32_t longitude_seconds;
};

// The generated table, in zone.tab's order, then the links.
std::span<const ZonePlaceEntry> ZonePlaces();

// The place of an IANA zone name ("Europe/Berlin"); none for a name the table does not know
// ("Etc/UTC", "CET").
std::optional<GeoPoint> ZonePlace(std::string_view zone);

// The zone name in a TZ value or a link to a zone file: ":Europe/Berlin", "Europe/Berlin",
// "/usr/share/zoneinfo/Europe/Berlin", "../usr/share/zoneinfo/posix/Europe/Berlin". Empty for a
// POSIX rule with its dates ("CET-1CEST,M3.5.0,M10.5.0/3") or anything else that cannot be a
// zone's name; a name the zone table does not know has no place all the same.
std::string ZoneNameFrom(std::string_view text);

// Where the sky clock's place comes from.
enum class PlaceSource {
  kSettings,  // Latitude and Longitude in the settings
  kZone,      // the time zone's place
  kNone,      // neither: the fixed default day
};

struct ChosenPlace {
  std::optional<GeoPoint> point;
  PlaceSource source = PlaceSource::kNone;
};

// The settings' place when they hold one, else the zone's, else none.
ChosenPlace ChoosePlace(const std::optional<GeoPoint>& from_settings, std::string_view zone);

}  // namespace frostlume
