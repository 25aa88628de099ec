/*
 * Looks up the current Windows zone's key as an IANA name.
 */
#include "app/win32/zone_name.h"

#include "scene/windows_zones.h"
#include "win32/system_text.h"

namespace frostlume {

std::string LocalZoneName() {
  DYNAMIC_TIME_ZONE_INFORMATION zone{};
  if (GetDynamicTimeZoneInformation(&zone) == TIME_ZONE_ID_INVALID)
    return {};
  // Unlike StandardName, the key name is not localized.
  return std::string(IanaZoneOfWindowsKey(Narrow(zone.TimeZoneKeyName)));
}

}  // namespace frostlume
