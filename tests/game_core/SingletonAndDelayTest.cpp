/*
 * Checks the lifetime of per-world singletons and the delayed calls of the coroutine manager. The
 * singleton tests create, replace and destroy components, then ask whether an instance is still
 * registered. The delay tests hand the manager callbacks that note the game time, then step the
 * world by fixed frames and look at how many calls came and when. A world has to exist before an
 * instance is asked for, so each test sets one up first.
 */
#include "game/core/CoroutineManager.h"
#include "game/core/DonotDestroy.h"
#include "game/core/SingletonBase.h"

#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace vantrel;

namespace {

struct Probe : SingletonBase<Probe> {};

TEST(SingletonBase, InstanceMakesASurvivingObjectNamedAfterTheType) {
    engine::World world;
    // Existing only looks, while Instance creates the object when there is none. This check must
    // therefore come before the first Instance call.
    ASSERT_EQ(Probe::Existing(), nullptr);
    Probe& made = Probe::Instance();
    EXPECT_EQ(made.gameObject().name(), "Probe");
    EXPECT_TRUE(made.gameObject().survivesSceneLoad());
    EXPECT_EQ(&Probe::Instance(), &made);
    EXPECT_EQ(world.ObjectCount(), 1u);
}

TEST(SingletonBase, LatestTakesOverAndDestroyingEitherEmptiesTheInstance) {
    engine::World world;
    auto* first = world.CreateObject("first")->AddComponent<Probe>();
    auto* second = world.CreateObject("second")->AddComponent<Probe>();
    EXPECT_EQ(&Probe::Instance(), second);

    // The replaced one goes: the instance is emptied all the same.
    world.Destroy(&first->gameObject());
    // Any destroyed Probe clears the registration, even one that was already replaced. second is
    // still alive here but no longer registered, so the next Instance call makes a third object.
    EXPECT_EQ(Probe::Existing(), nullptr);
    Probe& fresh = Probe::Instance();
    EXPECT_NE(&fresh, second);
    EXPECT_EQ(fresh.gameObject().name(), "Probe");
}

TEST(SingletonBase, AFreshWorldStartsWithoutInstances) {
    {
        engine::World world;
        Probe::Instance();
    }
    engine::World world;
    EXPECT_EQ(Probe::Existing(), nullptr);
}

TEST(DonotDestroyOnLoad, TheSecondCopyOfASceneRemovesItself) {
    engine::World world;
    // The builder runs on each load, so the second load makes another keeper beside the one that
    // survived the first.
    world.RegisterScene("0", [](engine::World& w) {
        w.CreateObject("keeper")->AddComponent<DonotDestroyOnLoad>();
        w.CreateObject("plain");
    });
    world.LoadScene("0");
    world.Step(0.02f);
    auto* first = DonotDestroyOnLoad::Instance();
    ASSERT_NE(first, nullptr);
    world.LoadScene("0");
    world.Step(0.02f);
    world.Step(0.02f);
    EXPECT_EQ(DonotDestroyOnLoad::Instance(), first);
    int keepers = 0;
    // Adds 1 for each root object with the name. A result of 2 would mean that the later copy
    // stayed.
    for (auto* o : world.RootObjects()) keepers += o->name() == "keeper";
    EXPECT_EQ(keepers, 1);
}

class Delays : public ::testing::Test {
  protected:
    engine::World world;
    std::vector<double> calls;  // game time of each call
    std::function<void()> Note() {
        return [this] { calls.push_back(world.time().time); };
    }
    void Run(int frames, float dt = 0.1f) {
        for (int i = 0; i < frames; ++i) world.Step(dt);
    }
};

// The negative delay and the null callback are dropped. The zero delay waits for the next step, so
// exactly one call arrives, and it does not repeat.
TEST_F(Delays, InvokeNeverRunsInsideTheCallAndIgnoresNegativeDelays) {
    CoroutineManager& cm = CoroutineManager::Instance();
    cm.Invoke(Note(), -0.1f);
    cm.Invoke(nullptr, 0.0f);
    cm.Invoke(Note(), 0.0f);
    EXPECT_TRUE(calls.empty());
    Run(1);
    EXPECT_EQ(calls.size(), 1u);
    Run(20);
    EXPECT_EQ(calls.size(), 1u);
}

// The count includes the call made inside Repeat: 3 with a period of 0.5 gives calls at 0, 0.5 and
// 1.0. Counts of 0 and -1 make none, not even the immediate one.
TEST_F(Delays, RepeatCallsAtOnceThenEveryPeriod) {
    CoroutineManager& cm = CoroutineManager::Instance();
    cm.Repeat(Note(), 0, 0.5f);
    cm.Repeat(Note(), -1, 0.5f);
    cm.Repeat(Note(), 3, 0.5f);
    ASSERT_EQ(calls.size(), 1u);  // inside Repeat
    Run(30);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_DOUBLE_EQ(calls[0], 0.0);
    EXPECT_NEAR(calls[1], 0.5, 1e-4);
    EXPECT_NEAR(calls[2], 1.0, 1e-4);
}

TEST_F(Delays, PendingCallsWaitWhileTimeStandsStill) {
    CoroutineManager& cm = CoroutineManager::Instance();
    cm.Invoke(Note(), 0.2f);
    cm.Repeat(Note(), 2, 0.2f);
    // Drops the call Repeat made at once, leaving one pending call from each request.
    calls.clear();
    world.time().timeScale = 0.0f;
    Run(50);
    EXPECT_TRUE(calls.empty());
    world.time().timeScale = 1.0f;
    // 0.3 s of running time passes the 0.2 s delay of both; the 50 frames at scale zero added
    // nothing to it.
    Run(3);
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(Delays, CallsOutliveTheAskerButNotTheManager) {
    auto* asker = world.CreateObject("bullet");
    CoroutineManager& cm = CoroutineManager::Instance();
    cm.Invoke(Note(), 0.3f);
    world.Destroy(asker);
    Run(5);
    EXPECT_EQ(calls.size(), 1u);

    CoroutineManager::Instance().Invoke(Note(), 0.3f);
    // Pending calls belong to the manager's object and go with it, so the count stays at the 1
    // reached above.
    world.Destroy(&CoroutineManager::Instance().gameObject());
    Run(5);
    EXPECT_EQ(calls.size(), 1u);
}

}  // namespace
