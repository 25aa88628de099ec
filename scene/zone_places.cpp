#include "scene/zone_places.h"

namespace frostlume {

std::optional<GeoPoint> ZonePlace(std::string_view zone) {
  if (zone.empty())
    return std::nullopt;
  for (const ZonePlaceEntry& entry : ZonePlaces()) {
    if (zone == entry.zone)
      return GeoPoint{entry.latitude_seconds / 3600.0, entry.longitude_seconds / 3600.0};
  }
  return std::nullopt;
}

std::string ZoneNameFrom(std::string_view text) {
  if (!text.empty() && text.front() == ':')
    text.remove_prefix(1);
  // A path: what follows the zone folder, without the folders of its variants.
  constexpr std::string_view kFolder = "zoneinfo/";
  if (const std::size_t at = text.rfind(kFolder); at != std::string_view::npos) {
    text.remove_prefix(at + kFolder.size());
    for (const std::string_view variant : {"posix/", "right/"}) {
      if (text.substr(0, variant.size()) == variant)
        text.remove_prefix(variant.size());
    }
  } else if (!text.empty() && text.front() == '/') {
    return {};
  }
  // A zone name is letters, digits and "/_-+" with no "..", and starts with a letter; a POSIX
  // rule has digits or a sign after its first letters and no slash (or a comma).
  if (text.empty() || !((text.front() >= 'A' && text.front() <= 'Z') ||
                        (text.front() >= 'a' && text.front() <= 'z')))
    return {};
  for (char c : text) {
    const bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                         (c >= '0' && c <= '9') || c == '/' || c == '_' || c == '-' || c == '+';
    if (!allowed)
      return {};
  }
  if (text.find("..") != std::string_view::npos)
    return {};
  return std::string(text);
}

ChosenPlace ChoosePlace(const std::optional<GeoPoint>& from_settings, std::string_view zone) {
  if (from_settings)
    return {from_settings, PlaceSource::kSettings};
  if (const std::optional<GeoPoint> place = ZonePlace(zone))
    return {place, PlaceSource::kZone};
  return {};
}

}  // namespace frostlume
