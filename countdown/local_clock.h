// The local wall clock, read on every tick.
#pragma once

#include "countdown/countdown.h"

namespace frostlume {

// The current local date and time, to the millisecond. The time zone is looked up again once a
// minute, not on every call: asking the C library for it on every tick reads the zone file each
// time, and a zone or daylight-saving change is seen within a minute all the same.
LocalDateTime LocalClockNow();

// How many minutes the local clock is ahead of UTC at the local moment `local`, as the C
// library's zone has it (TZ, else the system's zone); for a moment that a daylight-saving change
// repeats, one of its two offsets. Worked out again only when the minute asked about changes.
int UtcOffsetMinutesAt(const LocalDateTime& local);

}  // namespace frostlume
