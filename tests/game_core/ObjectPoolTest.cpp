#include "game/core/ObjectPool.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace vantrel;
using engine::GameObject;

namespace {

struct Counter : ReusableObject {
    int spawns = 0;
    int unspawns = 0;
    bool activeAtSpawn = false;
    bool activeAtUnSpawn = false;
    void Spawn() override {
        ++spawns;
        activeAtSpawn = gameObject().activeSelf();
    }
    void UnSpawn() override {
        ++unspawns;
        activeAtUnSpawn = gameObject().activeSelf();
    }
};

class Pool : public ::testing::Test {
  protected:
    Pool() {
        world.resources().RegisterTemplate("Monster/Zombie", [](GameObject& root) {
            root.AddComponent<Counter>();
            root.AddComponent<Counter>();  // only the first is told
        });
    }
    static Counter& CounterOf(GameObject* obj) { return *obj->GetComponent<Counter>(); }

    engine::World world;
    ObjectPool& pool = ObjectPool::Instance();
};

TEST_F(Pool, HandsOutTheLatestFreeMemberAndDoublesWhenDry) {
    auto members = [&] { return pool.FindSubPool("Monster/Zombie")->Members(); };
    GameObject* first = pool.Spawn("Monster/Zombie");
    EXPECT_EQ(first->transform().position(), glm::vec3(10000.0f));
    EXPECT_EQ(members().size(), 1u);

    // Dry at one: the second comes with a spare, put away and told of no spawn yet.
    GameObject* second = pool.Spawn("Monster/Zombie");
    EXPECT_NE(first, second);
    ASSERT_EQ(members().size(), 3u);
    GameObject* spare = members()[2].Get();
    EXPECT_EQ(members()[1].Get(), second);
    EXPECT_FALSE(spare->activeSelf());
    EXPECT_EQ(CounterOf(spare).spawns, 0);
    EXPECT_EQ(spare->transform().position(), glm::vec3(10000.0f));

    EXPECT_TRUE(pool.UnSpawn(first));
    EXPECT_TRUE(pool.UnSpawn(second));
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(pool.Spawn("Monster/Zombie"), spare);
    EXPECT_EQ(CounterOf(spare).spawns, 1);
    EXPECT_TRUE(CounterOf(spare).activeAtSpawn);
    EXPECT_EQ(pool.Spawn("Monster/Zombie"), second);
    EXPECT_EQ(pool.Spawn("Monster/Zombie"), first);
    // Dry at three, it doubles; the spares are handed out next.
    for (int i = 0; i < 3; ++i) pool.Spawn("Monster/Zombie");
    EXPECT_EQ(members().size(), 6u);
    pool.Spawn("Monster/Zombie");  // dry at six
    EXPECT_EQ(members().size(), 12u);
    // A busy pool waits till it is dry: the last spare leaves it as it is.
    for (int i = 0; i < 5; ++i) pool.Spawn("Monster/Zombie");
    EXPECT_EQ(members().size(), 12u);
    pool.Spawn("Monster/Zombie");  // dry at twelve
    EXPECT_EQ(members().size(), 24u);
}

TEST_F(Pool, TellsTheFirstReusableComponentAroundActivation) {
    GameObject* obj = pool.Spawn("Monster/Zombie");
    auto comps = obj->GetComponents<Counter>();
    ASSERT_EQ(comps.size(), 2u);
    EXPECT_EQ(comps[0]->spawns, 1);
    EXPECT_TRUE(comps[0]->activeAtSpawn);
    EXPECT_EQ(comps[1]->spawns, 0);

    pool.UnSpawn(obj);
    EXPECT_TRUE(comps[0]->activeAtUnSpawn);
    // Returning a free member tells it again and leaves it free.
    pool.UnSpawn(obj);
    EXPECT_EQ(comps[0]->unspawns, 2);
    EXPECT_EQ(comps[1]->unspawns, 0);
    EXPECT_FALSE(obj->activeSelf());
}

TEST_F(Pool, UnSpawnAllTellsOnlyMembersInUse) {
    GameObject* a = pool.Spawn("Monster/Zombie");
    GameObject* b = pool.Spawn("Monster/Zombie");
    pool.UnSpawn(a);
    pool.UnSpawnAllObject();
    EXPECT_EQ(CounterOf(a).unspawns, 1);
    EXPECT_EQ(CounterOf(b).unspawns, 1);
    EXPECT_FALSE(b->activeSelf());
}

TEST_F(Pool, ForeignObjectsAreLeftAlone) {
    GameObject* stranger = world.CreateObject("Zombie");
    EXPECT_FALSE(pool.UnSpawn(stranger));
    EXPECT_TRUE(stranger->activeSelf());
}

// Each wave starts empty; its pool grows toward the last wave's peak, not past it, so the
// late game's pools do not keep twice what they use. A busier wave grows it one at a time.
TEST_F(Pool, AfterAClearGrowthAimsForTheLastWavesPeak) {
    const char* key = "Monster/Zombie";
    auto size = [&] { return pool.FindSubPool(key)->Members().size(); };
    std::vector<GameObject*> out;
    auto take = [&](int n) {
        for (int i = 0; i < n; ++i) out.push_back(pool.Spawn(key));
    };
    auto giveBack = [&] {
        for (GameObject* o : out) pool.UnSpawn(o);
        out.clear();
    };
    auto clearWave = [&] {
        out.clear();
        pool.Clear();
        pool.Clear();  // a wave clear calls it twice
        world.Step(0.02f);
    };

    take(10);  // nothing to go by: it doubles (1, 3, 6, 12)
    EXPECT_EQ(size(), 12u);
    clearWave();

    take(10);  // 1, 3, 6, then the three that make the peak of 10
    EXPECT_EQ(size(), 10u);
    take(2);  // busier than the last wave: one at a time
    EXPECT_EQ(size(), 12u);
    clearWave();

    // A calm wave: returned members are reused, and its peak of 3 is what the next aims for.
    take(3);
    giveBack();
    take(3);
    EXPECT_EQ(size(), 3u);
    EXPECT_EQ(pool.FindSubPool(key)->Peak(), 3u);
    clearWave();
    world.resources().RegisterTemplate("Monster/Other", [](GameObject&) {});
    pool.Spawn("Monster/Other");  // a wave without zombies leaves their peak as it was
    clearWave();
    take(4);  // 1, 3, then one past the peak of 3
    EXPECT_EQ(size(), 4u);
}

TEST_F(Pool, ClearDestroysMembersInUseAndStartsOver) {
    GameObject* inUse = pool.Spawn("Monster/Zombie");
    GameObject* free = pool.Spawn("Monster/Zombie");
    pool.UnSpawn(free);
    engine::ObjectRef inUseRef(inUse), freeRef(free);
    pool.Clear();
    pool.Clear();  // a wave clear calls it twice
    world.Step(0.02f);
    EXPECT_EQ(inUseRef.Get(), nullptr);
    EXPECT_EQ(freeRef.Get(), nullptr);
    EXPECT_EQ(pool.FindSubPool("Monster/Zombie"), nullptr);

    GameObject* again = pool.Spawn("Monster/Zombie");
    EXPECT_EQ(CounterOf(again).spawns, 1);
    EXPECT_EQ(pool.FindSubPool("Monster/Zombie")->Members().size(), 1u);
}

TEST_F(Pool, MembersDestroyedElsewhereAreSkipped) {
    GameObject* a = pool.Spawn("Monster/Zombie");
    pool.UnSpawn(a);
    world.Destroy(a);
    world.Step(0.02f);
    GameObject* b = pool.Spawn("Monster/Zombie");
    EXPECT_TRUE(b->activeSelf());
    EXPECT_EQ(pool.FindSubPool("Monster/Zombie")->Members().size(), 3u);  // and a spare
}

TEST_F(Pool, ALeaseReturnsOnlyTheUseItWasTakenFor) {
    GameObject* obj = pool.Spawn("Monster/Zombie");
    const PoolLease first = pool.LeaseOf(*obj);
    pool.UnSpawn(obj);
    ASSERT_EQ(pool.Spawn("Monster/Zombie"), obj);
    EXPECT_FALSE(pool.UnSpawnIfSameUse(first));
    EXPECT_TRUE(obj->activeSelf());
    EXPECT_EQ(CounterOf(obj).unspawns, 1);

    EXPECT_TRUE(pool.UnSpawnIfSameUse(pool.LeaseOf(*obj)));
    EXPECT_FALSE(obj->activeSelf());

    GameObject* stranger = world.CreateObject("Zombie");
    EXPECT_FALSE(pool.UnSpawnIfSameUse(pool.LeaseOf(*stranger)));
    EXPECT_TRUE(stranger->activeSelf());
}

TEST_F(Pool, HeldTemplatesAreKeyedByNameAndShareASubPool) {
    GameObject* shot = world.resources().LoadTemplate("Monster/Zombie");
    GameObject* other = world.CreateObject("Zombie");
    other->SetActive(false);
    GameObject* a = pool.Spawn(*shot);
    GameObject* b = pool.Spawn(*other);
    EXPECT_NE(pool.FindSubPool("Zombie"), nullptr);
    // Copies of whichever registered first serve both.
    EXPECT_NE(a->GetComponent<Counter>(), nullptr);
    EXPECT_NE(b->GetComponent<Counter>(), nullptr);
}

TEST_F(Pool, APathThatLoadsNothingFailsEverySpawnUntilClear) {
    engine::log::Capture capture;
    EXPECT_THROW(pool.Spawn("Monster/Nobody"), std::runtime_error);
    EXPECT_NE(pool.FindSubPool("Monster/Nobody"), nullptr);
    EXPECT_THROW(pool.Spawn("Monster/Nobody"), std::runtime_error);
    pool.Clear();
    EXPECT_EQ(pool.FindSubPool("Monster/Nobody"), nullptr);
}

TEST(BulletReusable, ReturnsItselfThreeSecondsAfterEachSpawn) {
    engine::World world;
    world.resources().RegisterTemplate(
        "bullet/Shell", [](GameObject& root) { root.AddComponent<BulletReusable>(); });
    engine::log::Capture capture;
    GameObject* shell =
        ObjectPool::Instance().Spawn(*world.resources().LoadTemplate("bullet/Shell"));
    EXPECT_TRUE(capture.HasDev("生成Bullet"));
    for (int i = 0; i < 140; ++i) world.Step(0.02f);  // 2.8 s
    EXPECT_TRUE(shell->activeSelf());
    for (int i = 0; i < 15; ++i) world.Step(0.02f);
    EXPECT_FALSE(shell->activeSelf());
    EXPECT_TRUE(capture.HasDev("销毁Bullet"));
}

TEST(BulletReusable, AnEarlierSpawnsTimerLeavesTheNextUseAlone) {
    engine::World world;
    world.resources().RegisterTemplate(
        "bullet/Shell", [](GameObject& root) { root.AddComponent<BulletReusable>(); });
    ObjectPool& pool = ObjectPool::Instance();
    const GameObject& shellTemplate = *world.resources().LoadTemplate("bullet/Shell");
    GameObject* shell = pool.Spawn(shellTemplate);
    for (int i = 0; i < 50; ++i) world.Step(0.02f);
    pool.UnSpawn(shell);  // taken back early (it hit something)
    ASSERT_EQ(pool.Spawn(shellTemplate), shell);
    for (int i = 0; i < 110; ++i) world.Step(0.02f);  // 3.2 s after the first spawn
    EXPECT_TRUE(shell->activeSelf());
    for (int i = 0; i < 50; ++i) world.Step(0.02f);  // 3.2 s after the second
    EXPECT_FALSE(shell->activeSelf());
}

}  // namespace
