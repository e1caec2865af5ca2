/*
 * Runs monster waves from two small in-memory level tables and checks spawning, bosses, kills,
 * death cries, levels past the tables and the timed spawner. The fixture registers the monster
 * template and both tables before it asks for the manager, then steps the world once. A test calls
 * ReadMonster to fill the manager's pools for a level and SpawnMonster to draw from them, one call
 * at a time. Hits on the returned monsters come back as manager events and counters. The manager
 * carries its cap, pools and call count along within a test, so the order of calls matters.
 */
#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/EventManager.h"
#include "game/monsters/MonsterBase.h"
#include "game/monsters/MonsterController.h"
#include "game/monsters/MonsterManager.h"
#include "game/services/AudioManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vantrel {
namespace {

// Level 3 holds three monsters of 100 hit points (two of id 31, one of 32); level 5 holds thirty
// of 5 hit points and two boss rows. The totals expected below come from these numbers, so a
// changed row changes the tests.
class Waves : public ::testing::Test {
  protected:
    Waves() {
        world.AddSystem<engine::PhysicsWorld>();
        // The last part of this path is the model name "T" that the table rows carry in MoXing.
        world.resources().RegisterTemplate("Monster/T", [](engine::GameObject& root) {
            root.SetTag("Monster");
            root.AddComponent<engine::CapsuleCollider>();
            root.AddComponent<engine::Rigidbody>()->SetUseGravity(false);
            root.AddComponent<Zombie>();
        });
        world.resources().RegisterText(
            "config/Level",
            R"([{"XulieID":31,"Level":3,"MingCheng":"a","MoXing":"T","Shuliang":2,"HP":"100","YiDong":2,"AI":0},
                {"XulieID":32,"Level":3,"MingCheng":"b","MoXing":"T","Shuliang":1,"HP":"100","YiDong":2,"AI":0},
                {"XulieID":51,"Level":5,"MingCheng":"c","MoXing":"T","Shuliang":30,"HP":"5","YiDong":1,"AI":0}])");
        // The first boss has 21 digits of hit points, more than a 64-bit integer holds, so HP is
        // text in the tables and a BigInt in the game.
        world.resources().RegisterText(
            "config/BossInfo",
            R"([{"XulieID":901,"Level":5,"Time":60,"MingCheng":"x","MoXing":"T","Shuliang":1,"HP":"999999999999999999999","DiaoLuo":7,"YiDong":2,"AI":0},
                {"XulieID":902,"Level":5,"Time":60,"MingCheng":"y","MoXing":"T","Shuliang":1,"HP":"50","DiaoLuo":3,"YiDong":2,"AI":0}])");
        manager = &MonsterManager::Instance();
        // Above the 32 monsters that level 5 can field, so the cap plays no part until a test
        // lowers it.
        manager->maxMonsters = 100;
        world.Step(0.02f);
    }

    engine::World world;
    MonsterManager* manager = nullptr;
};

// Level 3 gives 2 + 1 spawns, so the fourth call finds an empty pool and returns null.
TEST_F(Waves, SpawnCallsUseUpTheRowsAndRespectTheCap) {
    manager->ReadMonster(3);
    std::vector<int> ids;
    for (int i = 0; i < 3; ++i) ids.push_back(manager->SpawnMonster()->Id);
    EXPECT_TRUE(manager->monsterPool.empty());
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 31), 2);
    EXPECT_EQ(manager->SpawnMonster(), nullptr);

    // The three monsters from above are still alive, so a cap of 3 is already reached. The count
    // of 1 at the end, after four earlier calls, shows that reading a level starts the call count
    // again.
    manager->ReadMonster(3);
    manager->maxMonsters = 3;
    EXPECT_EQ(manager->SpawnMonster(), nullptr);  // capped: counts kept, call still counted
    EXPECT_EQ(manager->monsterPool.size(), 2u);
    EXPECT_EQ(manager->monsterNumber, 1);
}

