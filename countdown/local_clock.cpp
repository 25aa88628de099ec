#include "countdown/local_clock.h"

#include <chrono>
#include <cstdlib>
#include <ctime>

namespace frostlume {
namespace {

// The C library's zone lookup and its re-entrant local time, which the Windows runtime spells
// its own way (and with the arguments swapped). Unlike localtime, both take the zone the last
// lookup found.
#ifdef _WIN32
// The Windows runtime takes a TZ variable, where one is set, for the zone, in a form of its own:
// a zone's name such as Wine passes on from Linux reads as UTC. Windows' own clock ignores it,
// and so does the sky clock's place, which is the system zone's: without TZ the runtime takes
// the system's zone too.
void ZoneSet() {
  _putenv("TZ=");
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

int UtcOffsetMinutesAt(const LocalDateTime& local) {
  // mktime reads the zone once by itself; it is to be the clock's zone from the first.
  static const bool zone_set = (ZoneSet(), true);
  static_cast<void>(zone_set);
  static DateValue asked_minute = -1;
  static int offset = 0;
  const DateValue minute = ToDateValue(local) / 60000;
  if (minute == asked_minute)
    return offset;
  std::tm fields{};
  fields.tm_year = local.year - 1900;
  fields.tm_mon = local.month - 1;
  fields.tm_mday = local.day;
  fields.tm_hour = local.hour;
  fields.tm_min = local.minute;
  fields.tm_sec = local.second;
  fields.tm_isdst = -1;  // the zone says whether daylight saving is in force
  const std::time_t seconds = std::mktime(&fields);
  if (seconds == static_cast<std::time_t>(-1))
    return 0;
  // The moment mktime found, read back as local fields: their distance from the same fields
  // counted as UTC is the offset (a moment that daylight saving skips comes back moved).
  std::tm back{};
  ToLocalTime(seconds, back);
  const LocalDateTime shown{back.tm_year + 1900,
                            back.tm_mon + 1,
                            back.tm_mday,
                            back.tm_hour,
                            back.tm_min,
                            back.tm_sec,
                            0};
  asked_minute = minute;
  offset = static_cast<int>((ToDateValue(shown) / 1000 - static_cast<DateValue>(seconds)) / 60);
  return offset;
}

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
