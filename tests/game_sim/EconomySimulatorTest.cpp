/*
 * Runs the economy simulator on small hand-made tables, where each price and income can be checked
 * by arithmetic, and on the shipped tables, where the whole run must reach level 30. A test builds
 * weapon and progress rows, calls Start, may then overwrite the public state, and drives a single
 * purchase, one simulated second or a full Run. Results are read from that state and from captured
 * log lines. The last test checks when the TastData component runs its simulator.
 */
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/board/EconomySimulator.h"
#include "game/board/TastData.h"
#include "game/data/GameAllData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

namespace vantrel {
namespace {

// BeiShu is the factor a level's price is multiplied by after each purchase, and MiaoChan the gold
// one such weapon earns per second.
ZuanShiGouMai Weapon(int level, int price, int priceUnit, double beiShu, int output) {
    ZuanShiGouMai w;
    w.ZuanShiLv = level;
    w.JinBiGouMai = price;
    w.GouMaiDanWei = priceUnit;
    w.BeiShu = beiShu;
    w.MiaoChan = output;
    return w;
}

// Both ends of the drop range get the same value, which fixes the level that drops. JinBi is the
// highest level sold for gold at this best level.
ZuanShiQiang Progress(int best, int jinBi, int drop) {
    ZuanShiQiang p;
    p.XulieID = best;
    p.JinBi = jinBi;
    p.DiaoluoZuiDi = drop;
    p.DiaoluoZuiGao = drop;
    return p;
}

int Count(const EconomySimulator& sim, int level) {
    return static_cast<int>(std::count(sim.boxWeaponLv.begin(), sim.boxWeaponLv.end(), level));
}

// Best level 3 sells up to level 2 for gold; level 1 costs 10 and doubles per purchase, so two
// of them cost 10 + 20 = 30 and the simulator takes whichever route to level 2 is cheaper.
TEST(EconomySimulator, BuysTheCheaperRouteToTheGoldLevel) {
    struct Case {
        int level2Price;
        int expectBought;
        float goldLeft;
    };
    // At 31 two level 1 weapons are cheaper (30), and at 30 the tie also goes to level 1. At 29
    // level 2 is bought directly. The balances follow from 1000 starting gold: 1000 - 10 = 990 and
    // 1000 - 29 = 971.
    const Case cases[] = {{31, 1, 990}, {30, 1, 990}, {29, 2, 971}};
    for (const auto& c : cases) {
        std::map<int, ZuanShiGouMai> weapons = {{1, Weapon(1, 10, 0, 2.0, 1)},
                                                {2, Weapon(2, c.level2Price, 0, 1.5, 2)},
                                                {3, Weapon(3, 1000, 0, 1.5, 4)}};
        std::map<int, ZuanShiQiang> progress = {{3, Progress(3, 2, 1)}};
        EconomySimulator sim(weapons, progress, 1);
        sim.Start();
        // Set after Start so that it replaces the starting weapon; with no level 1 or 2 present, a
        // count of one below can only be the purchase.
        sim.boxWeaponLv = {3};
        sim.lvCurMax = 3;
        ASSERT_TRUE(sim.Buy()) << c.level2Price;
        EXPECT_EQ(Count(sim, c.expectBought), 1) << c.level2Price;
        EXPECT_FLOAT_EQ(sim.curGold.number, c.goldLeft) << c.level2Price;
        // Only the bought level's price grows.
        const float grown = c.expectBought == 1 ? 20.0f : c.level2Price * 1.5f;
        EXPECT_FLOAT_EQ(sim.weaponJG[c.expectBought].number, grown);
        // 3 - expectBought picks the other of levels 1 and 2, whose price must be unchanged.
        EXPECT_FLOAT_EQ(sim.weaponJG[3 - c.expectBought].number,
                        c.expectBought == 1 ? static_cast<float>(c.level2Price) : 10.0f);
    }
}

TEST(EconomySimulator, SecondWithDropPurchaseAndMergeLogsInOrder) {
    std::map<int, ZuanShiGouMai> weapons = {{1, Weapon(1, 100, 0, 1.1, 1)},
                                            {2, Weapon(2, 100, 1, 1.1, 5)}};
    std::map<int, ZuanShiQiang> progress = {{1, Progress(1, 1, 1)}, {2, Progress(2, 1, 1)}};
    EconomySimulator sim(weapons, progress, 1);
    sim.Start();
    sim.curGold = GoldCount(150, 0);
    // Both counters stand one short of 30, so the single call below reaches second 30, when the
    // drop is due.
    sim.timeNumber = 29;
    sim.timeNumberGM = 29;
    engine::log::Capture capture;
    ASSERT_TRUE(sim.SimulateSecond());
    const auto& lines = capture.DevLines();
    // Finds the first log line containing the text, or end() if there is none, so comparing two
    // results compares their order in the log.
    auto at = [&](const std::string& text) {
        return std::find_if(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.find(text) != std::string::npos;
        });
    };
    ASSERT_NE(at("1级z：自动掉落1级"), lines.end());
    ASSERT_NE(at("购买1级枪"), lines.end());
    // The asserts above matter here: a missing purchase line would give end() and still pass this
    // comparison.
    EXPECT_LT(at("自动掉落"), at("购买"));
    EXPECT_NE(at("合成2级 花费时间  0m:30s"), lines.end());
    // Start weapon + drop merged into level 2, then the bought level 1; income of both.
    EXPECT_EQ(sim.lvCurMax, 2);
    EXPECT_EQ(Count(sim, 2), 1);
    EXPECT_EQ(Count(sim, 1), 1);
    // Income is counted after the merge: level 2 earns 5 and level 1 earns 1, giving 56. Three
    // unmerged level 1 weapons would have earned 3.
    EXPECT_FLOAT_EQ(sim.curGold.number, 150 - 100 + 5 + 1);
}

TEST(EconomySimulator, ShippedTablesRunToLevelThirty) {
    engine::World world;
    GameAllData& data = GameAllData::Instance();
    engine::log::Capture capture;
    EconomySimulator sim(data.GetZuanShiGouMaiData(), data.GetZuanShiQiangData(), 12345);
    sim.Start();
    ASSERT_EQ(sim.Run(), EconomySimulator::Outcome::ReachedTarget);
    EXPECT_EQ(sim.lvCurMax, 30);
    // The total is split into hours, minutes and seconds without padding, so 3725 s reads
    // 1h:2m:5s.
    const std::string total = "最高等级 " + std::to_string(sim.timeNumber / 3600) +
                              "h:" + std::to_string(sim.timeNumber % 3600 / 60) +
                              "m:" + std::to_string(sim.timeNumber % 60) + "s";
    EXPECT_TRUE(capture.HasDev(total)) << total;
    EXPECT_TRUE(capture.HasDev("开始数据计算"));

    const auto& levels = sim.Levels();
    ASSERT_EQ(levels.size(), 30u);
    // Equal times are allowed, since two levels may be reached within the same second.
    for (std::size_t i = 1; i < levels.size(); ++i)
        EXPECT_GE(levels[i].seconds, levels[i - 1].seconds) << "level " << levels[i].level;
    EXPECT_TRUE(capture.ErrorLines().empty());
}

// Both prices are in the higher unit 1, out of reach of what the run earns in 600 s, and with a
// drop value of 0 the best level stays at 1.
TEST(EconomySimulator, StopsAtTheTimeCapWhenNoRouteReachesTheTarget) {
    std::map<int, ZuanShiGouMai> weapons = {{1, Weapon(1, 5, 1, 1.1, 1)},
                                            {2, Weapon(2, 10, 1, 1.1, 2)}};
    std::map<int, ZuanShiQiang> progress = {{1, Progress(1, 1, 0)}};
    EconomySimulator sim(weapons, progress, 1);
    sim.maxSeconds = 600;
    sim.Start();
    engine::log::Capture capture;
    EXPECT_EQ(sim.Run(), EconomySimulator::Outcome::TimeCapReached);
    EXPECT_EQ(sim.timeNumber, 600);
    // The cap is logged in whole hours, so 600 / 3600 shows as 0.
    EXPECT_TRUE(capture.HasDev("time cap of 0 h reached at weapon level 1"));
}

TEST(EconomySimulator, MissingProgressRowEndsTheRunWithAnError) {
    std::map<int, ZuanShiGouMai> weapons = {{1, Weapon(1, 10, 0, 1.1, 1)},
                                            {2, Weapon(2, 100, 0, 1.1, 2)}};
    // Only level 1 has a row. The run gets to level 2 and then fails on looking up that level's
    // row, which is why lvCurMax is already 2.
    std::map<int, ZuanShiQiang> progress = {{1, Progress(1, 1, 1)}};
    EconomySimulator sim(weapons, progress, 1);
    sim.Start();
    engine::log::Capture capture;
    EXPECT_EQ(sim.Run(), EconomySimulator::Outcome::Failed);
    EXPECT_EQ(sim.lvCurMax, 2);
    EXPECT_TRUE(capture.HasError("error"));
    EXPECT_TRUE(capture.HasError("config/ZuanShiQiang has no row with XulieID 2"));
}

TEST(TastData, RunsOnceOneSecondAfterStart) {
    engine::World world;
    TastData* tast = nullptr;
    world.Build([&] {
        tast = world.CreateObject("TastData")->AddComponent<TastData>();
        // Assigned inside Build so the target level is in place before any step runs.
        tast->commpenLv = 5;
    });
    auto run = [&](float seconds) {
        // The small margin keeps rounding in the summed 0.1 steps from adding an extra one; 0.6 s
        // takes six steps.
        for (float t = 0.0f; t < seconds - 1e-4f; t += 0.1f) world.Step(0.1f);
    };
    // At 0.6 s the simulator exists but has not run, so its level is still 1; by 1.2 s the whole
    // run to level 5 is done.
    run(0.6f);
    ASSERT_NE(tast->Simulator(), nullptr);
    EXPECT_EQ(tast->Simulator()->lvCurMax, 1);
    run(0.6f);
    EXPECT_EQ(tast->Simulator()->lvCurMax, 5);
    const int time = tast->Simulator()->timeNumber;
    // Five more seconds must leave the simulated time unchanged, which shows that the run does not
    // repeat.
    run(5.0f);
    EXPECT_EQ(tast->Simulator()->timeNumber, time);
}

}  // namespace
}  // namespace vantrel
