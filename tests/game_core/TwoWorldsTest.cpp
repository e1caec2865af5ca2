/*
 * Shows that singletons, listeners, timers and table sources belong to a world. Setup goes into
 * the first world, then a second one is made and the same Instance() calls are expected to reach
 * fresh objects there. Once the second world is destroyed, those calls must lead back to the first
 * world's objects, state intact. Keeper.fired rises on events and timer ticks alike, so its count
 * tells which world's bus or timer ran.
 */
#include "game/core/EventManager.h"
#include "game/core/SingletonBase.h"
#include "game/core/TimeManager.h"
#include "game/data/GameAllData.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

using namespace vantrel;

namespace {

struct Keeper : SingletonBase<Keeper> {
    int fired = 0;
    void OnEvent(const std::string&, const std::any&) { ++fired; }
    void Tick() { ++fired; }
};

// The game's world with its bus, timers, tables and a component singleton, and a simulator's
// world beside it that makes its own and then goes.
TEST(TwoWorlds, TheSimulatorsWorldGoesAndTheGamesSingletonsStayAsTheyWere) {
    engine::log::Capture quiet;  // the game's empty table is reported
    engine::World game;
    Keeper& keeper = Keeper::Instance();
    const engine::Ref<Keeper> keeperRef(&keeper);
    EventManager::Instance().AddListener("tick", MakeEventHandler(&keeper, &Keeper::OnEvent));
    TimeManager::GetManager().RegisterTriggerTime("beat", 0.05f, true,
                                                  MakeTimeCallBack(&keeper, &Keeper::Tick));
    // An empty table marks the game's source: the simulator's, left at its default, must give
    // rows.
    GameAllData::Instance().SetTextSource([](const std::string& path) {
        return path == "config/Kongtouxiang" ? std::optional<std::string>("[]")
                                             : GameAllData::ReadContentFile(path);
    });
    EventManager* gameBus = &EventManager::Instance();
    TimeManager* gameTimers = &TimeManager::GetManager();

    auto sim = std::make_unique<engine::World>();
    EXPECT_NE(&EventManager::Instance(), gameBus) << "the newest world has a bus of its own";
    EXPECT_EQ(EventManager::Instance().ListenerCount("tick"), 0u);
    EXPECT_FALSE(TimeManager::GetManager().IsInTriggerEvent("beat"));
    EXPECT_FALSE(GameAllData::Instance().GetKongtouxiangData().empty())
        << "the simulator reads the shipped tables";
    // Must come before Instance() below, which makes the simulator's Keeper; Existing() looks
    // without making one.
    EXPECT_EQ(Keeper::Existing(), nullptr);
    Keeper& simKeeper = Keeper::Instance();
    EXPECT_NE(&simKeeper, &keeper);
    EventManager::Instance().AddListener("tick", MakeEventHandler(&simKeeper, &Keeper::OnEvent));
    EventManager::Instance().DispatchEvent("tick");
    EXPECT_EQ(simKeeper.fired, 1);
    EXPECT_EQ(keeper.fired, 0);

    sim.reset();

    // Asserted before keeper.fired is read again, because the plain reference would dangle if the
    // game's Keeper had gone too.
    ASSERT_EQ(keeperRef.Get(), &keeper);
    EXPECT_EQ(Keeper::Existing(), &keeper);
    EXPECT_EQ(&EventManager::Instance(), gameBus);
    EXPECT_EQ(&TimeManager::GetManager(), gameTimers);
    EXPECT_EQ(gameBus->ListenerCount("tick"), 1u);
    gameBus->DispatchEvent("tick");
    EXPECT_EQ(keeper.fired, 1);
    // The 0.1 s step passes the 0.05 s trigger time, and the Update adds one tick to the event's
    // one: 2.
    game.Step(0.1f);
    gameTimers->Update();
    EXPECT_EQ(keeper.fired, 2) << "the game's timer still runs";
    EXPECT_TRUE(GameAllData::Instance().GetKongtouxiangData().empty())
        << "the game keeps its own table source";
}

}  // namespace
