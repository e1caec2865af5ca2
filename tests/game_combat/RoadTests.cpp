// The shipped road: what holds monsters on it, what shots meet, and the guard that brings a
// stray monster back.
#include "content/combat/RoadContent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/Bullet.h"
#include "game/core/EventManager.h"
#include "game/core/ObjectPool.h"
#include "game/monsters/MonsterBase.h"
#include "game/monsters/MonsterController.h"
#include "game/monsters/MonsterManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace vantrel {
namespace {

constexpr float kStep = 1.0f / 45.0f;
// Rescues are recognised by this piece of the logged message. It must follow the wording of the
// log: if they differ the count stays 0, and the wall test's check for no rescues would pass
// without proving anything.
constexpr const char* kRescued = "put back at the start";

class Road : public ::testing::Test {
  protected:
    Road() {
        world.AddSystem<engine::PhysicsWorld>();
        content::BuildRoad(world, 0);
        // The monsters here are the test's own.
        world.Find("MonsterController")->GetComponent<MonsterController>()->automatic = false;
        // The controller is set to manual before this first step, so it never gets a frame in
        // which to send monsters of its own.
        world.Step(kStep);
        manager = &MonsterManager::Instance();
        manager->maxMonsters = 100;
        // A known starting level, so that moving to level 8 in the rescue test is a real change of
        // level.
        manager->level = 7;
    }

    // A zombie standing (not walking) at `at`; the test moves it.
    MonsterBase* Standing(glm::vec3 at) {
        // The monster is put on the manager's list by hand, since the test spawns it straight from
        // the pool. Cancelling its timers and setting the idle state come after Initialization, so
        // that they override whatever it started.
        engine::GameObject* obj = ObjectPool::Instance().Spawn("Monster/Zombie");
        auto* m = obj->GetComponent<MonsterBase>();
        manager->currentMonsterList.emplace_back(m);
        m->Initialization(BigInt(1000), at);
        m->CancelInvoke();
        m->state = MonsterState::Idel;
        return m;
    }

    // Counts over the whole test, not since the last call, so a test with several cases must
    // compare against the running total.
    int Rescues() const {
        const auto& lines = capture.DevLines();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [](const auto& l) {
            return l.find(kRescued) != std::string::npos;
        }));
    }

    engine::World world;
    MonsterManager* manager = nullptr;
    // Built before the constructor body runs, so lines logged while the road is built are captured
    // as well.
    engine::log::Capture capture;
};

