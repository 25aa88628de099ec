// Windows names its time zones by keys of its own ("W. Europe Standard Time"); the sky clock's
// places are tzdata's. This is the zone each Windows key stands for first, as the Unicode CLDR's
// windowsZones table maps it for the world (territory 001).
#pragma once

#include <string_view>

namespace frostlume {

// The IANA zone of a Windows time zone key name; empty for a key the table does not know.
std::string_view IanaZoneOfWindowsKey(std::string_view key_name);

}  // namespace frostlume
