// Delayed returns of pooled effects: a late timer of an earlier use must not end a later one.
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "game/combat/Bullet.h"
#include "game/combat/Suicide.h"
#include "game/core/ObjectPool.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace vantrel {
namespace {

constexpr float kStep = 0.02f;

struct LateReturnCase {
    const char* name;
    // Hands out the effect the way the shot does, with the shot's delayed return.
    std::function<engine::GameObject*(Bullet&, const engine::GameObject&)> use;
};

void PrintTo(const LateReturnCase& c, std::ostream* os) {
    *os << c.name;
}

class LateReturn : public ::testing::TestWithParam<LateReturnCase> {
  protected:
    LateReturn() {
        // The effect's own timer is shorter than the shot's delayed return of it.
        world.resources().RegisterTemplate("bullet/spark", [](engine::GameObject& root) {
            root.AddComponent<Suicide>()->lifeTime = 2.0f;
        });
        effect = world.resources().LoadTemplate("bullet/spark");
        shot = world.CreateObject("shot")->AddComponent<Bullet>();
        shot->DestroyTimeDelay = 3.0f;
    }
    void RunFor(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kStep + 0.5f); ++i) world.Step(kStep);
    }

    engine::World world;
    const engine::GameObject* effect = nullptr;
    Bullet* shot = nullptr;
};

TEST_P(LateReturn, TheFirstUsesDelayedReturnLeavesTheNextUseAlone) {
    engine::GameObject* first = GetParam().use(*shot, *effect);
    RunFor(2.2f);  // its own timer took it back
    ASSERT_FALSE(first->activeSelf());
    engine::GameObject* second = GetParam().use(*shot, *effect);
    ASSERT_EQ(second, first);  // the same member, handed out again
    RunFor(1.3f);              // past the first use's delayed return (3 s)
    EXPECT_TRUE(second->activeSelf());
    RunFor(1.0f);  // its own timer (2 s after the second spawn)
    EXPECT_FALSE(second->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(
    Effects, LateReturn,
    ::testing::Values(
        LateReturnCase{"HitEffect",
                       [](Bullet& shot, const engine::GameObject& effect) {
                           shot.SpawnHitEffect(effect, glm::vec3(0.0f), glm::vec3(0, 1, 0));
                           const SubPool* pool = ObjectPool::Instance().FindSubPool(effect.name());
                           return pool->Members().back().Get();
                       }},
        // Beams and chain lightning place their effects and return them on the shot's timer.
        LateReturnCase{"EffectHeldByTheShot",
                       [](Bullet& shot, const engine::GameObject& effect) {
                           engine::GameObject* e = ObjectPool::Instance().Spawn(effect);
                           shot.DelayedReturn(e->ref(), shot.DestroyTimeDelay);
                           return e;
                       }}),
    [](const ::testing::TestParamInfo<LateReturnCase>& c) { return c.param.name; });

}  // namespace
}  // namespace vantrel
