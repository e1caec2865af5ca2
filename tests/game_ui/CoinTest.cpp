// Coin pool and currency counters.
#include "GameFixture.h"

#include "content/ui/HudContent.h"
#include "engine/render/Camera.h"
#include "game/core/EventConfig.h"
#include "game/core/EventManager.h"
#include "game/ui/JinBiPool.h"

#include <glm/geometric.hpp>

#include <vector>

namespace vantrel::testing {
namespace {

// Sixteen coins are taken and handed back, one more than the pool keeps. Idle coins form a stack,
// so with the sixteenth destroyed, the fifteenth (index 14) lies on top and is what the next
// GetMonster returns.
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

// Counts redraws of the gold counter (each raises UpgradeWeaponUpdate once).
struct RedrawCounter {
    int n = 0;
    void On(const std::string&, const std::any&) { ++n; }
    RedrawCounter() {
        EventManager::Instance().AddListener(EventConfig::UpgradeWeaponUpdate,
                                             MakeEventHandler(this, &RedrawCounter::On));
    }
    // EventManager is one shared instance that outlives this counter, so the handler, which points
    // at this object, has to come off here. Removal names the same object and method as the
    // registration.
    ~RedrawCounter() {
        EventManager::Instance().RemoveListener(EventConfig::UpgradeWeaponUpdate,
                                                MakeEventHandler(this, &RedrawCounter::On));
    }
};

TEST(Coins, AFlightRedrawsTheCounterAndReturnsTheCoin) {
    GameWorld g;
    g.Start([] { Prefs::SetGuide(3); });
    RedrawCounter redraws;
    g.hud().CreateJinBi({0.0f, 0.0f, 10.0f});
    JinBiPool& pool = *JinBiPool::instance.Get();
    ASSERT_EQ(pool.activeMonsterList.size(), 1u);
    // Run works in whole frames of 1/45 s: 124 frames make about 2.756 s, just short of the redraw
    // at 2.8 s. Five more reach 2.867 s, past it, and the last nine 3.067 s, when the coin is idle
    // again.
    g.Run(2.75f);  // hop 2.5 s, then 0.3 s of flight before the counter redraws
    EXPECT_EQ(redraws.n, 0);
    EXPECT_EQ(pool.activeMonsterList.size(), 1u);
    g.Run(0.1f);
    EXPECT_EQ(redraws.n, 1);
    g.Run(0.2f);
    EXPECT_TRUE(pool.activeMonsterList.empty());
    EXPECT_EQ(pool.jinbiPool.size(), 1u);
}

TEST(Coins, TheFinalFlightHeadsForTheGoldCounterOnAnyWindowShape) {
    for (const glm::ivec2 screen : {glm::ivec2{450, 800}, glm::ivec2{1024, 768}}) {
        SCOPED_TRACE(::testing::Message() << screen.x << "x" << screen.y);
        GameWorld g;
        g.Start([] { Prefs::SetGuide(3); });
        g.world.SetScreenSize(screen.x, screen.y);
        // Two frames at the new size go by before the counter's position is read, so that the
        // distances are measured to its place on this window.
        g.Run(2 * kFrame);
        g.hud().CreateJinBi({0.0f, 0.0f, 10.0f});
        engine::GameObject* coin = JinBiPool::instance->activeMonsterList.front().Get();
        ASSERT_NE(coin, nullptr);
        engine::Camera* cam = engine::Camera::Main(g.world);
        const glm::vec3 counter = g.common().jinbi->transform().position();
        // Distance on the screen: the coin's world position goes through the camera, while the
        // counter's position already serves as screen coordinates.
        auto offScreenPoint = [&] {
            const glm::vec3 p = cam->WorldToScreenPoint(coin->transform().position());
            return glm::distance(glm::vec2(p), glm::vec2(counter));
        };
        g.Run(2.5f);  // the hop is over; the flight starts
        const glm::vec3 from = coin->transform().position();
        const float before = offScreenPoint();
        g.Run(0.2f);
        // Up the field towards the counter's point, not back to the world's origin.
        EXPECT_GT(coin->transform().position().z, from.z + 1.0f);
        // With 0.2 s of the flight gone, over 40% of the distance must be covered: a coin that
        // started 500 pixels off has to be nearer than 300.
        EXPECT_LT(offScreenPoint(), before * 0.6f);
    }
}

TEST(Counters, FigureWalksUpToIncomeAndDropsAtOnceOnSpending) {
    GameWorld g;
    g.Start([] { Prefs::SetGuide(3); });
    RedrawCounter redraws;
    ASSERT_EQ(g.common().jinbi->text(), "1,000");
    Prefs::SetUserJB(GoldCount(5000.0f, 0));  // income: stored, not redrawn
    // Just past one follow step: the gap from 1,000 to 5,000 is 4,000, and half of it brings the
    // figure to 3,000.
    g.Run(CommonManager::kFollowSec + 0.01f);
    EXPECT_EQ(g.common().jinbi->text(), "3,000");  // half the gap per step
    g.Run(3.0f);
    EXPECT_EQ(g.common().jinbi->text(), "5,000");
    // Following the figure is no redraw: the offer is not re-evaluated four times a second.
    EXPECT_EQ(redraws.n, 0);
    g.common().SubMoneyJB(4500.0f, 0);
    EXPECT_EQ(g.common().jinbi->text(), "500");
    EXPECT_EQ(redraws.n, 1);
    // Large amounts walk in their own units.
    Prefs::SetUserJB(GoldCount(900.0f, 3));
    g.Run(5.0f);
    EXPECT_EQ(g.common().jinbi->text(), Prefs::UserJB().ToShowString());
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
    // 2 in unit 1 is 2,000, and the multiplier of 5 makes it 10,000. The false argument stores the
    // gain without a redraw. The spending below takes a plain 2,000 and leaves 8,000.
    g.common().AddMoneyJB(2.0f, 1, false);
    EXPECT_EQ(redraws, 0);
    EXPECT_EQ(Prefs::UserJB().ToNumberPrefs(), "10000@0");
    g.common().SubMoneyJB(2.0f, 1);
    EXPECT_EQ(redraws, 1);
    EXPECT_EQ(Prefs::UserJB().ToNumberPrefs(), "8000@0");
    // The text needs an amount and a unit with a q between them. A bare 7 changes nothing; 7q0 is
    // a gain of 7 in unit 0, multiplied to 35.
    g.common().TestAddMoneyJB("7");
    EXPECT_EQ(Prefs::UserJB().ToNumberPrefs(), "8000@0");
    g.common().TestAddMoneyJB("7q0");
    EXPECT_EQ(Prefs::UserJB().ToNumberPrefs(), "8035@0");
    // The handler points at a local variable, so it must go before the function returns. The
    // checks above are EXPECTs, which carry on after a failure, so this line is still reached.
    EventManager::Instance().RemoveListener(EventConfig::UpgradeWeaponUpdate,
                                            MakeEventHandler(&counter, &Counter::On));
}

}  // namespace
}  // namespace vantrel::testing
