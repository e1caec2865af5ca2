// Event dispatch and pooled spawns: both run many times a frame, and neither may allocate once
// warm. Allocations are counted by replacing the global operator new for this binary.
#include "game/core/EventConfig.h"
#include "game/core/EventManager.h"
#include "game/core/ObjectPool.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"

#include <benchmark/benchmark.h>

#include <any>
#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

namespace {
// Atomic because operator new may be called from any thread. Relaxed ordering is enough, as the
// count guards no other data.
std::atomic<uint64_t> g_allocations{0};
// Out of line, so the compiler does not pair an inlined new with this free.
[[gnu::noinline]] void Release(void* p) noexcept {
    std::free(p);
}
}  // namespace

// The replacement serves the whole binary, so the total also holds allocations made by the
// libraries and by benchmark set-up. A benchmark therefore compares two readings taken around its
// loop instead of resetting the counter.
void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would be mistaken here for running out of memory, so an
    // empty request asks for one byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    // Forwarding to the scalar form counts an array allocation once and keeps malloc in one place.
    return ::operator new(size);
}
void operator delete(void* p) noexcept {
    Release(p);
}
void operator delete[](void* p) noexcept {
    Release(p);
}
void operator delete(void* p, std::size_t) noexcept {
    Release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    Release(p);
}

namespace {

using namespace vantrel;

// The running sum gives the handler a visible effect, which the benchmark reads after the loop.
struct WeaponList : engine::Component {
    int64_t sum = 0;
    void UpdataWeapons(const std::string& name, const std::any& data) {
        // The payload is added only when EventData yields a pointer; a null result leaves the sum
        // as it was.
        if (const int* level = EventData<int>(name, data, "WeaponList")) sum += *level;
    }
};

void BM_EventDispatch10Listeners(benchmark::State& state) {
    engine::log::SetConsoleLevel(spdlog::level::off);
    engine::World world;
    std::vector<WeaponList*> listeners;
    for (int i = 0; i < 10; ++i) {
        auto* l = world.CreateObject("panel")->AddComponent<WeaponList>();
        EventManager::Instance().AddListener(EventConfig::UpgradeWeaponUpdate,
                                             MakeEventHandler(l, &WeaponList::UpdataWeapons));
        listeners.push_back(l);
    }
    EventManager& bus = EventManager::Instance();
    int level = 0;
    // Read after the listeners are registered, so their set-up allocations stay out of the result.
    const uint64_t before = g_allocations.load();
    for (auto _ : state) bus.DispatchEvent(EventConfig::UpgradeWeaponUpdate, ++level % 30);
    const uint64_t allocations = g_allocations.load() - before;
    // The difference is taken before this line because storing a counter may itself allocate. The
    // check below uses the raw total, not the average: 3 allocations in 1,000 iterations show as
    // 0.003 and still fail the run.
    state.counters["allocs/iter"] = benchmark::Counter(static_cast<double>(allocations) /
                                                       static_cast<double>(state.iterations()));
    benchmark::DoNotOptimize(listeners.front()->sum);
    if (allocations) state.SkipWithError("dispatch allocated");
}
BENCHMARK(BM_EventDispatch10Listeners);

struct Shot : ReusableObject {
    int uses = 0;
    void Spawn() override { ++uses; }
    void UnSpawn() override {}
};

void BM_PoolSpawnUnSpawn(benchmark::State& state) {
    engine::log::SetConsoleLevel(spdlog::level::off);
    engine::World world;
    // Each object built from this template has a child as well as the component, so the pool
    // handles a small hierarchy.
    world.resources().RegisterTemplate("Monster/Zombie", [](engine::GameObject& root) {
        root.AddComponent<Shot>();
        root.world().CreateObject("muzzle", &root);
    });
    ObjectPool& pool = ObjectPool::Instance();
    // Warm-up: a few members and every sub-pool created.
    std::vector<engine::GameObject*> warm;
    // All four are held before any goes back, so the pool must supply four distinct objects. The
    // timed loop holds one at a time and stays within that number.
    for (int i = 0; i < 4; ++i) warm.push_back(pool.Spawn("Monster/Zombie"));
    for (auto* obj : warm) pool.UnSpawn(obj);
    const uint64_t before = g_allocations.load();
    for (auto _ : state) {
        engine::GameObject* obj = pool.Spawn("Monster/Zombie");
        benchmark::DoNotOptimize(obj);
        pool.UnSpawn(obj);
    }
    const uint64_t allocations = g_allocations.load() - before;
    state.counters["allocs/iter"] = benchmark::Counter(static_cast<double>(allocations) /
                                                       static_cast<double>(state.iterations()));
    if (allocations) state.SkipWithError("spawn/unspawn allocated after warm-up");
}
BENCHMARK(BM_PoolSpawnUnSpawn);

}  // namespace
