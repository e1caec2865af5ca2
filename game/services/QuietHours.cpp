/*
 * Tests a due moment against the quiet span and, when it falls inside, works out the delay to the
 * span's end in integer ticks.
 */
#include "game/services/QuietHours.h"

#include "game/core/DateTimeTicks.h"

namespace vantrel {
namespace {
constexpr int kMinutesPerDay = 24 * 60;
constexpr int64_t kTicksPerMinute = 60 * kTicksPerSecond;
}  // namespace

bool InQuietHours(int m, int fromMinute, int toMinute) {
    if (fromMinute == toMinute) return false;
    if (fromMinute < toMinute) return m >= fromMinute && m < toMinute;
    // From 1320 (22:00) to 420 (07:00), minutes 1410 and 60 are inside, 420 is not.
    return m >= fromMinute || m < toMinute;  // across midnight
}

int64_t OutsideQuietHours(int64_t nowTicks, int64_t delaySec, int fromMinute, int toMinute) {
    const int64_t due = nowTicks + delaySec * kTicksPerSecond;
    const int64_t minuteOfDay = due / kTicksPerMinute % kMinutesPerDay;
    if (!InQuietHours(static_cast<int>(minuteOfDay), fromMinute, toMinute)) return delaySec;
    // Due at 1410 with the end at 420: (420 - 1410 + 1440) % 1440 = 450 minutes, which is 07:00
    // the next day.
    const int64_t minutesToEnd = (toMinute - minuteOfDay + kMinutesPerDay) % kMinutesPerDay;
    const int64_t end = (due / kTicksPerMinute + minutesToEnd) * kTicksPerMinute;
    // Rounds up, since a rounded-down delay would end inside the quiet hours.
    return (end - nowTicks + kTicksPerSecond - 1) / kTicksPerSecond;
}

}  // namespace vantrel