// The 25th call adds three monsters instead of one: 24 + 2 bosses + its own normal monster makes
// 27. The bosses enter the list first, at indexes 24 and 25, and the normal one follows at 26.
TEST_F(Waves, BossesComeOnTheTwentyFifthCallInFileOrder) {
    manager->ReadMonster(5);
    for (int i = 0; i < 24; ++i) manager->SpawnMonster();
    ASSERT_EQ(manager->currentMonsterList.size(), 24u);
    manager->SpawnMonster();
    ASSERT_EQ(manager->currentMonsterList.size(), 27u);
    MonsterBase* first = manager->LiveAt(24);
    MonsterBase* second = manager->LiveAt(25);
    EXPECT_EQ(first->type, MonsterType::Boss);
    EXPECT_EQ(first->Id, 901);
    EXPECT_EQ(second->Id, 902);
    EXPECT_EQ(first->transform().localScale(), glm::vec3(3.0f));
    EXPECT_EQ(first->MaxHp(), BigInt("999999999999999999999"));
    EXPECT_EQ(manager->LiveAt(26)->type, MonsterType::Normal);
}

// The wave is clear when no rows are pending and nobody is alive. Killing the first monster leaves
// two spawns pending, and killing the second leaves the third alive, so the last hit alone raises
// "clear", ahead of its own "kill".
TEST_F(Waves, LastKillClearsTheWaveBeforeItsKillEvent) {
    std::vector<std::string> order;
    manager->OnMonsterClear.Add(this, [&](int) { order.push_back("clear"); });
    manager->OnKill.Add(this, [&](glm::vec3) { order.push_back("kill"); });
    manager->ReadMonster(3);
    MonsterBase* a = manager->SpawnMonster();
    a->Hit(BigInt(1000));
    EXPECT_EQ(order, std::vector<std::string>({"kill"}));  // rows still pending
    MonsterBase* b = manager->SpawnMonster();
    MonsterBase* c = manager->SpawnMonster();
    b->Hit(BigInt(100));
    order.clear();
    c->Hit(BigInt(100));
    EXPECT_EQ(order, std::vector<std::string>({"clear", "kill"}));
}

// From 100 hit points a hit of 30 leaves 70, and 500 more stops at 0 instead of going negative.
// The hit of 5 lands on a dead monster and must not raise a second kill. A negative maximum is
// likewise held at 0.
TEST_F(Waves, HitPointsStayInRangeAndAMonsterDiesOnce) {
    manager->ReadMonster(3);
    MonsterBase* m = manager->SpawnMonster();
    int kills = 0;
    manager->OnKill.Add(this, [&](glm::vec3) { ++kills; });
    m->Hit(BigInt(30));
    EXPECT_EQ(m->Hp(), 70);
    m->Hit(BigInt(500));
    m->Hit(BigInt(5));
    EXPECT_EQ(m->Hp(), 0);
    EXPECT_EQ(kills, 1);
    m->SetMaxHp(BigInt(-4));
    EXPECT_EQ(m->MaxHp(), 0);
}

TEST_F(Waves, AboutThreeDeathsInTenCryOut) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = "debut_die";
    clip->length = 0.1f;
    world.resources().Register<engine::AudioClip>("Audio/debut_die", clip);
    AudioManager::Instance();
    world.Step(0.02f);
    manager->ReadMonster(5);
    int cries = 0;
    // The bosses of the 25th call keep the wave open, so every body stays to be asked.
    for (int i = 0; i < 30; ++i) {
        MonsterBase* m = manager->SpawnMonster();
        ASSERT_NE(m, nullptr);
        m->Hit(BigInt(5));
        cries += m->deathCry;
    }
    // The sounds played must match the flags set on the monsters. The bounds are wide because the
    // cry is random: 30 deaths at three in ten average 9, with a spread of about 2.5.
    EXPECT_EQ(engine::AudioSystem::Of(world).recorder()->CountOf("debut_die"), cries);
    EXPECT_GE(cries, 3);
    EXPECT_LE(cries, 18);
}

