// Combat frame cost with a full road, and a whole level at maximum speed.
#include "content/combat/RoadContent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/combat/FireSystem.h"
#include "game/core/EventManager.h"
#include "game/monsters/MonsterManager.h"

#include <benchmark/benchmark.h>

namespace {

using namespace vantrel;

// Seven weapons on the firing line, as the board places them.
void AddWeapons(engine::World& world, int weaponLevel) {
    for (int i = 0; i < 7; ++i) {
        engine::GameObject* w = world.CreateObject("weapon");
        w->transform().SetPosition({(i - 3) * 1.5f, 1.0f, 0.6f});
        world.CreateObject("Muzzle", w)->transform().SetLocalPosition({0, 0.15f, 1.0f});
        auto* fire = w->AddComponent<FireSystem>();
        world.Step(1.0f / 45.0f);
        fire->OnChangeWeapon(1000 + 50 * (weaponLevel - 1 + i % 3));
        fire->OnFrie();
    }
}

void BM_CombatFrame100Monsters(benchmark::State& state) {
    EventManager::ResetForTests();
    engine::World world;
    world.AddSystem<engine::PhysicsWorld>();
    content::BuildRoad(world, 0);
    world.Step(1.0f / 45.0f);
    MonsterManager& manager = MonsterManager::Instance();
    manager.maxMonsters = 100;
    manager.ReadMonster(200);
    for (auto& row : manager.monsterPool) row.Shuliang = 1000;
    for (int i = 0; i < 100; ++i) manager.SpawnMonster();
    AddWeapons(world, 6);  // physical bullets: they hit without the particle module
    for (int f = 0; f < 90; ++f) world.Step(1.0f / 45.0f);
    for (auto _ : state) {
        world.Step(1.0f / 45.0f);
        while (manager.currentMonsterList.size() < 100 && manager.SpawnMonster()) {
        }
    }
    state.counters["monsters"] = static_cast<double>(manager.currentMonsterList.size());
}
BENCHMARK(BM_CombatFrame100Monsters)->Unit(benchmark::kMicrosecond);

void BM_LevelToClear(benchmark::State& state) {
    double gameSeconds = 0.0;
    for (auto _ : state) {
        EventManager::ResetForTests();
        engine::World world;
        world.AddSystem<engine::PhysicsWorld>();
        content::BuildRoad(world, 0);
        AddWeapons(world, 10);
        bool cleared = false;
        MonsterManager::Instance().OnMonsterClear.Add(&cleared, [&](int) { cleared = true; });
        int frames = 0;
        while (!cleared && frames < 45 * 600) {
            world.Step(1.0f / 45.0f);
            ++frames;
        }
        gameSeconds += frames / 45.0;
    }
    state.counters["game_s_per_wall_s"] =
        benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LevelToClear)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
