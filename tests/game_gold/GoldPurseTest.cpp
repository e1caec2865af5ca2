#include "game/core/GoldPurse.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vantrel {
namespace {

double Value(const GoldCount& g) {
    return g.number * std::pow(1000.0, g.unit);
}

// Many small gains (or costs) against a large total: the total ends where exact arithmetic
// puts it, although each step alone is below what GoldCount addition keeps.
TEST(GoldPurse, SmallAmountsReachTheTotal) {
    struct Case {
        const char* name;
        GoldCount total, step;
        int times;
        bool cost;
    };
    const Case cases[] = {
        {"level-1 soldier next to 1,000K", {1000, 1}, {1, 0}, 200000, false},
        {"gain six digits smaller", {5, 2}, {3, 0}, 100000, false},
        {"soldier far below a Z-sized purse", {1620, 7}, {115, 4}, 3000, false},
        {"output with a fractional mantissa", {123456, 2}, {0.25f, 1}, 50000, false},
        {"cheap purchases against a big purse", {5, 2}, {3, 0}, 500000, true},
        {"ordinary amounts behave as before", {100, 1}, {250, 0}, 400, false},
    };
    for (const Case& c : cases) {
        GoldPurse purse;
        GoldCount total = c.total;
        for (int i = 0; i < c.times; ++i)
            total = c.cost ? purse.Sub(total, c.step) : purse.Add(total, c.step);
        const double expected = Value(c.total) + (c.cost ? -1.0 : 1.0) * c.times * Value(c.step);
        EXPECT_NEAR(Value(total), expected, std::fabs(expected) * 2e-7) << c.name;
        EXPECT_LE(GoldCount::DigitCount(total.number), 6) << c.name;
        // What is still carried is less than the total can show.
        const double carried = purse.carried() * std::pow(1000.0, purse.carriedUnit());
        EXPECT_LT(std::fabs(carried), std::fabs(expected) * 1e-6) << c.name;
    }
}

TEST(GoldPurse, NeverBelowZeroAndSurvivesExtremeUnits) {
    GoldPurse purse;
    EXPECT_EQ(Value(purse.Sub(GoldCount(5, 0), GoldCount(7, 0))), 0.0);
    // Units far apart: the tiny gain cannot register and must not turn the total into NaN.
    GoldCount huge(5, 200);
    for (int i = 0; i < 10; ++i) huge = purse.Add(huge, GoldCount(1, 0));
    EXPECT_FLOAT_EQ(huge.number, 5.0f);
    EXPECT_EQ(huge.unit, 200);
    GoldPurse fresh;
    GoldCount fromZero = fresh.Add(GoldCount(0, 0), GoldCount(999999, 3));
    EXPECT_FLOAT_EQ(fromZero.number, 999999.0f);
    EXPECT_EQ(fromZero.unit, 3);
}

}  // namespace
}  // namespace vantrel
