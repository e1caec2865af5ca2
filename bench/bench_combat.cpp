// Combat frame cost with a full road, and a whole level at maximum speed. Allocations are
// counted by wrapping malloc for this binary (operator new is already replaced by another
// bench file, and every operator new ends in malloc). To find one, break in gdb on
// AllocatedWhileCounted: it is called for each allocation of the timed frames.
#include "content/board/BoardContent.h"
#include "content/combat/RoadContent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/FireSystem.h"
#include "game/core/EventManager.h"
#include "game/monsters/MonsterBase.h"
#include "game/monsters/MonsterManager.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" void* __libc_malloc(std::size_t size);

namespace {
std::atomic<uint64_t> g_mallocs{0};
std::atomic<bool> g_counted{false};  // the timed frames of a combat benchmark are running
}  // namespace

extern "C" [[gnu::noinline]] void AllocatedWhileCounted(std::size_t size) {
    asm volatile("" : : "r"(size));
}

extern "C" void* malloc(std::size_t size) {
    g_mallocs.fetch_add(1, std::memory_order_relaxed);
    if (g_counted.load(std::memory_order_relaxed)) AllocatedWhileCounted(size);
    return __libc_malloc(size);
}

namespace {

using namespace vantrel;

constexpr float kFrame = 1.0f / 45.0f;
// A minute of play before the timed frames: the level's boss arrives at about 30 s (the 25th
// spawn call), every shot kind has fired, hit and returned, and the pools have met their
// busiest moments so far and grown their room beyond them.
constexpr int kWarmFrames = 60 * 45;
// Timed frames of a run: minutes of play, so an allocation of a rare moment would show.
constexpr int kStressFrames = 3 * 60 * 45;
constexpr int kTypicalFrames = 5 * 60 * 45;

void Road(engine::World& world) {
    world.AddSystem<engine::PhysicsWorld>();
    world.AddSystem<engine::ParticleWorld>();
    content::BuildRoad(world, 0);
    // As in the level scenes: health bars and effects turn to it every frame.
    content::BuildCamera(world);
}

// Weapons by level on the firing line's positions from the middle out.
void AddWeaponsOf(engine::World& world, const std::vector<int>& levels) {
    int i = 0;
    for (int level : levels) {
        engine::GameObject* w = world.CreateObject("weapon");
        w->transform().SetPosition({(i - 3) * 1.5f, 1.0f, 0.6f});
        world.CreateObject("Muzzle", w)->transform().SetLocalPosition({0, 0.15f, 1.0f});
        auto* fire = w->AddComponent<FireSystem>();
        world.Step(kFrame);
        fire->OnChangeWeapon(1000 + 50 * (level - 1));
        fire->OnFrie();
        ++i;
    }
}

// Monsters near the barricade go back to the start: the road stays full along its length,
// as in play, instead of piling up at the barricade, which happens only on a level that is
// being lost (the 100-monster frames keep their pile as the worst case).
void Treadmill(MonsterManager& manager) {
    manager.ForEachLive([](MonsterBase& m) {
        const glm::vec3 p = m.transform().position();
        if (p.z < 9.0f)
            if (engine::Rigidbody* body = m.rig.Get()) body->MovePosition({p.x, 0.1f, 58.0f});
    });
}

// A frame of `monsters` monsters from level 200's rows, after kWarmFrames of warm-up.
void CombatFrame(benchmark::State& state, int monsters, const std::vector<int>& weapons,
                 bool walking = false) {
    engine::log::SetConsoleLevel(spdlog::level::off);
    engine::World world;
    Road(world);
    world.Step(kFrame);
    MonsterManager& manager = MonsterManager::Instance();
    manager.maxMonsters = monsters;
    manager.ReadMonster(200);
    for (auto& row : manager.monsterPool) row.Shuliang = 1000000;
    // Hit points to outlive the run (and still small enough to need no heap of their own).
    const BigInt tough("1000000000000000000000000000000");
    for (int i = 0; i < monsters; ++i)
        if (MonsterBase* m = manager.SpawnMonster())
            m->Initialization(tough, m->transform().position());
    AddWeaponsOf(world, weapons);
    for (int f = 0; f < kWarmFrames; ++f) {
        world.Step(kFrame);
        if (walking) Treadmill(manager);
    }
    const uint64_t before = g_mallocs.load();
    g_counted = true;
    int64_t frames = 0;
    for (auto _ : state) {
        world.Step(kFrame);
        if (walking) Treadmill(manager);
        ++frames;
    }
    g_counted = false;
    // Read before the counters are set: their map allocates.
    const uint64_t allocations = g_mallocs.load() - before;
    state.counters["monsters"] = static_cast<double>(manager.currentMonsterList.size());
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(frames);
}

// Seven weapons of levels L, L+1, L+2, L, ... (5: particles and bullets, 6: bullets, 16:
// beams) into 100 monsters; level 0: no weapons, the walking road alone, to tell its cost
// from the combat's.
void BM_CombatFrame100Monsters(benchmark::State& state) {
    const int l = static_cast<int>(state.range(0));
    CombatFrame(state, 100,
                l > 0 ? std::vector<int>{l, l + 1, l + 2, l, l + 1, l + 2, l} : std::vector<int>{});
}
BENCHMARK(BM_CombatFrame100Monsters)
    ->Arg(0)
    ->Arg(5)
    ->Arg(6)
    ->Arg(16)
    ->Unit(benchmark::kMicrosecond);

// The stress frame: 100 monsters walking and seven weapons, one of every shot kind (particles,
// bullets, explosions, absorbing explosions, beams, chains, missiles).
void BM_CombatStressFrame(benchmark::State& state) {
    CombatFrame(state, 100, {1, 6, 11, 13, 16, 21, 26}, true);
}
BENCHMARK(BM_CombatStressFrame)->Unit(benchmark::kMicrosecond)->Iterations(kStressFrames);

// The typical frame: a road of 22 walking monsters and five level-14 weapons.
void BM_CombatTypicalFrame(benchmark::State& state) {
    CombatFrame(state, 22, {14, 14, 14, 14, 14}, true);
}
BENCHMARK(BM_CombatTypicalFrame)->Unit(benchmark::kMicrosecond)->Iterations(kTypicalFrames);

// Level 1 from its start to its clear with seven level-5 weapons, frames as fast as they go.
void BM_LevelToClear(benchmark::State& state) {
    double gameSeconds = 0.0;
    for (auto _ : state) {
        engine::World world;
        Road(world);
        AddWeaponsOf(world, {5, 6, 7, 5, 6, 7, 5});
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
