#pragma once
// Quiet hours: a span of the local clock, from one minute of the day to another (it may wrap
// past midnight), in which no notification is shown.
#include <cstdint>

namespace vantrel {

// Whether minute-of-day m falls inside [fromMinute, toMinute); an empty span holds nothing.
bool InQuietHours(int minuteOfDay, int fromMinute, int toMinute);

// The delay, in seconds from now, of a notification due `delaySec` from now (both on the local
// clock `nowTicks`, 100 ns since 0001-01-01): unchanged outside the quiet hours, else moved to
// their end.
int64_t OutsideQuietHours(int64_t nowTicks, int64_t delaySec, int fromMinute, int toMinute);

}  // namespace vantrel