// Walls and barricade hold a monster pressed against them; the guard is not what holds it.
TEST_F(Road, WallsAndBarricadeHoldAMonsterPressedAgainstThem) {
    struct Case {
        const char* name;
        glm::vec3 start;
        glm::vec3 push;  // horizontal velocity kept up every step
    };
    const Case cases[] = {
        {"against the left side", {-5, 0.1f, 30}, {-12, 0, 0}},
        {"against the right side", {5, 0.1f, 30}, {12, 0, 0}},
        {"round the barricade's end", {5.6f, 0.1f, 7}, {3, 0, -12}},
        {"over the barricade from above", {0, 4.0f, 6}, {0, 0, -12}},
        {"back past the far end", {0, 0.1f, 57}, {0, 0, 12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MonsterBase* m = Standing(c.start);
        engine::Rigidbody* body = m->rig.Get();
        // Ninety steps are 2 s. Unhindered, a push of 12 would carry the monster 24 units, far off
        // the road.
        for (int f = 0; f < 90; ++f) {
            const glm::vec3 v = body->velocity();
            // Only the horizontal part is replaced. Keeping v.y lets gravity go on working, which
            // the drop from above the barricade needs.
            body->SetVelocity({c.push.x, v.y, c.push.z});
            world.Step(kStep);
        }
        const glm::vec3 p = m->transform().position();
        EXPECT_TRUE(manager->road.Holds(p)) << p.x << ", " << p.y << ", " << p.z;
        // A rescue would also leave the monster on the road, so the position alone proves nothing;
        // the count must be 0 too.
        EXPECT_EQ(Rescues(), 0);
        ObjectPool::Instance().UnSpawn(&m->gameObject());
        manager->currentMonsterList.clear();
    }
}

// The strays lie before the near end, beside the road, below it and past the far end. All four are
// put back, but level 7 logs only the first; a stray after the move to level 8 is logged again,
// making 2.
TEST_F(Road, AMonsterOffTheRoadIsPutBackAtTheStartAndLoggedOnceALevel) {
    const glm::vec3 strays[] = {{0, 0.1f, 2}, {9, 0.1f, 30}, {0, -6, 30}, {0, 0.1f, 75}};
    for (const glm::vec3& at : strays) {
        MonsterBase* m = Standing(at);
        m->rig->SetVelocity({0, -20, 0});
        world.Step(kStep);
        const glm::vec3 p = m->transform().position();
        EXPECT_TRUE(manager->road.Holds(p)) << at.x << ", " << at.y << ", " << at.z;
        EXPECT_GT(p.z, 50.0f);  // the start is at the far end
        // The monster was falling at 20 when caught. One step of ordinary gravity adds only about
        // 0.2, so a speed between 0 and -1 means the old fall was dropped.
        EXPECT_LE(m->rig->velocity().y, 0.0f);
        EXPECT_GT(m->rig->velocity().y, -1.0f);  // its fall does not go with it
    }
    EXPECT_EQ(Rescues(), 1);
    manager->ReadMonster(8);
    Standing({0, 0.1f, 2});
    world.Step(kStep);
    EXPECT_EQ(Rescues(), 2);
}

// Two shots of a kind on a collision course fly through each other; a shot still hits a
// monster in its way.
TEST_F(Road, ShotsPassThroughShotsAndStillHitMonsters) {
    // The shots start 12 units apart and close at 40, so they meet near z 20 after 0.3 s. The 20
    // steps last about 0.44 s, enough to pass each other, or for a single shot to reach the
    // monster standing at z 20.
    struct Case {
        const char* shot;
        bool monsterInTheWay;
        bool hits;
    };
    const Case cases[] = {
        {"bullet/bullet_brass", false, false},
        {"bullet/missile_green", false, false},
        {"bullet/bullet_brass", true, true},
        {"bullet/missile_green", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.shot) + (c.monsterInTheWay ? " at a monster" : " at a shot"));
        const engine::GameObject* shotTemplate = world.resources().LoadTemplate(c.shot);
        ASSERT_NE(shotTemplate, nullptr);
        MonsterBase* target = c.monsterInTheWay ? Standing({0, 0.1f, 20}) : nullptr;
        // Without gravity the monster keeps the height it was placed at, in the line of the shot.
        if (target) target->rig->SetUseGravity(false);
        auto launch = [&](glm::vec3 at, float speed) {
            engine::GameObject* shot = ObjectPool::Instance().Spawn(*shotTemplate);
            shot->transform().SetPosition(at);
            shot->GetComponent<engine::Rigidbody>()->SetVelocity({0, 0, speed});
            shot->GetComponent<Bullet>()->damage = 10;
            return shot;
        };
        engine::GameObject* a = launch({0, 1, 14}, 20);
        engine::GameObject* b = target ? nullptr : launch({0, 1, 26}, -20);
        for (int f = 0; f < 20; ++f) world.Step(kStep);
        // A shot that has hit is back in the pool and inactive, so its active state tells whether
        // it struck something.
        EXPECT_EQ(!a->activeSelf(), c.hits);
        if (b) {
            EXPECT_TRUE(b->activeSelf());
        }
        if (target) {
            EXPECT_LT(target->Hp(), 1000);
        }
        // A shot that hit has already been returned, so only those still flying go back here; none
        // may stay behind to disturb the next case.
        for (engine::GameObject* o : {a, b})
            if (o && o->activeSelf()) ObjectPool::Instance().UnSpawn(o);
        if (target) ObjectPool::Instance().UnSpawn(&target->gameObject());
        manager->currentMonsterList.clear();
    }
}

}  // namespace
}  // namespace vantrel
