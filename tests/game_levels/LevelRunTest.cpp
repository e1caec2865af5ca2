// The real game, headless: a board with weapons on every firing position plays through the
// first levels on its own.
#include "content/Content.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/board/BoardLayout.h"
#include "game/core/EventManager.h"
#include "game/core/GameFunc.h"
#include "game/data/Prefs.h"
#include "game/monsters/MonsterManager.h"
#include "harness/StateDump.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace vantrel {
namespace {

constexpr float kFrame = 1.0f / 45.0f;

struct Playthrough {
    std::map<int, float> reached;  // level -> game time it was first saved
    bool bossSeen = false;         // a boss walked the road during its level
    int mostMonsters = 0;
    nlohmann::ordered_json bossDump;  // the state when the boss first walked
};

// Plays up to `seconds` of game time, or until `untilLevel` is saved.
Playthrough Play(engine::World& world, float seconds, int untilLevel) {
    Playthrough run;
    for (int frame = 0; frame < static_cast<int>(seconds / kFrame); ++frame) {
        world.Step(kFrame);
        const int level = Prefs::UserLevel();
        run.reached.emplace(level, world.time().time);
        if (const MonsterManager* manager = MonsterManager::Existing()) {
            int live = 0;
            manager->ForEachLive([&](const MonsterBase& m) {
                ++live;
                if (m.type == MonsterType::Boss && level % 5 == 0) run.bossSeen = true;
            });
            if (run.bossSeen && run.bossDump.is_null()) run.bossDump = DumpState(world);
            run.mostMonsters = std::max(run.mostMonsters, live);
        }
        if (level >= untilLevel) break;
    }
    return run;
}

TEST(LevelRun, SevenArmedPositionsClearTheFirstLevelsAndFightTheFirstBoss) {
    engine::log::Capture logs;
    engine::World world;
    GameFunc::SetFixedNowTicks(world, 638712345678901234);
    engine::KeyValueStore& store = world.store();
    store.SetInt("guide", 3);
    for (int id : BoardLayout::Current().FiringNumbers()) {
        store.SetInt("BoxHaveMan" + std::to_string(id), 1);
        store.SetInt("BoxWeaponLevel" + std::to_string(id), 5);
    }
    content::RegisterContent(world);
    content::StartGame(world);

    // Ten minutes of game time at most; the board is meant to need far less.
    const Playthrough run = Play(world, 600.0f, 6);
    for (int level = 2; level <= 5; ++level)
        EXPECT_TRUE(run.reached.count(level)) << "level " << level - 1 << " was not cleared";
    EXPECT_TRUE(run.bossSeen);
    EXPECT_TRUE(run.reached.count(6)) << "the level-5 boss was not beaten";
    EXPECT_GT(run.mostMonsters, 1);
    ASSERT_FALSE(run.bossDump.is_null());
    EXPECT_EQ(run.bossDump["userLevel"], 5);
    int bosses = 0;
    for (const auto& m : run.bossDump["monsters"]) bosses += m["type"] == "Boss";
    EXPECT_EQ(bosses, 1);
    for (const auto& [level, t] : run.reached) std::printf("level %d at %.1f s\n", level, t);
    std::printf("boss fight: level %d, %zu monsters on the road\n",
                run.bossDump["userLevel"].get<int>(), run.bossDump["monsters"].size());
    EXPECT_TRUE(logs.ErrorLines().empty()) << logs.ErrorLines().front();
}

}  // namespace
}  // namespace vantrel