TEST_F(Waves, LevelsPastTheTablesRepeatTheLastBlockWithCappedGrowth) {
    // Twice the hit points per block of five levels, at most ten times the table's.
    manager->beyond = {5, 200, 1000};
    struct Case {
        int level;
        std::size_t monsterRows;
        const char* monsterHp;  // level 5's row, grown
        const char* bossHp;     // the second boss row of level 5, grown
        int bossDiamonds;
    };
    // Blocks past level 5 double the hit points: level 10 gives 5 * 2 = 10 and level 15 gives 5 *
    // 4 = 20. Level 30 is five blocks on, so the growth stops at ten times. Boss diamonds gain one
    // per block and stop at 999. The two extreme levels check that the block arithmetic does not
    // overflow; the lowest int is written as a subtraction because its digits alone do not fit an
    // int.
    const Case cases[] = {
        {6, 0, "", "", 0},  // the first of the block: level 1 has no rows
        {10, 1, "10", "100", 3 + 1},
        {15, 1, "20", "200", 3 + 2},
        {30, 1, "50", "500", 3 + 5},  // 32 times is capped at 10
        {2147483645, 1, "50", "500", 999},
        {-2147483647 - 1, 0, "", "", 0},
    };
    for (const Case& c : cases) {
        // Emptied first so that the sizes below count this level's rows alone.
        manager->monsterPool.clear();
        manager->bossPool.clear();
        manager->ReadMonster(c.level);
        ASSERT_EQ(manager->monsterPool.size(), c.monsterRows) << c.level;
        if (c.monsterRows == 0) continue;
        EXPECT_EQ(manager->monsterPool[0].HP, c.monsterHp) << c.level;
        ASSERT_EQ(manager->bossPool.size(), 2u) << c.level;
        EXPECT_EQ(manager->bossPool[1].HP, c.bossHp) << c.level;
        int paid = 0;
        manager->OnKillBoss.Add(this, [&](int diamonds, glm::vec3) { paid = diamonds; });
        manager->OnKillMonster(MonsterType::Boss, 902, glm::vec3(0.0f));
        // The handler refers to this pass's own paid variable, so it has to go before that
        // variable does.
        manager->OnKillBoss.Remove(this);
        EXPECT_EQ(paid, c.bossDiamonds) << c.level;
    }
}

// With a cycle of 2 seconds and frames of half a second, calls come 2 / 0.5 + 1 = 5 frames apart,
// which puts three of them in 15 frames.
TEST_F(Waves, DriverCallsTheSpawnerEveryCyclePlusAFrame) {
    engine::GameObject* obj = world.CreateObject("driver");
    auto* driver = obj->AddComponent<MonsterController>();
    driver->automatic = true;
    driver->cycle = 2.0f;
    // Raised above the step so that a half-second frame is not cut short.
    world.time().maximumDeltaTime = 1.0f;
    world.Step(0.5f);  // starts the driver
    const int before = manager->monsterNumber;
    std::vector<int> frames;
    for (int f = 1; f <= 15; ++f) {
        const int n = manager->monsterNumber;
        world.Step(0.5f);
        if (manager->monsterNumber != n) frames.push_back(f);
    }
    EXPECT_EQ(manager->monsterNumber - before, 3);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[1] - frames[0], 5);
    EXPECT_EQ(frames[2] - frames[1], 5);

    // The payload is a bool inside std::any, so a sender must pass exactly that type. Ten further
    // frames cover two whole spawn intervals, enough to notice a driver that kept going.
    EventManager::Instance().DispatchEvent("SetSpawnMonster", std::any(false));
    const int paused = manager->monsterNumber;
    for (int f = 0; f < 10; ++f) world.Step(0.5f);
    EXPECT_EQ(manager->monsterNumber, paused);
}

}  // namespace
}  // namespace vantrel
