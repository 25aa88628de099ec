#include "countdown/local_clock.h"

#include <chrono>
#include <ctime>

namespace frostlume {

LocalDateTime LocalClockNow() {
  static std::time_t zone_checked_minute = -1;
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  if (seconds / 60 != zone_checked_minute) {
    tzset();
    zone_checked_minute = seconds / 60;
  }
  std::tm local{};
  localtime_r(&seconds, &local);  // unlike localtime, it takes the zone tzset last found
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
