// Combat frame cost with a full road, and a whole level at maximum speed. Allocations are
// counted by wrapping malloc for this binary (operator new is already replaced by another
// bench file, and every operator new ends in malloc).
#include "content/combat/RoadContent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/combat/FireSystem.h"
#include "game/core/EventManager.h"
#include "game/monsters/MonsterManager.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>

extern "C" void* __libc_malloc(std::size_t size);

namespace {
std::atomic<uint64_t> g_mallocs{0};
}  // namespace

extern "C" void* malloc(std::size_t size) {
    g_mallocs.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}

namespace {

using namespace vantrel;

constexpr float kFrame = 1.0f / 45.0f;

// Seven weapons on the firing line, as the board places them.
void AddWeapons(engine::World& world, int weaponLevel) {
    for (int i = 0; i < 7; ++i) {
        engine::GameObject* w = world.CreateObject("weapon");
        w->transform().SetPosition({(i - 3) * 1.5f, 1.0f, 0.6f});
        world.CreateObject("Muzzle", w)->transform().SetLocalPosition({0, 0.15f, 1.0f});
        auto* fire = w->AddComponent<FireSystem>();
        world.Step(kFrame);
        fire->OnChangeWeapon(1000 + 50 * (weaponLevel - 1 + i % 3));
        fire->OnFrie();
    }
}

void Road(engine::World& world) {
    EventManager::ResetForTests();
    world.AddSystem<engine::PhysicsWorld>();
    world.AddSystem<engine::ParticleWorld>();
    content::BuildRoad(world, 0);
}

// Particle shots, physical bullets and beams (weapon levels 5-7) into 100 monsters that the
// road's tables keep topping up; the monsters have hit points enough to outlive the run.
void BM_CombatFrame100Monsters(benchmark::State& state) {
    engine::World world;
    Road(world);
    world.Step(kFrame);
    MonsterManager& manager = MonsterManager::Instance();
    manager.maxMonsters = 100;
    manager.ReadMonster(200);
    for (auto& row : manager.monsterPool) row.Shuliang = 1000000;
    for (int i = 0; i < 100; ++i) manager.SpawnMonster();
    // Level 0: no weapons, the walking road alone, to tell its cost from the combat's.
    if (state.range(0) > 0) AddWeapons(world, static_cast<int>(state.range(0)));
    for (int f = 0; f < 450; ++f) world.Step(kFrame);  // every pool at its working size
    const uint64_t before = g_mallocs.load();
    int64_t frames = 0;
    for (auto _ : state) {
        world.Step(kFrame);
        ++frames;
    }
    state.counters["monsters"] = static_cast<double>(manager.currentMonsterList.size());
    state.counters["allocs_per_frame"] =
        static_cast<double>(g_mallocs.load() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_CombatFrame100Monsters)
    ->Arg(0)
    ->Arg(5)
    ->Arg(6)
    ->Arg(16)
    ->Unit(benchmark::kMicrosecond);

// Level 1 from its start to its clear with seven level-5 weapons, frames as fast as they go.
void BM_LevelToClear(benchmark::State& state) {
    double gameSeconds = 0.0;
    for (auto _ : state) {
        engine::World world;
        Road(world);
        AddWeapons(world, 5);
        bool cleared = false;
        MonsterManager::Instance().OnMonsterClear.Add(&cleared, [&](int) { cleared = true; });
        int frames = 0;
        while (!cleared && frames < 45 * 600) {
            world.Step(kFrame);
            ++frames;
        }
        gameSeconds += frames / 45.0;
        state.counters["level_game_s"] = frames / 45.0;
    }
    state.counters["game_s_per_wall_s"] =
        benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LevelToClear)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
