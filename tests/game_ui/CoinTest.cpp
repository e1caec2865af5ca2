// Coin pool and currency counters.
#include "GameFixture.h"

#include "content/ui/HudContent.h"
#include "game/core/EventConfig.h"
#include "game/ui/JinBiPool.h"

#include <vector>

namespace vantrel::testing {
namespace {

TEST(CoinPool, KeepsAtMostFifteenIdleCoins) {
    engine::World world;
    content::BuildCoinPool(world);
    JinBiPool& pool = *JinBiPool::instance.Get();
    std::vector<engine::ObjectRef> coins;
    for (int i = 0; i < 16; ++i) coins.push_back(pool.GetMonster()->ref());
    EXPECT_EQ(pool.activeMonsterList.size(), 16u);
    for (auto& c : coins) pool.RecycleMonsterToPool(*c.Get());
    world.Step(kFrame);
    EXPECT_EQ(pool.jinbiPool.size(), 15u);
    EXPECT_TRUE(pool.activeMonsterList.empty());
    EXPECT_FALSE(coins.back().Get());
    // Taken back out of the stack, not made anew.
    EXPECT_EQ(pool.GetMonster(), coins[14].Get());
}

TEST(Coins, AFlightRedrawsTheCounterAndReturnsTheCoin) {
    GameWorld g;
    g.Start([] { Prefs::SetGuide(3); });
    Prefs::SetUserJB(GoldCount(5000.0f, 0));  // stored, not yet drawn
    g.hud().CreateJinBi({0.0f, 0.0f, 10.0f});
    JinBiPool& pool = *JinBiPool::instance.Get();
    ASSERT_EQ(pool.activeMonsterList.size(), 1u);
    g.Run(2.75f);  // hop 2.5 s, then 0.3 s of flight before the counter redraws
    EXPECT_EQ(g.common().jinbi->text(), "1,000");
    EXPECT_EQ(pool.activeMonsterList.size(), 1u);
    g.Run(0.1f);
    EXPECT_EQ(g.common().jinbi->text(), "5,000");
    g.Run(0.2f);
    EXPECT_TRUE(pool.activeMonsterList.empty());
    EXPECT_EQ(pool.jinbiPool.size(), 1u);
}

TEST(Counters, MultiplierAppliesToGainsNotToSpending) {
    GameWorld g;
    g.Start();
    int redraws = 0;
    struct Counter {
        int* n;
        void On(const std::string&, const std::any&) { ++*n; }
    } counter{&redraws};
    EventManager::Instance().AddListener(EventConfig::UpgradeWeaponUpdate,
                                         MakeEventHandler(&counter, &Counter::On));
    Prefs::SetUserJB(GoldCount(0.0f, 0));
    g.hud().JBMultiple = 5;
    g.common().AddMoneyJB(2.0f, 1, false);
    EXPECT_EQ(redraws, 0);
    EXPECT_EQ(Prefs::UserJB().ToNumberPrefs(), "10000@0");
    g.common().SubMoneyJB(2.0f, 1);
    EXPECT_EQ(redraws, 1);
    EXPECT_EQ(Prefs::UserJB().ToNumberPrefs(), "8000@0");
    g.common().TestAddMoneyJB("7");
    EXPECT_EQ(Prefs::UserJB().ToNumberPrefs(), "8000@0");
    g.common().TestAddMoneyJB("7q0");
    EXPECT_EQ(Prefs::UserJB().ToNumberPrefs(), "8035@0");
    EventManager::Instance().RemoveListener(EventConfig::UpgradeWeaponUpdate,
                                            MakeEventHandler(&counter, &Counter::On));
}

}  // namespace
}  // namespace vantrel::testing
