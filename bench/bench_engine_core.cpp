/*
 * Times engine work that recurs during play: stepping components, keeping and running delayed
 * calls, resolving handles and copying a template. Each benchmark fills its own World before the
 * timed loop, so building the scene is not part of the result. Where the size varies, it comes
 * from the benchmark argument, and the item count is the iterations times the items handled in one
 * pass.
 */
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace engine;

namespace {

// Inside this namespace the plain name means this component, so the library's type has to be
// written benchmark::Counter.
struct Counter : Component {
    int n = 0;
    void Update() override { ++n; }
};

// Overrides nothing, so it adds a component without an update of its own; elsewhere it merely owns
// delayed calls.
struct Idle : Component {};

// Per-frame dispatch: one frame over N components that update, with as many that don't.
void BM_FrameDispatch(benchmark::State& state) {
    World world;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        GameObject* o = world.CreateObject("o");
        o->AddComponent<Counter>();
        o->AddComponent<Idle>();
    }
    // One untimed frame keeps any first-frame work on the new components out of the measurement.
    world.Step(0.02f);
    for (auto _ : state) world.Step(1.0f / 45.0f);
    state.SetItemsProcessed(state.iterations() * n);
    // The rate flag gives components per second and kInvert turns that into seconds per component.
    // With 10,000 components and a 50 microsecond frame it reports 5 ns. The idle components are
    // not in n, so their cost is shared among the updating ones.
    state.counters["ns_per_component"] =
        benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameDispatch)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A frame with N delayed calls pending, none of them due.
void BM_PendingDelayedCalls(benchmark::State& state) {
    World world;
    auto* c = world.CreateObject("o")->AddComponent<Idle>();
    const int n = static_cast<int>(state.range(0));
    // The first delay is 1e9 seconds, about 45 billion of these frames away. Floats of that size
    // are 64 apart, so steps of 1,000 keep the delays distinct where steps of 1 would round
    // together.
    for (int i = 0; i < n; ++i) c->Invoke("Later", 1.0e9f + static_cast<float>(i) * 1.0e3f, [] {});
    for (auto _ : state) world.Step(1.0f / 45.0f);
    state.counters["pending"] = static_cast<double>(world.scheduler().PendingCalls());
}
BENCHMARK(BM_PendingDelayedCalls)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Scheduling and running N delayed calls due on the next frame.
void BM_DelayedCallThroughput(benchmark::State& state) {
    World world;
    auto* c = world.CreateObject("o")->AddComponent<Idle>();
    const int n = static_cast<int>(state.range(0));
    int calls = 0;
    for (auto _ : state) {
        // Queuing is inside the timed loop, so an iteration pays for scheduling the calls as well
        // as for the step after it.
        for (int i = 0; i < n; ++i) c->Invoke("Now", 0.0f, [&calls] { ++calls; });
        world.Step(1.0f / 45.0f);
    }
    state.SetItemsProcessed(state.iterations() * n);
    benchmark::DoNotOptimize(calls);
}
BENCHMARK(BM_DelayedCallThroughput)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Resolving N component and object handles, as game code does on every use.
void BM_HandleGet(benchmark::State& state) {
    World world;
    const int n = static_cast<int>(state.range(0));
    std::vector<Ref<Counter>> comps;
    std::vector<ObjectRef> objs;
    for (int i = 0; i < n; ++i) {
        GameObject* o = world.CreateObject("o");
        comps.emplace_back(o->AddComponent<Counter>());
        objs.emplace_back(o);
    }
    for (auto _ : state) {
        int live = 0;
        for (const auto& c : comps) live += c.Get() != nullptr;
        for (const auto& o : objs) live += o.Get() != nullptr;
        benchmark::DoNotOptimize(live);
    }
    // Each index has a component handle and an object handle, so 10,000 indices make 20,000
    // lookups a pass.
    state.SetItemsProcessed(state.iterations() * 2 * n);
}
BENCHMARK(BM_HandleGet)->Arg(10000)->Unit(benchmark::kMicrosecond);

struct Part : Component {
    float speed = 1.0f;
    ObjectRef sibling;
};

// Copy of a 20-object template, then its destruction at the frame's end.
void BM_CopyTemplate(benchmark::State& state) {
    World world;
    world.resources().RegisterTemplate("Monster/Bench", [&](GameObject& root) {
        GameObject* last = &root;
        root.AddComponent<Part>();
        for (int i = 1; i < 20; ++i) {
            // Every third part hangs from the root and the others from the part before: part3 is
            // under the root, part4 under part3, part5 under part4. The loop starts at 1 because
            // the root is the first of the 20 objects.
            GameObject* o = world.CreateObject("part" + std::to_string(i), i % 3 ? last : &root);
            // Must run before last moves on, or the part would refer to itself. The references
            // cross branches too: part3 points at part2.
            o->AddComponent<Part>()->sibling = ObjectRef(last);
            last = o;
        }
    });
    GameObject* tpl = world.resources().LoadTemplate("Monster/Bench");
    for (auto _ : state) {
        GameObject* copy = world.Instantiate(*tpl, glm::vec3(1, 0, 0), glm::quat(1, 0, 0, 0));
        benchmark::DoNotOptimize(copy);
        world.Destroy(copy);
    }
}
BENCHMARK(BM_CopyTemplate)->Unit(benchmark::kMicrosecond);

}  // namespace
