/*
 * Pins down GoldCount's arithmetic, comparison, stored text and display, then GameFunc's list
 * splitting and clock. A GoldCount is worth number * 1000^unit, so one amount can be written in
 * several ways, and the case tables concentrate on where units meet, precision ends or the int
 * unit is nearly exhausted. The clock tests make worlds because a fixed time is set on a world and
 * read from the current one.
 */
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/core/GameFunc.h"
#include "game/core/GoldCount.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace vantrel {
namespace {

struct ArithmeticCase {
    const char* name;
    std::function<GoldCount()> compute;
    float number;
    int unit;
};

TEST(GoldCount, ArithmeticKeepsPrecisionAndUnits) {
    const GoldCount k5M(5, 2), k1K(1, 1);
    // Numbers keep six digits: 999999 + 1 has seven and becomes 1000 at unit 1. 5M and 3 lie six
    // digits apart, so the 3 is dropped, while 1M and 10 lie five apart and give 1000.01 at unit
    // 1. A much larger subtrahend gives zero, but 5 - 7 stays -2. In the last case the product
    // exceeds a float, and since infinity divided by 1000 is still infinity, renormalising must
    // not wait for it to shrink.
    const ArithmeticCase cases[] = {
        {"carry into the next unit", [] { return GoldCount(999999, 0) + GoldCount(1, 0); }, 1000,
         1},
        {"amount below precision is dropped", [&] { return k5M + GoldCount(3, 0); }, 5, 2},
        {"same, smaller operand first", [&] { return GoldCount(3, 0) + k5M; }, 5, 2},
        {"mixed units add in the smaller unit",
         [] { return GoldCount(100, 1) + GoldCount(250, 0); }, 100250, 0},
        {"five digits apart still adds", [] { return GoldCount(1, 2) + GoldCount(10, 0); },
         1000.01f, 1},
        {"subtracting more gives zero", [&] { return k1K - k5M; }, 0, 0},
        {"subtract in the smaller unit", [&] { return k5M - k1K; }, 4999, 1},
        {"close amounts may go negative", [] { return GoldCount(5, 0) - GoldCount(7, 0); }, -2, 0},
        {"float product renormalises", [] { return GoldCount(999999, 0) * 1000.0f; }, 999999, 1},
        {"double product renormalises", [] { return GoldCount(500, 1) * 4000.0; }, 2000, 2},
        {"division borrows a unit", [] { return GoldCount(5, 1) / 10.0f; }, 500, 0},
        {"division at unit 0 keeps the fraction", [] { return GoldCount(5, 0) / 10.0f; }, 0.5f, 0},
        {"overflowed mantissa does not hang", [] { return GoldCount(3e38f, 0) * 10.0f; },
         std::numeric_limits<float>::infinity(), 0},
    };
    for (const auto& c : cases) {
        GoldCount g = c.compute();
        // Compares within a few float steps, which 1000.01 needs; two infinities count as equal.
        EXPECT_FLOAT_EQ(g.number, c.number) << c.name;
        EXPECT_EQ(g.unit, c.unit) << c.name;
    }
}

TEST(GoldCount, CompareIsGreaterOrEqualAcrossUnits) {
    struct Case {
        GoldCount a, b;
        bool aAtLeastB;
    };
    // Equal amounts in different units must answer true both ways round, as 1 at unit 1 and 1000
    // at unit 0 do. 1.5 at unit 1 is 1500, just above 1499, so the fraction must not be cut before
    // comparing.
    const Case cases[] = {
        {{1, 2}, {999999, 0}, true},
        {{999999, 0}, {1, 2}, false},
        {{1, 1}, {1000, 0}, true},
        {{1000, 0}, {1, 1}, true},
        {{999, 0}, {1, 1}, false},
        {{1.5f, 1}, {1499, 0}, true},
        {{1499, 0}, {1.5f, 1}, false},
        {{0, 0}, {0, 0}, true},
        // Units from a damaged save: three digits a unit no longer fit an int.
        {{1, 1000000000}, {1, 1}, true},
        {{1, 1}, {1, 1000000000}, false},
        {{1, 2147483647}, {999, 2147483646}, true},
        {{999, 2147483646}, {1, 2147483647}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.a.CompareGoldCount(c.b), c.aAtLeastB)
            << c.a.ToNumberPrefs() << " >= " << c.b.ToNumberPrefs();
    }
}

TEST(GoldCount, ExtremeUnitsStayPutInArithmetic) {
    const GoldCount huge(5, 1000000000);
    const GoldCount sum = huge + GoldCount(1, 1);
    // The result must keep the larger operand's unit, as the units are far too distant to bring to
    // the smaller one.
    EXPECT_EQ(sum.unit, huge.unit);
    EXPECT_FLOAT_EQ(sum.number, 5.0f);
    EXPECT_EQ((huge - GoldCount(1, 1)).unit, huge.unit);
    // At the last unit a mantissa past six digits has nowhere to go; it must not wrap around.
    const GoldCount top = GoldCount(5e6f, 2147483647) * 1.0f;
    EXPECT_EQ(top.unit, 2147483647);
}

TEST(GoldCount, StoredTextRoundTripsAndRejectsMalformedText) {
    // The stored form cuts the fraction instead of rounding: 250.9 is written as 250. The round
    // trips below therefore use whole numbers.
    EXPECT_EQ(GoldCount(250.9f, 3).ToNumberPrefs(), "250@3");
    GoldCount back("250@3");
    EXPECT_EQ(back.number, 250.0f);
    EXPECT_EQ(back.unit, 3);
    for (GoldCount g : {GoldCount(0, 0), GoldCount(999999, 21), GoldCount(-42, 1)}) {
        GoldCount again(g.ToNumberPrefs());
        EXPECT_EQ(again.number, g.number);
        EXPECT_EQ(again.unit, g.unit);
    }
    for (const char* bad : {"", "12", "@", "12@", "a@1", "1@b", "1.5@2", "1@2x", "99999999999@1"}) {
        // Both ways of parsing must refuse the same texts: FromNumberPrefs gives an empty result,
        // the constructor throws. The list covers missing parts, letters, a fraction, trailing
        // text and a number too large for an int.
        EXPECT_FALSE(GoldCount::FromNumberPrefs(bad)) << bad;
        EXPECT_THROW(GoldCount{std::string_view(bad)}, std::invalid_argument) << bad;
    }
}

TEST(GoldCount, DisplayFormWithCommaAndUnitLetter) {
    struct Case {
        GoldCount g;
        const char* text;
    };
    // Fractions are cut, so 123456.7 shows as 123,456. From unit 9 on, letter pairs count up: unit
    // 22 is 13 past aa, which is an, and unit 35 is 26 past it, which is ba. The pairs end with zz
    // at 9 + 675 = 684; unit 685 falls back to the exponent 3 * 685 = 2055.
    const Case cases[] = {
        {{123456.7f, 1}, "123,456K"},
        {{999, 0}, "999"},
        // A mantissa below 1 reads in the unit below, never as zero.
        {{0.5f, 1}, "500"},
        {{0.7f, 1}, "700"},
        {{0.75f, 2}, "750K"},
        {{0.0005f, 2}, "500"},
        {{-0.25f, 1}, "-250"},
        {{0.5f, 0}, "0"},
        {{0, 3}, "0G"},
        {{1234, 0}, "1,234"},
        {{12, 8}, "12Y"},
        {{7, 9}, "7aa"},
        {{1, 22}, "1an"},
        {{1, 23}, "1ao"},
        {{5, 35}, "5ba"},
        {{1, 684}, "1zz"},
        {{1, 685}, "1e2055"},
        {{3, -1}, "3e-3"},
        {{-123, 0}, "-123"},
        {{-1234, 0}, "-1,234"},
    };
    // Starts with old text and is reused for all cases, so a version that appends instead of
    // replacing would fail.
    std::string builder = "left over from the last frame";
    for (const auto& c : cases) {
        EXPECT_EQ(c.g.ToShowString(builder), c.text);
        EXPECT_EQ(c.g.ToShowString(), c.text);
    }
}

TEST(GameFunc, SplitsSeparatedLists) {
    using List = std::vector<std::string>;
    // Empty parts between separators are kept, yet an empty input gives an empty list, not a list
    // with one empty string. A longer separator is matched as a whole.
    EXPECT_EQ(GameFunc::getStrListWithChar("1q2q3", "q"), (List{"1", "2", "3"}));
    EXPECT_EQ(GameFunc::getStrListWithChar("1qq2", "q"), (List{"1", "", "2"}));
    EXPECT_EQ(GameFunc::getStrListWithChar("1ab2", "ab"), (List{"1", "2"}));
    EXPECT_EQ(GameFunc::getStrListWithChar("", "q"), List{});

    engine::log::Capture capture;
    // An entry that does not parse is reported and left out, so the result is shorter than the
    // input and later entries move up.
    EXPECT_EQ(GameFunc::getIntListWithChar("4,x,-7", ","), (std::vector<int>{4, -7}));
    EXPECT_TRUE(capture.HasError("x can't covert to int"));
    EXPECT_EQ(GameFunc::getFlatListWithChar("0.5|y", "|"), std::vector<float>{0.5f});
    EXPECT_TRUE(capture.HasError("y can't covert to float"));
}

TEST(GameFunc, ElapsedTimeIsNeverNegative) {
    engine::World world;
    GameFunc::SetFixedNowTicks(world, 1'000'000);
    EXPECT_EQ(GameFunc::CoutTimeNumber(400'000).count(), 600'000);
    // A start time in the future gives the size of the gap, 600,000, not zero.
    EXPECT_EQ(GameFunc::CoutTimeNumber(1'600'000).count(), 600'000);
}

// The real clock reads local date-time ticks, well past the year 2000.
constexpr std::int64_t kYear2000 = 630'822'816'000'000'000;

TEST(GameFunc, EachWorldKeepsItsOwnClockAndTakesItAlong) {
    EXPECT_GT(GameFunc::NowTicks(), kYear2000);  // no world: the real clock
    {
        engine::World game;
        GameFunc::SetFixedNowTicks(game, 1'000);
        {
            engine::World sim;  // the newest, so current outside the game's frames
            // The game's fixed 1,000 must not leak into the newer world, which has set no time and
            // so reads the real clock.
            EXPECT_GT(GameFunc::NowTicks(), kYear2000);
            GameFunc::SetFixedNowTicks(sim, 2'000);
            EXPECT_EQ(GameFunc::NowTicks(), 2'000);
            // Build makes the game's world current while its callback runs, although sim is newer.
            game.Build([] { EXPECT_EQ(GameFunc::NowTicks(), 1'000); });
        }
        EXPECT_EQ(GameFunc::NowTicks(), 1'000);
        // Clearing the fixed time returns this world to the real clock. It is fixed again below so
        // that the last check proves the setting ends with its world.
        GameFunc::SetFixedNowTicks(game, std::nullopt);
        EXPECT_GT(GameFunc::NowTicks(), kYear2000);
        GameFunc::SetFixedNowTicks(game, 3'000);
    }
    EXPECT_GT(GameFunc::NowTicks(), kYear2000);
}

}  // namespace
}  // namespace vantrel
