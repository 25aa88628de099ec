// The name of the user's time zone on Windows, for the sky clock's place: the zone's key name
// ("W. Europe Standard Time") as the IANA zone it stands for ("Europe/Berlin").
#pragma once

#include <string>

namespace frostlume {

// Empty when Windows gives no key name or the table does not know it.
std::string LocalZoneName();

}  // namespace frostlume
