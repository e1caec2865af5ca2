#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/board/PlayerSimulator.h"
#include "game/data/GameAllData.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace vantrel {
namespace {

std::map<int, ZuanShiGouMai> Weapons(int levels) {
    std::map<int, ZuanShiGouMai> out;
    for (int lv = 1; lv <= levels; ++lv) {
        ZuanShiGouMai w;
        w.ZuanShiLv = lv;
        w.JinBiGouMai = 100 << lv;
        w.BeiShu = 2.0;
        w.MiaoChan = 1;
        out[lv] = w;
    }
    return out;
}

// Best level 2 is on the firing line; JinBi 5 offers levels 4, 3 and 2 on the HUD. The
// player buys the most expensive one the gold covers, one action at a time, and the price of
// what was bought doubles.
TEST(PlayerSimulator, BuysTheHudsOfferAndRaisesItsPrice) {
    engine::World world;  // holds the board layout the simulator plays
    struct Case {
        float gold;
        int bought;  // 0: nothing affordable in the window
    };
    const Case cases[] = {{1600, 4}, {1599, 3}, {400, 2}, {399, 0}};
    for (const Case& c : cases) {
        const auto weapons = Weapons(6);
        ZuanShiQiang row;
        row.JinBi = 5;
        row.DiaoluoZuiDi = row.DiaoluoZuiGao = 1;
        std::map<int, ZuanShiQiang> progress;
        for (int best = 1; best <= 6; ++best) progress[best] = row;
        PlayerSimulator sim(weapons, progress, 1);
        sim.diamondsPerHour = 0;
        sim.Start();
        sim.SetGold(GoldCount(c.gold, 0));
        engine::log::Capture capture;
        ASSERT_TRUE(sim.Step());
        if (c.bought == 0) {
            EXPECT_EQ(sim.Purchases(), 0) << c.gold;
            continue;
        }
        EXPECT_EQ(sim.Purchases(), 1) << c.gold;
        EXPECT_TRUE(capture.HasDev("2级： 购买" + std::to_string(c.bought) + "级枪")) << c.gold;
        const float price = static_cast<float>(100 << c.bought);
        EXPECT_FLOAT_EQ(sim.Gold().number, c.gold - price) << c.gold;
    }
}

// The prediction the game is balanced by: the shipped tables, played by the game's rules.
TEST(PlayerSimulator, ShippedTablesPutWeaponThirtyInTheBalanceWindow) {
    engine::World world;
    GameAllData& data = GameAllData::Instance();
    engine::log::Capture capture;
    PlayerSimulator sim(data.GetZuanShiGouMaiData(), data.GetZuanShiQiangData(), 12345);
    sim.Start();
    ASSERT_EQ(sim.Run(), PlayerSimulator::Outcome::ReachedTarget);
    EXPECT_GE(sim.Seconds(), 20 * 3600.0);
    EXPECT_LE(sim.Seconds(), 60 * 3600.0);
    EXPECT_TRUE(capture.HasDev("开始数据计算"));
    const int t = static_cast<int>(sim.Seconds());
    EXPECT_TRUE(capture.HasDev("最高等级 " + std::to_string(t / 3600) +
                               "h:" + std::to_string(t % 3600 / 60) +
                               "m:" + std::to_string(t % 60) + "s"));
    const auto& levels = sim.Levels();
    ASSERT_EQ(levels.size(), 30u);
    // No step between weapon levels more than three times the one before it.
    for (std::size_t i = 3; i < levels.size(); ++i) {
        const int step = levels[i].seconds - levels[i - 1].seconds;
        const int before = levels[i - 1].seconds - levels[i - 2].seconds;
        EXPECT_LE(step, 3 * std::max(before, 60)) << "weapon " << levels[i].level;
    }
    EXPECT_TRUE(capture.ErrorLines().empty());
}

}  // namespace
}  // namespace vantrel
