#include "countdown/local_clock.h"

#include <chrono>
#include <ctime>

namespace frostlume {
namespace {

// The C library's zone lookup and its re-entrant local time, which the Windows runtime spells
// its own way (and with the arguments swapped). Unlike localtime, both take the zone the last
// lookup found.
#ifdef _WIN32
void ZoneSet() {
  _tzset();
}
void ToLocalTime(std::time_t seconds, std::tm& local) {
  localtime_s(&local, &seconds);
}
#else
void ZoneSet() {
  tzset();
}
void ToLocalTime(std::time_t seconds, std::tm& local) {
  localtime_r(&seconds, &local);
}
#endif

}  // namespace

LocalDateTime LocalClockNow() {
  static std::time_t zone_checked_minute = -1;
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  if (seconds / 60 != zone_checked_minute) {
    ZoneSet();
    zone_checked_minute = seconds / 60;
  }
  std::tm local{};
  ToLocalTime(seconds, local);
  const auto milliseconds =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  return {local.tm_year + 1900,
          local.tm_mon + 1,
          local.tm_mday,
          local.tm_hour,
          local.tm_min,
          local.tm_sec,
          static_cast<int>(milliseconds < 0 ? milliseconds + 1000 : milliseconds)};
}

}  // namespace frostlume
