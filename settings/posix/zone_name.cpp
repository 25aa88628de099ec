#include "settings/posix/zone_name.h"

#include <cstdlib>
#include <system_error>

#include "scene/zone_places.h"
#include "settings/posix/whole_file.h"

namespace frostlume {
namespace fs = std::filesystem;

namespace {

// /etc/timezone holds one line; anything much longer is no zone name.
constexpr std::size_t kZoneFileLimit = 256;

}  // namespace

std::string ZoneNameOf(const std::optional<std::string>& tz, const fs::path& root) {
  if (tz)
    return ZoneNameFrom(*tz);
  const fs::path etc = root / "etc";
  std::error_code error;
  const fs::path target = fs::read_symlink(etc / "localtime", error);
  if (!error) {
    if (std::string zone = ZoneNameFrom(target.string()); !zone.empty())
      return zone;
  }
  // A copied zone file (not a link) says nothing of its name; Debian writes it beside.
  const FileRead read = ReadSmallFile(etc / "timezone", kZoneFileLimit);
  if (read.status != FileRead::Status::kRead)
    return {};
  std::string line = read.text.substr(0, read.text.find('\n'));
  while (!line.empty() && (line.back() == ' ' || line.back() == '\r' || line.back() == '\t'))
    line.pop_back();
  return ZoneNameFrom(line);
}

std::string LocalZoneName() {
  const char* tz = std::getenv("TZ");
  return ZoneNameOf(tz != nullptr ? std::optional<std::string>(tz) : std::nullopt);
}

}  // namespace frostlume
