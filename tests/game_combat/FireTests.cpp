/*
 * Drives weapons, bullets and targeting through a small world in which the config texts and bullet
 * templates are made up in code. The fixture registers those resources, fetches the monster
 * manager, adds a weapon and steps once; each test then picks a weapon or spawns a bullet
 * directly, places monsters, and reads hit points, states and pool contents. Time moves only when
 * a test calls world.Step, so waits are counted in steps. Some tests call Shoot, OnCollisionEnter
 * or FixedUpdate by hand to check one action without the frames around it.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/AimMath.h"
#include "game/combat/CollisionBullet.h"
#include "game/combat/CyclotronBullet.h"
#include "game/combat/FireSystem.h"
#include "game/combat/LaserBullet.h"
#include "game/combat/LaserLightningBullet.h"
#include "game/combat/NormalBullet.h"
#include "game/combat/ShootEffect.h"
#include "game/core/EventManager.h"
#include "game/core/ObjectPool.h"
#include "game/monsters/MonsterBase.h"
#include "game/monsters/MonsterManager.h"

#include "game_combat/CombatTestKit.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

// The two fractional damages of weapon 1000 are deliberate: 12.9 and 30.5 must come out as 12 and
// 30. Each bullet name has a template registered under "bullet/" in the fixture, so a new name
// here needs one there too.
constexpr const char* kWeapons = R"({
 "1000": {"id":"1000","bullet":"shot","effect":"ShootEffect.CollisionShoot","damage":12.9,
          "fireRate":2,"effect2":"ShootEffect.CollisionShoot","damage2":30.5,"fireRate2":4},
 "1050": {"id":"1050","bullet":"missile","effect":"ShootEffect.Swarm","damage":5,
          "fireRate":1,"effect2":"ShootEffect.Swarm","damage2":5,"fireRate2":1,"bullet2":"missile"},
 "1100": {"id":"1100","bullet":"beam","effect":"ShootEffect.Laser","damage":10,
          "fireRate":1,"effect2":"ShootEffect.Laser","damage2":10,"fireRate2":1,"bullet2":"beam2"},
 "1150": {"id":"1150","bullet":"chain","effect":"ShootEffect.LaserLightning","damage":10,
          "fireRate":1,"effect2":"ShootEffect.LaserLightning","damage2":10,"fireRate2":1,"bullet2":"chain"}
})";

class Combat : public ::testing::Test {
  protected:
    // The config texts and templates go in before the manager is fetched and the weapon is added,
    // so whatever those two look up is already present.
    Combat() {
        world.AddSystem<engine::PhysicsWorld>();
        auto& res = world.resources();
        res.RegisterText("config/weaponInfo", kWeapons);
        res.RegisterText("config/CombatTuning", R"({"fireRange": 40})");
        res.RegisterText("config/Level", "[]");
        res.RegisterText("config/BossInfo", "[]");
        res.RegisterTemplate("Monster/T", [](engine::GameObject& root) {
            root.SetTag("Monster");
            // A box of size 1 reaches half a unit to each side, so a monster placed at x 2.4 comes
            // in to x 1.9; the edge case in the targeting test depends on this width.
            root.AddComponent<engine::BoxCollider>()->SetSize(glm::vec3(1.0f));
            root.AddComponent<engine::Rigidbody>()->SetUseGravity(false);
            root.AddComponent<MonsterBase>();
        });
        res.RegisterTemplate(
            "bullet/shot", [](engine::GameObject& root) { root.AddComponent<CollisionBullet>(); });
        res.RegisterTemplate("bullet/cusp_yellow_small01",
                             [](engine::GameObject& root) { root.AddComponent<NormalBullet>(); });
        res.RegisterTemplate("bullet/missile", [](engine::GameObject& root) {
            root.AddComponent<engine::Rigidbody>()->SetUseGravity(false);
            root.AddComponent<CyclotronBullet>();
        });
        // Weapon 1100 names beam for its first mode and beam2 for its second, so both need a
        // template.
        for (const char* beam : {"bullet/beam", "bullet/beam2"})
            res.RegisterTemplate(beam, [](engine::GameObject& root) {
                root.AddComponent<LaserBullet>()->AppearSpeed = 5.0f;
            });
        res.RegisterTemplate("bullet/chain", [](engine::GameObject& root) {
            root.AddComponent<LaserLightningBullet>()->jumpNumber = 3;
        });
        manager = &MonsterManager::Instance();
        manager->maxMonsters = 100;
        fire = testing::AddTestWeapon(world);
        // One frame passes before any test body runs, so tests begin with a world that has already
        // stepped.
        world.Step(0.02f);
    }

    // The default of 1000 hit points outlasts the damage dealt here, so the exact loss can be read
    // off afterwards, such as 990 after one hit of 10.
    MonsterBase* Monster(glm::vec3 at, const char* hp = "1000") {
        return testing::SpawnTestMonster(*manager, at, hp);
    }

    engine::World world;
    MonsterManager* manager = nullptr;
    FireSystem* fire = nullptr;
};

TEST_F(Combat, ShotsComeEverySixthFrameAtRateTwo) {
    fire->OnChangeWeapon(1000);
    fire->aimOver = true;
    fire->fireTiming = 0.0f;
    int shots = 0;
    fire->OnFrieEvent.Add(this, [&](int) { ++shots; });
    fire->OnFrie();
    Monster({0, 1, 20});
    fire->target = engine::Ref<MonsterBase>(manager->LiveAt(0));
    fire->transform().SetRotation(glm::quat(1, 0, 0, 0));
    std::vector<int> shotFrames;
    for (int f = 1; f <= 12; ++f) {
        const int before = shots;
        world.Step(0.125f);
        // Comparing the count before and after the step ties each shot to the frame that fired it.
        if (shots != before) shotFrames.push_back(f);
    }
    // This has to stop the test on failure, because the next line reads the first two entries.
    ASSERT_GE(shotFrames.size(), 2u);
    EXPECT_EQ(shotFrames[1] - shotFrames[0], 6);
}

// Id 99999 is not in the table, so weapon 1000 is used. Rounding would give 13 for 12.9, so 12
// shows the fraction is cut off; the super state then switches to the second pair of values, 30
// and rate 4.
TEST_F(Combat, UnknownWeaponFallsBackAndDamageIsTruncated) {
    fire->OnChangeWeapon(99999);
    EXPECT_EQ(fire->weaponId, 1000);
    EXPECT_EQ(fire->context->shootEffect->damageData, 12);
    fire->SuperState(10.0f);
    EXPECT_EQ(fire->context->shootEffect->damageData, 30);
    EXPECT_FLOAT_EQ(fire->fireRate, 4.0f);
}

// The second call comes 4 s into the first. If the first call's end still counted, the state would
// drop after about 6 s more; the test wants the full 10 s, then the normal rate of 2 again.
TEST_F(Combat, SuperStateRestartsFromTheLastCall) {
    fire->OnChangeWeapon(1000);
    fire->SuperState(10.0f);
    for (int f = 0; f < 40; ++f) world.Step(0.1f);  // 4 s
    fire->SuperState(10.0f);
    int frames = 0;
    // The limit of 500 frames, 50 s, ends the loop even if the state never does.
    while (fire->superState && frames < 500) {
        world.Step(0.1f);
        ++frames;
    }
    EXPECT_NEAR(frames * 0.1f, 10.0f, 0.25f);  // 14 s after the first call
    EXPECT_FLOAT_EQ(fire->fireRate, 2.0f);
}

// With range 20, the limits named in the cases are 16 ahead (range - 4) and 8 to the sides (half
// of that). In the first case the second monster is nearer, about 6.7 from the origin against 15,
// so choosing the first shows that the cast outranks the distance scan.
TEST_F(Combat, TargetsComeFromTheCastsThenFromTheNearestScan) {
    fire->range = 20.0f;
    struct Case {
        glm::vec3 a, b;
        int expected;  // index of the chosen one, -1 none
    };
    const Case cases[] = {
        {{0, 1, 15}, {6, 1, 3}, 0},      // straight ahead within range - 4: the cast wins
        {{2.4f, 1, 15}, {-3, 1, 3}, 0},  // only its edge in the centre lane: still the cast
        {{4, 1, 7}, {-5, 1, 2}, 0},      // right lane, cast before the nearer one on the left
        {{4, 1, 10}, {30, 1, 30}, 0},    // 4 to the side, beyond (range-4)/2: only the scan
        {{-7, 1, 7}, {7, 1, 7}, 0},      // equal distance, no cast hit: the first listed
        {{4, 1, 25}, {-30, 1, 0}, -1},   // out of range for both searches
    };
    for (const Case& c : cases) {
        MonsterBase* a = Monster(c.a);
        MonsterBase* b = Monster(c.b);
        // A target kept from the previous case could hide a search that finds nothing.
        fire->target.Reset();
        fire->Aim();
        // No case expects the second monster, so every value but 0 means no target; a case that
        // wants b needs another branch here.
        MonsterBase* want = c.expected == 0 ? a : nullptr;
        EXPECT_EQ(fire->target.Get(), want) << c.a.x << "," << c.a.z;
        // Both monsters are switched off and dropped from the list, so neither the casts nor the
        // scan of the next case can meet them.
        a->gameObject().SetActive(false);
        b->gameObject().SetActive(false);
        manager->currentMonsterList.clear();
    }
}

TEST_F(Combat, OneSwarmShotLaunchesSixMissilesOverHalfASecond) {
    fire->OnChangeWeapon(1050);
    Monster({0, 1, 30});
    fire->context->Shoot(&manager->LiveAt(0)->transform());
    const SubPool* pool = nullptr;
    for (int f = 0; f < 25; ++f) world.Step(0.02f);  // 0.5 s
    pool = ObjectPool::Instance().FindSubPool("missile");
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(testing::SpawnsOf(*pool), 6u);
}

// The monsters stand at z 8, 11, 14, 17 and 20 and the shot aims at the last. Their hit points are
// read before any step, so the damage falls within Shoot itself, and 990 rather than 980 shows one
// hit each.
TEST_F(Combat, LaserHitsAColumnOncePerShotAndFades) {
    fire->OnChangeWeapon(1100);
    std::vector<MonsterBase*> column;
    for (int i = 0; i < 5; ++i) column.push_back(Monster({0, 0.9f, 8.0f + 3.0f * i}));
    fire->context->Shoot(&column[4]->transform());
    for (MonsterBase* m : column) EXPECT_EQ(m->Hp(), 990);
    engine::GameObject* beam = fire->muzzle->Find("beam");
    ASSERT_NE(beam, nullptr);
    // Stops as soon as the beam is switched off, and after 5 s at the latest.
    for (int f = 0; f < 100 && beam->activeSelf(); ++f) world.Step(0.05f);
    EXPECT_FALSE(beam->activeSelf());
}

// With jumpNumber 3 the chain makes the first strike and three jumps. The lone monster takes all
// four, 1000 - 40 = 960.
TEST_F(Combat, ChainStrikesASurvivingTargetOnEveryJump) {
    fire->OnChangeWeapon(1150);
    MonsterBase* only = Monster({0, 1, 10});
    fire->context->Shoot(&only->transform());
    EXPECT_EQ(only->Hp(), 1000 - 4 * 10);
}

// The contact lies at x 0.5, half a unit from weak and tough and 8.5 from far, so a radius of 3
// takes in just the first two. Damage 10 kills the one with 5 hit points and leaves the other at
// 490.
TEST_F(Combat, MissileSplashHitsMonstersNearItsContactAndThrowsTheDead) {
    MonsterBase* weak = Monster({0, 0.5f, 10}, "5");
    MonsterBase* tough = Monster({1, 0.5f, 10}, "500");
    MonsterBase* far = Monster({9, 0.5f, 10}, "5");
    // Gravity is off beforehand, so finding it on afterwards shows that the monster was thrown.
    for (MonsterBase* m : {weak, tough}) m->rig->SetUseGravity(false);
    engine::GameObject* missile =
        ObjectPool::Instance().Spawn(*world.resources().LoadTemplate("bullet/missile"));
    auto* bullet = missile->GetComponent<CyclotronBullet>();
    bullet->damage = 10;
    bullet->SplashRadius = 3.0f;
    engine::Collision contact;
    contact.gameObject = &weak->gameObject();
    contact.contacts.push_back({glm::vec3(0.5f, 0.5f, 10), glm::vec3(0, 0, -1)});
    bullet->OnCollisionEnter(contact);
    EXPECT_EQ(weak->state, MonsterState::Die);
    EXPECT_TRUE(weak->rig->useGravity());
    EXPECT_EQ(tough->Hp(), 490);
    EXPECT_FALSE(tough->rig->useGravity());
    EXPECT_EQ(far->Hp(), 5);
    EXPECT_FALSE(missile->activeSelf());
}

TEST_F(Combat, AMissileWhoseTargetWasClearedFliesOn) {
    MonsterBase* m = Monster({0, 1, 20});
    engine::GameObject* missile =
        ObjectPool::Instance().Spawn(*world.resources().LoadTemplate("bullet/missile"));
    auto* bullet = missile->GetComponent<CyclotronBullet>();
    bullet->target = m->gameObject().ref();
    bullet->ShouldFocusOnTarget();
    world.Destroy(&m->gameObject());
    manager->currentMonsterList.clear();
    // Capturing starts after the target is destroyed, so only errors logged during the missile's
    // flight count.
    engine::log::Capture capture;
    for (int f = 0; f < 10; ++f) world.Step(0.02f);
    EXPECT_TRUE(capture.ErrorLines().empty());
}

// A missile steering at a target far round turns by its whole limit each step, the short way,
// however the sign of its orientation happens to be stored.
TEST_F(Combat, AHomingMissileTurnsByItsFullLimitTheShortWayRound) {
    MonsterBase* m = Monster({0, 1, -20});  // behind the missile, 150 degrees round
    m->rig->SetUseGravity(false);
    for (float sign : {1.0f, -1.0f}) {
        SCOPED_TRACE(sign);
        engine::GameObject* missile =
            ObjectPool::Instance().Spawn(*world.resources().LoadTemplate("bullet/missile"));
        auto* bullet = missile->GetComponent<CyclotronBullet>();
        bullet->turn = 10.0f;
        bullet->target = m->gameObject().ref();
        bullet->ShouldFocusOnTarget();
        missile->transform().SetPosition({0, 1, 0});
        const glm::quat start = glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0));
        // A quaternion and its negative describe the same rotation, so both rounds start from the
        // same pose and must turn by the same 10 degrees.
        missile->transform().SetRotation(start * sign);
        // Called once by hand, so exactly one step's turn is measured.
        bullet->FixedUpdate();
        EXPECT_NEAR(TurnDegrees(start, missile->transform().rotation()), 10.0f, 0.01f);
        ObjectPool::Instance().UnSpawn(missile);
    }
}

TEST_F(Combat, APooledShotStartsEachUseAtRestWithoutSpin) {
    const engine::GameObject* shot = world.resources().LoadTemplate("bullet/missile");
    engine::GameObject* first = ObjectPool::Instance().Spawn(*shot);
    auto* body = first->GetComponent<engine::Rigidbody>();
    ASSERT_NE(body, nullptr);
    body->SetUseGravity(false);
    body->SetVelocity({0, 0, 30});
    body->SetAngularVelocity({0, 25, 0});
    world.Step(0.02f);
    ObjectPool::Instance().UnSpawn(first);
    engine::GameObject* again = ObjectPool::Instance().Spawn(*shot);
    // If the pool handed out another object, body would not belong to it and the checks below
    // would say nothing about reuse.
    ASSERT_EQ(again, first);  // the same pooled object
    EXPECT_EQ(body->velocity(), glm::vec3(0.0f));
    EXPECT_EQ(body->angularVelocity(), glm::vec3(0.0f));
    // One more physics step shows that the old spin does not come back once the simulation runs
    // again.
    world.Step(0.02f);
    EXPECT_EQ(body->angularVelocity(), glm::vec3(0.0f));
}

}  // namespace
}  // namespace vantrel
