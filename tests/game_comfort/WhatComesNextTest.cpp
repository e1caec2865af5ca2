// The waits shown beside prices, and quiet hours for notifications.
#include "game/core/DateTimeTicks.h"
#include "game/services/QuietHours.h"
#include "game/ui/AffordForecast.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vantrel {
namespace {

TEST(AffordForecast, WaitTextReadsInTheLargestTwoUnits) {
    const struct {
        double seconds;
        const char* text;
    } cases[] = {{0.2, "in 1s"},
                 {45.0, "in 45s"},
                 {130.0, "in 2m 10s"},
                 {3600.0, "in 1h 0m"},
                 {3 * 3600 + 300.5, "in 3h 5m"},
                 {2 * 86400 + 4 * 3600, "in 2d 4h"},
                 {1e12, "in 999d+"}};
    for (const auto& c : cases) EXPECT_EQ(WaitText(c.seconds), c.text) << c.seconds;
}

TEST(AffordForecast, SecondsToAffordAcrossUnitsAndWithoutIncome) {
    // 1,000K missing at 500 a second.
    const auto wait =
        SecondsToAfford(GoldCount(1500.0f, 1), GoldCount(500.0f, 1), GoldCount(500.0f, 0));
    ASSERT_TRUE(wait);
    EXPECT_NEAR(*wait, 2000.0, 0.01);
    EXPECT_EQ(SecondsToAfford(GoldCount(100.0f, 0), GoldCount(100.0f, 0), GoldCount(0.0f, 0)), 0.0);
    EXPECT_FALSE(SecondsToAfford(GoldCount(100.0f, 0), GoldCount(10.0f, 0), GoldCount(0.0f, 0)));
    // Amounts past a double's range still give a wait.
    const auto huge =
        SecondsToAfford(GoldCount(2.0f, 120), GoldCount(1.0f, 120), GoldCount(1.0f, 119));
    ASSERT_TRUE(huge);
    EXPECT_NEAR(*huge, 1000.0, 0.01);
}

// Ticks of 2026-12-24 at hh:mm local.
int64_t At(int hh, int mm) {
    const int64_t day = 639336672000000000;  // 2026-12-24 00:00
    return day + (hh * 60 + mm) * 60 * kTicksPerSecond;
}

TEST(QuietHours, ANotificationDueInsideMovesToTheirEnd) {
    const struct {
        int nowH, nowM;
        int64_t delaySec;
        int from, to;
        int64_t expected;
    } cases[] = {
        {21, 0, 1800, 22 * 60, 8 * 60, 1800},                  // 21:30: before them
        {21, 50, 1800, 22 * 60, 8 * 60, (10 * 60 + 10) * 60},  // 22:20 -> 08:00
        {1, 0, 60, 22 * 60, 8 * 60, 7 * 3600},                 // after midnight -> 08:00
        {8, 0, 0, 22 * 60, 8 * 60, 0},                         // the end itself is not quiet
        {12, 0, 600, 13 * 60, 14 * 60, 600},                   // a span within one day
        {12, 55, 600, 13 * 60, 14 * 60, 65 * 60},
        {12, 0, 600, 13 * 60, 13 * 60, 600},  // an empty span holds nothing
    };
    for (const auto& c : cases)
        EXPECT_EQ(OutsideQuietHours(At(c.nowH, c.nowM), c.delaySec, c.from, c.to), c.expected)
            << c.nowH << ":" << c.nowM << " +" << c.delaySec;
}

}  // namespace
}  // namespace vantrel
