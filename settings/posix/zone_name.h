// The name of the user's time zone on a POSIX system, for the sky clock's place.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace frostlume {

// The zone TZ names when it is set (":Europe/Berlin", "Europe/Berlin", a path into a zoneinfo
// folder); a TZ that is set but names no zone (a POSIX rule, "" for UTC) is the zone the C
// library follows, so the answer is then empty. Without TZ: the zone /etc/localtime links to,
// else the name in /etc/timezone (Debian's). Empty when none names a zone.
// `tz` is TZ's value, none when unset; `root` is where /etc lies (the tests' own folder).
std::string ZoneNameOf(const std::optional<std::string>& tz,
                       const std::filesystem::path& root = "/");

// ZoneNameOf with this process's TZ and the system's /etc.
std::string LocalZoneName();

}  // namespace frostlume
